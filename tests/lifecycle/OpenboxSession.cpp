/*
 * Runs a window manager on the given display for as long as the object lives. The constructor
 * refuses to start if the screen's WM_S selection already has an owner. It then spawns the program
 * through PATH with the process's environment and polls every 20 ms, for up to 10 s, until the
 * program both owns that selection and has set its check property on the root window. The
 * destructor sends SIGTERM, reaps the child, then waits up to 250 × 20 ms = 5 s for the selection
 * to be freed. The display pointer is used in both, so it must outlive the object.
 */
#include "OpenboxSession.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{
Window selectionOwner (Display* display)
{
    // The selection name is "WM_S" plus the default screen number, so screen 0 gives WM_S0; an
    // owner of 0 (None) means nobody holds it.
    return XGetSelectionOwner (display, XInternAtom (display, ("WM_S" + std::to_string (DefaultScreen (display))).c_str(), False));
}
bool announcedItself (Display* display)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const auto check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", False);
    // Asks for at most one item of any type; the check passes only when the request succeeds and
    // exactly one item came back.
    const bool found = XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, AnyPropertyType,
                                           &type, &format, &count, &after, &data) == Success
                       && count == 1;
    // Freed whether or not the check passed.
    if (data != nullptr)
        XFree (data);
    return found;
}
} // namespace

OpenboxSession::OpenboxSession (Display* d)
    : display (d)
{
    if (selectionOwner (display) != 0)
        throw std::runtime_error ("a window manager already runs on this display");

    const char* argv[] = { "openbox", "--sm-disable", nullptr };
    if (posix_spawnp (&pid, "openbox", nullptr, nullptr, const_cast<char**> (argv), environ) != 0)
        throw std::runtime_error ("openbox could not be started (apt-get install openbox)");

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    // It takes the selection before it has set itself up; the check window on the root comes last.
    while (selectionOwner (display) == 0 || ! announcedItself (display))
    {
        int status = 0;
        // WNOHANG makes this return at once; only a return equal to pid means the child has
        // already ended.
        if (waitpid (pid, &status, WNOHANG) == pid)
        {
            pid = -1;
            throw std::runtime_error ("openbox exited at start");
        }
        if (std::chrono::steady_clock::now() > until)
            throw std::runtime_error ("openbox did not take the WM_S0 selection and announce itself");
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

OpenboxSession::~OpenboxSession()
{
    // A pid of -1 means there is no child left to stop.
    if (pid <= 0)
        return;
    kill (pid, SIGTERM);
    int status = 0;
    // The blocking wait reaps the child, so no zombie is left behind.
    waitpid (pid, &status, 0);
    // Gone once the selection is free again, so a later test starts on a bare display.
    for (int i = 0; i < 250 && selectionOwner (display) != 0; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
}
