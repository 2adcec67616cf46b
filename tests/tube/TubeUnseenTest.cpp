#include "processor/MarvistrelProcessor.h"
#include "support/TestSupport.h"
#include "tube/Tube.h"
#include "tube/TubeTestAccess.h"

#include <gtest/gtest.h>

#include <functional>

#include <memory>

// Last: Xlib's macros (None, Bool, ...) would break the headers above.
#include "support/HostWindows.h"
#include "support/XErrorLog.h"

using TA = TubeTestAccess;
using testsupport::HostWindows;

namespace
{
/** A tube on its own timer, embedded in the host's box like a plug-in editor. */
struct EmbeddedTube
{
    MarvistrelProcessor processor;
    juce::Component editor;
    Tube tube { processor };

    explicit EmbeddedTube (::Window parent)
    {
        editor.setSize (644, 483);
        tube.setBounds (editor.getLocalBounds());
        editor.addAndMakeVisible (tube);
        editor.addToDesktop (0, (void*) parent);
        editor.setVisible (true);
    }

    ~EmbeddedTube() { editor.removeFromDesktop(); }

    unsigned long window() const
    {
        return (unsigned long) (juce::pointer_sized_uint) editor.getPeer()->getNativeHandle();
    }

    int frames() { return TA::framesMade (tube); }

    /** True when the tube renders frames. */
    bool makesFrames()
    {
        const int before = frames();
        return testsupport::pumpUntil ([&] { return frames() > before + 2; }, 3000);
    }

    /** True once the tube's window watch has taken in that the window cannot be seen: from then
        on no tick makes a frame. Waits for that, however long the X server and the event loop
        take to bring the news. */
    bool knowsItIsUnseen()
    {
        return testsupport::pumpUntil ([&] { return ! TA::seen (tube).isSeen(); }, 3000);
    }

    /** Frames made over a while of running the message loop (about a dozen timer periods). */
    int framesOver (int ms)
    {
        const int before = frames();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
        return frames() - before;
    }
};

struct HidingCase
{
    const char* what;
    std::function<void (HostWindows&)> hide, show;
};

const HidingCase hidingCases[] = {
    { "the host unmaps its window",
      [] (HostWindows& h) { XUnmapWindow (h.x, h.top); },
      [] (HostWindows& h) { XMapWindow (h.x, h.top); } },
    { "the host unmaps the box inside its window",
      [] (HostWindows& h) { XUnmapWindow (h.x, h.box); },
      [] (HostWindows& h) { XMapWindow (h.x, h.box); } },
    { "the window is marked minimised (_NET_WM_STATE_HIDDEN)",
      [] (HostWindows& h) { h.setAtoms (h.top, "_NET_WM_STATE", XA_ATOM, { (long) h.atom ("_NET_WM_STATE_HIDDEN") }); },
      [] (HostWindows& h) { XDeleteProperty (h.x, h.top, h.atom ("_NET_WM_STATE")); } },
    { "the window is iconic (WM_STATE)",
      [] (HostWindows& h) { h.setAtoms (h.top, "WM_STATE", h.atom ("WM_STATE"), { IconicState, 0 }); },
      [] (HostWindows& h) { h.setAtoms (h.top, "WM_STATE", h.atom ("WM_STATE"), { NormalState, 0 }); } },
    { "a window manager frames the window in a frame not yet mapped",
      [] (HostWindows& h) { h.frameTop (false); },
      [] (HostWindows& h) { XMapWindow (h.x, h.frame); } },
};
} // namespace

TEST (TubeUnseen, AHiddenOrMinimisedHostWindowStopsTheFramesUntilShownAgain)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    for (const auto& c : hidingCases)
    {
        SCOPED_TRACE (c.what);
        HostWindows host;
        EmbeddedTube embedded (host.box);
        ASSERT_TRUE (embedded.makesFrames());

        c.hide (host);
        XSync (host.x, False);
        ASSERT_TRUE (embedded.knowsItIsUnseen());
        const double clockWhenHidden = TA::time (embedded.tube);
        EXPECT_EQ (embedded.framesOver (300), 0);
        EXPECT_TRUE (embedded.tube.isShowing()) << "JUCE alone would not notice";

        c.show (host);
        XSync (host.x, False);
        const int framesWhenHidden = embedded.frames();
        ASSERT_TRUE (embedded.makesFrames());
        // The animations carry on from where they stood: no tick made up for the hidden time.
        EXPECT_LE (TA::time (embedded.tube) - clockWhenHidden, 0.05 * (embedded.frames() - framesWhenHidden) + 1e-9);
    }
}

TEST (TubeUnseen, OneHiddenEditorDoesNotStopAnotherOne)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    HostWindows hiddenHost, shownHost;
    EmbeddedTube hidden (hiddenHost.box), shown (shownHost.box);
    ASSERT_TRUE (hidden.makesFrames());
    ASSERT_TRUE (shown.makesFrames());

    XUnmapWindow (hiddenHost.x, hiddenHost.top);
    XSync (hiddenHost.x, False);
    ASSERT_TRUE (hidden.knowsItIsUnseen());
    const int hiddenBefore = hidden.frames();
    EXPECT_TRUE (shown.makesFrames());
    EXPECT_EQ (hidden.frames(), hiddenBefore);
}

// A host that destroys its window before it removes the editor takes the editor's window with
// it: the tube has nothing left to show to.
TEST (TubeUnseen, AHostWindowDestroyedUnderTheEditorStopsTheFrames)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    HostWindows host;
    EmbeddedTube embedded (host.box);
    ASSERT_TRUE (embedded.makesFrames());
    xerrorlog::allowJuceUsingItsDestroyedWindow (embedded.window());

    host.destroy (host.top);
    host.sync();
    ASSERT_TRUE (embedded.knowsItIsUnseen());
    EXPECT_EQ (embedded.framesOver (300), 0);
}

// JUCE's event loop gathers every ready callback of a turn before it calls them. When an earlier
// one deletes the last tube, and with it the window watch, the watch's own callback, gathered
// for an event on its socket, still runs.
TEST (TubeUnseen, TheLastTubeDeletedInTheTurnAWindowEventArrivesIn)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    HostWindows host;
    auto embedded = std::make_unique<EmbeddedTube> (host.box);
    ASSERT_TRUE (embedded->makesFrames());

    // The event is on the watch's socket once the host's request is through; the deletion is
    // queued on JUCE's message pipe, whose callback comes first in the turn.
    XUnmapWindow (host.x, host.box);
    host.sync();
    juce::MessageManager::callAsync ([&] { embedded.reset(); });
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (embedded, nullptr);
}
