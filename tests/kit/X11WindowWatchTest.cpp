// First: Xlib's macros (None, Bool, ...) would break gtest's headers.
#include <gtest/gtest.h>

// JUCE's display, on which the editors' windows are made.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "kit/SeenCheck.h"
#include "kit/X11WindowWatch.h"
#include "support/TestSupport.h"

#include <juce_events/native/juce_EventLoopInternal_linux.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/HostWindows.h"
#include "support/XErrorLog.h"

using kelvo::hostwindows::SeenCheck;
using kelvo::hostwindows::X11WindowWatch;
using testsupport::HostWindows;

namespace
{
/** A plug-in editor's own window, embedded in the host's box. */
struct Editor
{
    juce::Component component;

    explicit Editor (::Window parent)
    {
        component.setSize (300, 200);
        component.addToDesktop (0, (void*) parent);
        component.setVisible (true);
    }

    ~Editor() { component.removeFromDesktop(); }

    unsigned long window() const
    {
        return (unsigned long) (juce::pointer_sized_uint) component.getPeer()->getNativeHandle();
    }
};

bool becomes (X11WindowWatch& watch, unsigned long window, bool seen)
{
    return testsupport::pumpUntil ([&] { return watch.isSeen (window) == seen; }, 2000);
}

int openFds()
{
    const std::filesystem::directory_iterator fds ("/proc/self/fd");
    return (int) std::distance (begin (fds), end (fds));
}

/** Counts the changes to the event loop's descriptor registrations: in a plug-in, each one makes
    JUCE's VST3 client unregister and register again every handler with the host. */
struct RegistrationChanges : juce::LinuxEventLoopInternal::Listener
{
    int count = 0;
    RegistrationChanges() { juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this); }
    ~RegistrationChanges() override { juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this); }
    void fdCallbacksChanged() override { ++count; }
};

struct Step
{
    const char* what;
    std::function<void (HostWindows&)> act;
    bool seen;
};

struct WindowManagerCase
{
    const char* what;
    std::vector<Step> steps;
    bool destroysEditorWindow = false;
};

const Step framed { "framed", [] (HostWindows& h) { h.frameTop(); }, true };

const WindowManagerCase windowManagerCases[] = {
    { "closed by its host: unmapped, moved back to the root, its frame destroyed; shown again",
      { framed,
        { "closed", [] (HostWindows& h) { h.closeFramedTop(); }, false },
        { "mapped on the root", [] (HostWindows& h) { XMapWindow (h.x, h.top); }, true } } },
    { "iconified and restored",
      { framed,
        { "iconic, frame unmapped", [] (HostWindows& h) { h.setIconic (true); }, false },
        { "normal, frame mapped", [] (HostWindows& h) { h.setIconic (false); }, true } } },
    { "moved into another frame, the first one destroyed",
      { framed,
        { "re-framed", [] (HostWindows& h) { h.frameTop(); }, true },
        { "new frame unmapped", [] (HostWindows& h) { XUnmapWindow (h.x, h.frame); }, false },
        { "new frame mapped", [] (HostWindows& h) { XMapWindow (h.x, h.frame); }, true } } },
    { "framed in a frame not yet mapped",
      { { "framed, unmapped", [] (HostWindows& h) { h.frameTop (false); }, false },
        { "frame mapped", [] (HostWindows& h) { XMapWindow (h.x, h.frame); }, true } } },
    { "destroyed by its host while the editor is still in it",
      { { "destroyed", [] (HostWindows& h) { h.destroy (h.top); }, false } },
      true },
    { "destroyed with its frame by the window manager",
      { framed,
        { "frame destroyed", [] (HostWindows& h) { h.destroy (h.frame); }, false } },
      true },
};
} // namespace

