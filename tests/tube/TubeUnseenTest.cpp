#include "processor/MarvistrelProcessor.h"
#include "support/TestSupport.h"
#include "tube/Tube.h"
#include "tube/TubeTestAccess.h"

#include <gtest/gtest.h>

#include <functional>

// Last: Xlib's macros (None, Bool, ...) would break the headers above.
#include "support/XlibForTests.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>

using TA = TubeTestAccess;

namespace
{
/** A host's windows, made by a client of their own as a host or a window manager would: a
    top-level window with a box inside it that an editor is embedded in. */
struct HostWindows
{
    ::Display* x = XOpenDisplay (nullptr);
    ::Window top = 0, box = 0;

    HostWindows()
    {
        const auto root = DefaultRootWindow (x);
        top = XCreateSimpleWindow (x, root, 20, 20, 700, 540, 0, 0, 0);
        box = XCreateSimpleWindow (x, top, 10, 10, 680, 520, 0, 0, 0);
        XMapWindow (x, box);
        XMapWindow (x, top);
        XSync (x, False);
    }

    ~HostWindows()
    {
        XDestroyWindow (x, top);
        XCloseDisplay (x);
    }

    Atom atom (const char* name) { return XInternAtom (x, name, False); }

    void setAtoms (::Window w, const char* property, Atom type, std::initializer_list<long> values)
    {
        std::vector<long> data (values);
        XChangeProperty (x, w, atom (property), type, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (data.data()), (int) data.size());
    }
};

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

    int frames() { return TA::framesMade (tube); }

    /** True when the tube renders frames. */
    bool makesFrames()
    {
        const int before = frames();
        return testsupport::pumpUntil ([&] { return frames() > before + 2; }, 3000);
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
      [] (HostWindows& h)
      {
          const auto frame = XCreateSimpleWindow (h.x, DefaultRootWindow (h.x), 0, 0, 720, 560, 0, 0, 0);
          XReparentWindow (h.x, h.top, frame, 0, 0);
      },
      [] (HostWindows& h)
      {
          ::Window root = 0, parent = 0, *children = nullptr;
          unsigned int count = 0;
          XQueryTree (h.x, h.top, &root, &parent, &children, &count);
          XFree (children);
          XMapWindow (h.x, parent);
      } },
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
        embedded.framesOver (100); // the events reach the tube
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

    XUnmapWindow (hiddenHost.x, hiddenHost.top);
    XSync (hiddenHost.x, False);
    hidden.framesOver (100);
    const int hiddenBefore = hidden.frames(), shownBefore = shown.frames();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_EQ (hidden.frames(), hiddenBefore);
    EXPECT_GT (shown.frames(), shownBefore);
}
