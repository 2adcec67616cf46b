#pragma once

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

/** The process-wide Xlib error handler of the programs that open windows without being a
    JUCEApplication (tests, benchmarks, tools). JUCE installs its forgiving handler only in a
    standalone app, so in these programs (as in a plug-in inside a host) every X error of any
    Xlib connection of the process comes here. A host's handler ends the host on such an error,
    so here every error is recorded with what caused it, and only the errors JUCE's own window
    code raises under Xvfb are let through (see `isJuces`). */
namespace xerrorlog
{
struct Error
{
    int request = 0, minor = 0, code = 0;
    unsigned long resource = 0;
    std::string text;
};

/** Errors that JUCE's peer raises by itself, with nothing of ours involved; the comment of each
    says why it is JUCE's. */
inline bool isJuces (const Error& e, int shmOpcode, int firstShmError)
{
    // Only JUCE's window images use shared memory (MIT-SHM). JUCE can free an image's segment
    // (shmdt, IPC_RMID) before the server has handled the image's ShmAttach, when a paint image
    // is made and dropped in quick succession; the server then answers the attach with BadAccess
    // and the image's ShmPutImage and ShmDetach with BadShmSeg. Seen under Xvfb with the watch
    // code before and after its rewrite; nothing of ours uses the extension.
    if (e.request == shmOpcode && shmOpcode != 0
        && ((e.minor == 1 && e.code == BadAccess) || ((e.minor == 2 || e.minor == 3) && e.code == firstShmError)))
        return true;

    // JUCE's peer looks up WM_PROTOCOLS, WM_STATE and _NET_WM_STATE with only_if_exists
    // (XWindowSystemUtilities::Atoms, getIfExists) and uses the answer unchecked: with no window
    // manager on the server (Xvfb alone) those atoms do not exist, the answer is None, and JUCE's
    // ChangeProperty of WM_PROTOCOLS (setWindowProperties) and GetProperty of WM_STATE and
    // _NET_WM_STATE (isIconic, isHidden) fail with BadAtom on atom None. Nothing of ours sends
    // None as an atom.
    if (e.code == BadAtom && e.resource == 0 && (e.request == X_ChangeProperty || e.request == X_GetProperty))
        return true;

    return false;
}

struct Log
{
    std::mutex lock;
    int shmOpcode = 0, shmFirstError = 0; // MIT-SHM's codes on this server, 0 without it
    std::vector<unsigned long> destroyedUnderJuce;
    int gcsNeverMade = 0;
    std::vector<Error> unexpected;
    int allowed = 0;
    bool echo = false;
    // Told of each error that is not JUCE's, as it happens (a test program fails the running test).
    void (*onUnexpected) (const Error&) = nullptr;
};

inline Log& log()
{
    static Log instance;
    return instance;
}

inline std::string describe (const Error& e)
{
    char line[160];
    std::snprintf (line, sizeof (line), "X error %d (%s) from request %d.%d on resource 0x%lx",
                   e.code, e.text.c_str(), e.request, e.minor, e.resource);
    return line;
}

inline int record (Display* display, XErrorEvent* event)
{
    Error e;
    e.request = event->request_code;
    e.minor = event->minor_code;
    e.code = event->error_code;
    e.resource = event->resourceid;
    char text[80] = {};
    XGetErrorText (display, event->error_code, text, sizeof (text));
    e.text = text;

    auto& l = log();
    const std::scoped_lock guard (l.lock);
    const bool aboutDestroyedJuceWindow = (e.code == BadWindow || e.code == BadDrawable)
        && std::find (l.destroyedUnderJuce.begin(), l.destroyedUnderJuce.end(), e.resource) != l.destroyedUnderJuce.end();
    // A graphics context JUCE asked for on such a window was never made; JUCE frees it all the same.
    if (aboutDestroyedJuceWindow && e.request == X_CreateGC)
        ++l.gcsNeverMade;
    const bool freeingGcNeverMade = e.code == BadGC && e.request == X_FreeGC && l.gcsNeverMade > 0;
    if (freeingGcNeverMade)
        --l.gcsNeverMade;
    const bool juces = isJuces (e, l.shmOpcode, l.shmFirstError) || aboutDestroyedJuceWindow || freeingGcNeverMade;
    if (l.echo || ! juces)
        std::fprintf (stderr, "%s%s\n", describe (e).c_str(), juces ? " (JUCE's own, let through)" : "");
    if (juces)
        ++l.allowed;
    else
    {
        if (l.onUnexpected != nullptr)
            l.onUnexpected (e);
        l.unexpected.push_back (std::move (e));
    }
    return 0;
}

/** Call first in main, before anything opens a display. MARVISTREL_ECHO_X_ERRORS=1 prints the
    let-through errors too. */
inline void install()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return;
    XInitThreads();
    // Held open for the program's life: an X server started without -noreset resets when its last
    // client leaves, and a connection made during the reset fails, which a closed probe would cause.
    static ::Display* const display = XOpenDisplay (nullptr);
    if (display != nullptr)
    {
        int opcode = 0, firstEvent = 0, firstError = 0;
        if (XQueryExtension (display, "MIT-SHM", &opcode, &firstEvent, &firstError))
        {
            log().shmOpcode = opcode;
            log().shmFirstError = firstError;
        }
    }
    log().echo = std::getenv ("MARVISTREL_ECHO_X_ERRORS") != nullptr;
    XSetErrorHandler (record);
}

/** For a test in which the host destroys the window a JUCE window is embedded in: JUCE's peer
    goes on using its own window, destroyed with the host's (it paints into it, reads its
    properties, destroys it when the editor goes), and the X server answers each of those
    requests of JUCE's with BadWindow or BadDrawable. Those errors, about that one window, are
    JUCE's and let through; a client never reuses the id of a window it made, so the window's id
    names nothing else later. */
inline void allowJuceUsingItsDestroyedWindow (unsigned long juceWindow)
{
    auto& l = log();
    const std::scoped_lock guard (l.lock);
    l.destroyedUnderJuce.push_back (juceWindow);
}

/** The errors recorded since the last call that are not JUCE's own. */
inline std::vector<Error> takeUnexpected()
{
    auto& l = log();
    const std::scoped_lock guard (l.lock);
    return std::exchange (l.unexpected, {});
}
} // namespace xerrorlog