TEST (X11WindowWatch, FollowsWhatAWindowManagerDoesToTheHostWindow)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    for (const auto& c : windowManagerCases)
    {
        SCOPED_TRACE (c.what);
        HostWindows host;
        Editor editor (host.box);
        X11WindowWatch watch;
        watch.watch (editor.window());
        ASSERT_TRUE (becomes (watch, editor.window(), true)) << "once JUCE's map of its window is through";
        if (c.destroysEditorWindow)
            xerrorlog::allowJuceUsingItsDestroyedWindow (editor.window());

        for (const auto& step : c.steps)
        {
            SCOPED_TRACE (step.what);
            step.act (host);
            host.sync();
            EXPECT_TRUE (becomes (watch, editor.window(), step.seen));
        }
        // Stays so: no later event turns it round.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (watch.isSeen (editor.window()), c.steps.back().seen);
        watch.unwatch (editor.window());
    }
}

// A host closes its window and removes the editor at once, before the watch has read the
// events that tell so: letting go of the window must ask nothing about the windows that are gone
// (an error would go to the host's handler, which ends the host).
TEST (X11WindowWatch, AnEditorRemovedRightAfterItsHostWindowWentAsksNothingOfGoneWindows)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    const struct
    {
        const char* what;
        std::function<void (HostWindows&)> act;
        bool destroysEditorWindow;
    } cases[] = {
        { "the window manager unframes the closed window and destroys its frame",
          [] (HostWindows& h) { h.closeFramedTop(); }, false },
        { "the window manager moves the window into a new frame, destroying the old one",
          [] (HostWindows& h) { h.frameTop(); }, false },
        { "the host destroys its window", [] (HostWindows& h) { h.destroy (h.top); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HostWindows host, otherHost;
        Editor editor (host.box), other (otherHost.box);
        host.frameTop();
        host.sync();
        X11WindowWatch watch;
        watch.watch (editor.window());
        watch.watch (other.window());
        ASSERT_TRUE (becomes (watch, editor.window(), true));
        ASSERT_TRUE (becomes (watch, other.window(), true));
        if (c.destroysEditorWindow)
            xerrorlog::allowJuceUsingItsDestroyedWindow (editor.window());

        c.act (host);
        host.sync();
        watch.unwatch (editor.window());
        // Whatever the watch sent is answered by now; an error would have reached the handler.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_TRUE (watch.isSeen (other.window()));
        watch.unwatch (other.window());
    }
}

TEST (X11WindowWatch, TellsItsListenersOfEachChange)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    struct Counter : X11WindowWatch::Listener
    {
        int changes = 0;
        void windowsChanged() override { ++changes; }
    } counter;

    HostWindows host;
    Editor editor (host.box);
    X11WindowWatch watch;
    watch.addListener (&counter);
    watch.watch (editor.window());

    XUnmapWindow (host.x, host.box);
    host.sync();
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return counter.changes > 0; }));
    const int afterHiding = counter.changes;
    XMapWindow (host.x, host.box);
    host.sync();
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return counter.changes > afterHiding; }));
    watch.removeListener (&counter);
    watch.unwatch (editor.window());
}

// The watch's round trips for one window read from the socket what had arrived for another;
// unless it reads those events at once, the socket is empty and nothing wakes it for them.
TEST (X11WindowWatch, AnEventArrivingWhileAnotherWindowIsLetGoIsNotLost)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    const struct
    {
        const char* what;
        bool hiddenBefore;
    } cases[] = { { "the window is hidden", false }, { "the window is shown again", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HostWindows host, otherHost;
        Editor editor (host.box), other (otherHost.box);
        X11WindowWatch watch;
        watch.watch (editor.window());
        watch.watch (other.window());
        if (c.hiddenBefore)
        {
            XUnmapWindow (host.x, host.top);
            host.sync();
            ASSERT_TRUE (becomes (watch, editor.window(), false));
        }

        // The event is on the watch's socket when the other editor's window is let go.
        if (c.hiddenBefore)
            XMapWindow (host.x, host.top);
        else
            XUnmapWindow (host.x, host.top);
        host.sync();
        watch.unwatch (other.window());

        EXPECT_TRUE (becomes (watch, editor.window(), c.hiddenBefore));
        watch.unwatch (editor.window());
    }
}

// With many editors open, letting go of one may take a while. A host that shows its window again
// in that while must get a live editor, though nothing concerning its windows happens afterwards:
// the event that tells so, pulled off the socket by the watch's own requests and left unread,
// would wake nothing, and the editor's picture would stay frozen.
TEST (X11WindowWatch, AWindowShownWhileAnotherIsLetGoIsSeen)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    using Clock = std::chrono::steady_clock;
    HostWindows host, otherHost;
    // Made first (the lowest window id): a watch that read every window again when letting go of
    // one would read this one's first, and miss a show that came after that read.
    Editor editor (host.box);
    std::vector<std::unique_ptr<Editor>> others;
    for (int i = 0; i < 24; ++i)
        others.push_back (std::make_unique<Editor> (otherHost.box));
    auto& closing = *others.back();

    X11WindowWatch watch;
    watch.watch (editor.window());
    for (auto& other : others)
        watch.watch (other->window());
    ASSERT_TRUE (becomes (watch, editor.window(), true));

    const auto start = Clock::now();
    watch.unwatch (closing.window());
    const auto lettingGo = Clock::now() - start;

    // The window is shown a quarter, half and three quarters of the way through.
    for (const double into : { 0.25, 0.5, 0.75 })
    {
        SCOPED_TRACE (into);
        watch.watch (closing.window());
        XUnmapWindow (host.x, host.top);
        host.sync();
        ASSERT_TRUE (becomes (watch, editor.window(), false));

        std::atomic<bool> letGo { false };
        std::thread shower ([&]
        {
            while (! letGo.load())
                std::this_thread::yield();
            const auto at = Clock::now() + std::chrono::duration_cast<Clock::duration> (lettingGo * into);
            while (Clock::now() < at)
                std::this_thread::yield();
            XMapWindow (host.x, host.top);
            host.sync();
        });
        letGo = true;
        watch.unwatch (closing.window());
        shower.join();

        ASSERT_TRUE (testsupport::pumpUntil ([&] { return watch.isSeen (editor.window()); }, 1000))
            << "shown again, yet still taken for hidden";
    }

    for (auto& other : others)
        watch.unwatch (other->window());
    watch.unwatch (editor.window());
}

namespace
{
/** Takes every free descriptor number of the process, as a host that opened all it may has: the
    soft limit is lowered to just above the highest number open and every number below it taken.
    Everything is given back when it goes. */
struct NoDescriptorFree
{
    rlimit limit {};
    std::vector<int> taken;

    NoDescriptorFree()
    {
        getrlimit (RLIMIT_NOFILE, &limit);
        int highest = 0;
        for (const auto& fd : std::filesystem::directory_iterator ("/proc/self/fd"))
            highest = std::max (highest, std::stoi (fd.path().filename().string()));
        rlimit full = limit;
        full.rlim_cur = (rlim_t) highest + 1;
        setrlimit (RLIMIT_NOFILE, &full);
        for (int fd; (fd = ::open ("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            taken.push_back (fd);
    }

    ~NoDescriptorFree()
    {
        for (const int fd : taken)
            ::close (fd);
        setrlimit (RLIMIT_NOFILE, &limit);
    }

    bool full() const
    {
        const int fd = ::eventfd (0, EFD_CLOEXEC);
        if (fd >= 0)
            ::close (fd);
        return fd < 0 && errno == EMFILE;
    }
};
} // namespace

// The server drops the watch's connection alone (as when it kills that client), while JUCE's
// connection and the editors stay: the watch finds out inside its descriptor's callback, which in
// a plug-in runs inside the host's dispatch of its handlers. Nothing can be opened there when the
// host has used up its descriptors, and a broken socket left registered wakes the loop for ever.
TEST (X11WindowWatch, AConnectionDroppedByTheServerIsQuietedAndEveryCallHoldsAfterwards)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    const struct
    {
        const char* what;
        bool noDescriptorFree;
    } cases[] = { { "descriptors free", false }, { "no descriptor free when it breaks", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HostWindows host, otherHost;
        Editor editor (host.box), other (otherHost.box);
        const int fdsBefore = openFds();
        {
            const auto registeredBefore = juce::LinuxEventLoopInternal::getRegisteredFds();
            auto watch = std::make_unique<X11WindowWatch>();
            auto registered = juce::LinuxEventLoopInternal::getRegisteredFds();
            std::erase_if (registered, [&] (int fd) { return std::find (registeredBefore.begin(), registeredBefore.end(), fd) != registeredBefore.end(); });
            ASSERT_EQ (registered.size(), 1u) << "the watch's socket";
            const int socket = registered.front();

            watch->watch (editor.window());
            XUnmapWindow (host.x, host.top);
            host.sync();
            ASSERT_TRUE (becomes (*watch, editor.window(), false));

            RegistrationChanges changes;
            std::optional<NoDescriptorFree> noneFree;
            if (c.noDescriptorFree)
            {
                noneFree.emplace();
                ASSERT_TRUE (noneFree->full());
            }
            ASSERT_EQ (::shutdown (socket, SHUT_RDWR), 0);
            EXPECT_TRUE (becomes (*watch, editor.window(), true)) << "off once its connection is gone: everything seen";
            EXPECT_EQ (changes.count, 0) << "registrations changed inside the descriptor's own callback";

            const auto still = juce::LinuxEventLoopInternal::getRegisteredFds();
            EXPECT_NE (std::find (still.begin(), still.end(), socket), still.end()) << "the registration stays until the watch goes";
            pollfd quiet { socket, POLLIN, 0 };
            EXPECT_EQ (::poll (&quiet, 1, 0), 0) << "the descriptor stays readable and would wake the loop for ever (revents "
                                                 << quiet.revents << ")";
            noneFree.reset();

            watch->watch (other.window());
            EXPECT_TRUE (watch->isSeen (other.window()));
            watch->readPendingEvents();
            watch->unwatch (other.window());
            watch->unwatch (editor.window());
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            EXPECT_EQ (changes.count, 0);
            watch.reset();
        }
        EXPECT_EQ (openFds(), fdsBefore) << "a descriptor left open";
    }
}

// Xlib hands out a window's id before it sends the request that makes it: an editor's window can
// be asked about before the server knows it. It is not there yet, which is not gone.
TEST (X11WindowWatch, AWindowAskedAboutBeforeItsClientSentItIsSeenOnceItIsThere)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    HostWindows host;
    Editor editor (host.box);
    X11WindowWatch watch;

    // On JUCE's connection, as the editors' windows are, and still in its buffer.
    ::Display* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto unsent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 100, 100, 0, 0, 0);
    watch.watch (unsent);
    EXPECT_FALSE (watch.isSeen (unsent)) << "not there yet";

    XMapWindow (display, unsent);
    XSync (display, False);
    // As the tube's slow tick does while it sees nothing.
    EXPECT_TRUE (testsupport::pumpUntil ([&] { watch.readPendingEvents(); return watch.isSeen (unsent); }))
        << "made and mapped, yet still taken for destroyed";
    XUnmapWindow (display, unsent);
    XSync (display, False);
    EXPECT_TRUE (becomes (watch, unsent, false)) << "followed from then on";

    // A window reported destroyed stays so, whatever is read afterwards.
    ::Display* late = XOpenDisplay (nullptr);
    ASSERT_NE (late, nullptr);
    const auto destroyed = XCreateSimpleWindow (late, DefaultRootWindow (late), 0, 0, 100, 100, 0, 0, 0);
    XMapWindow (late, destroyed);
    XSync (late, False);
    watch.watch (destroyed);
    ASSERT_TRUE (becomes (watch, destroyed, true));
    XDestroyWindow (late, destroyed);
    XSync (late, False);
    EXPECT_TRUE (becomes (watch, destroyed, false));
    for (int look = 0; look < 5; ++look)
    {
        watch.readPendingEvents();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_FALSE (watch.isSeen (destroyed));
    }

    watch.unwatch (destroyed);
    watch.unwatch (unsent);
    XDestroyWindow (display, unsent);
    XSync (display, False);
    XCloseDisplay (late);
}

// A host may close an editor before the watch first reads its window: the watch never selected
// that window's events, so no DestroyNotify ever says it is gone. Taken for "not made yet", it
// would be read again on every event, and every other chain with it. Following windows being
// mapped and unmapped needs no round trip at all.
TEST (X11WindowWatch, AWindowDestroyedBeforeItsFirstReadingCostsNoRoundTripAfterwards)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    const struct
    {
        const char* what;
        bool withDestroyed;
    } cases[] = { { "every watched window there", false }, { "one destroyed before its first reading", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<std::unique_ptr<HostWindows>> hosts;
        std::vector<std::unique_ptr<Editor>> editors;
        for (int i = 0; i < 8; ++i)
        {
            hosts.push_back (std::make_unique<HostWindows>());
            editors.push_back (std::make_unique<Editor> (hosts.back()->box));
        }
        X11WindowWatch watch;
        for (auto& editor : editors)
            watch.watch (editor->window());

        unsigned long destroyed = 0;
        if (c.withDestroyed)
        {
            destroyed = Editor (hosts.front()->box).window();
            // JUCE's connection has heard from the server since it made the window.
            XSync (juce::XWindowSystem::getInstance()->getDisplay(), False);
            watch.watch (destroyed);
            EXPECT_FALSE (watch.isSeen (destroyed));
        }
        for (auto& editor : editors)
            ASSERT_TRUE (becomes (watch, editor->window(), true));

        const auto before = watch.roundTrips();
        for (int change = 0; change < 100; ++change)
        {
            const auto which = (size_t) (change / 2) % hosts.size();
            auto& host = *hosts[which];
            const bool shown = change % 2 == 1;
            if (shown)
                XMapWindow (host.x, host.top);
            else
                XUnmapWindow (host.x, host.top);
            host.sync();
            ASSERT_TRUE (becomes (watch, editors[which]->window(), shown)) << "change " << change;
        }
        EXPECT_EQ (watch.roundTrips() - before, 0u) << "round trips for 100 map changes";

        if (c.withDestroyed)
        {
            EXPECT_FALSE (watch.isSeen (destroyed));
            watch.unwatch (destroyed);
        }
        for (auto& editor : editors)
            watch.unwatch (editor->window());
    }
}

TEST (X11WindowWatch, AWindowNotWatchedOrWithoutADisplayCountsAsSeen)
{
    X11WindowWatch watch;
    EXPECT_TRUE (watch.isSeen (0x1234567));
    watch.unwatch (0x1234567); // not watched: nothing to let go
}

// Asked once the component is on a window, the check follows that window.
TEST (SeenCheck, FollowsTheComponentsWindowAndItsVisibility)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    HostWindows host;
    Editor editor (host.box);
    juce::Component child;
    editor.component.addAndMakeVisible (child);
    SeenCheck seen (child);
    int changes = 0;
    seen.onChange = [&] { ++changes; };
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return seen.isSeen(); }));

    child.setVisible (false);
    EXPECT_FALSE (seen.isSeen());
    child.setVisible (true);

    XUnmapWindow (host.x, host.top);
    host.sync();
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! seen.isSeen(); }));
    EXPECT_GT (changes, 0);

    editor.component.removeChildComponent (&child);
    EXPECT_FALSE (seen.isSeen()) << "off every window";
}
