/*
 * Tests MarviWindow's placement rule, MarviPicture's fitting of its tube, and both classes on a
 * real desktop. choosePlacement takes a list of displays and the index of the panel's display, and
 * either covers another display whole or returns a centred normal window. The display helpers
 * build fake Display values so that rule can be tested without the displays existing. placeTube
 * returns the tube's bounds and the transform that scales and centres it in the picture. The two
 * window tests need an X display and skip without one; one also writes a snapshot PNG.
 */
#include "panel/MarviWindow.h"
#include "processor/MarvistrelProcessor.h"

#include "AboutTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Display = juce::Displays::Display;

// Builds a fake display at scale 1 and 96 dpi whose logical and physical bounds are total and
// whose user area is user; the default construction is wrapped to silence deprecation warnings.
Display display (juce::Rectangle<int> total, juce::Rectangle<int> user)
{
    JUCE_BEGIN_IGNORE_DEPRECATION_WARNINGS
    Display d {};
    JUCE_END_IGNORE_DEPRECATION_WARNINGS
    d.isMain = false;
    d.logicalBounds = total.toFloat();
    d.userBounds = user.toFloat();
    d.physicalBounds = total;
    d.scale = 1.0;
    d.dpi = 96.0;
    return d;
}

// One-argument form: the user area is the display minus a 40-pixel strip at the bottom, like a
// task bar.
Display display (juce::Rectangle<int> total) { return display (total, total.withTrimmedBottom (40)); }

juce::Array<Display> displays (std::initializer_list<Display> list) { return juce::Array<Display> (list); }
} // namespace

TEST (MarviWindowPlacement, WindowOnTheOnlyDisplay)
{
    struct Case
    {
        const char* what;
        juce::Rectangle<int> user;
        juce::Rectangle<int> expected;
    };
    // Expected windows are 4:3, at most 960 wide, at least 40 narrower than the user area, and
    // centred in it. 1920 x 1040 gives 960 x 720 at (480, 160); 800 x 600 gives 760 x 570 at (20,
    // 15). At 1280 x 680 the 720 height does not fit, so the window is cut to 680 high at y 0 and
    // x is 1920 + (1280 - 960) / 2 = 2080. The negative origin case centres the same way: -1024 +
    // 32 and -200 + 24.
    const Case cases[] = {
        { "full HD less a task bar", { 0, 0, 1920, 1040 }, { 480, 160, 960, 720 } },
        { "small display", { 0, 0, 800, 600 }, { 20, 15, 760, 570 } },
        { "wide and low, right of the origin: moved down and cut to the area", { 1920, 0, 1280, 680 }, { 2080, 0, 960, 680 } },
        { "negative origin", { -1024, -200, 1024, 768 }, { -992, -176, 960, 720 } },
    };

    for (const auto& c : cases)
    {
        // Each case's display is its user area plus 40 pixels at the bottom, and index 0 names
        // that same display as the panel's, so there is nothing else to cover.
        const auto placement = MarviWindow::choosePlacement (displays ({ display (c.user.withHeight (c.user.getHeight() + 40), c.user) }), 0);
        EXPECT_FALSE (placement.covers()) << c.what;
        EXPECT_EQ (placement.bounds, c.expected) << c.what;
    }
}

TEST (MarviWindowPlacement, CoversAnotherDisplayWhenThereIsOne)
{
    const auto a = display ({ 0, 0, 1920, 1080 });
    const auto b = display ({ 1920, 0, 2560, 1440 });
    const auto c = display ({ -1280, 0, 1280, 1024 });
    const auto mirrorOfA = display ({ 0, 0, 1920, 1080 }, { 0, 0, 1920, 1000 });
    const auto sameSizeElsewhere = display ({ 0, 1080, 1920, 1080 });

    struct Case
    {
        const char* what;
        juce::Array<Display> list;
        int panel;
        int target;
    };
    // The target is the last display in the list that is not the panel's, does not share its
    // logical bounds and has some area; -1 means none. Mirrors are matched by bounds, so a display
    // of the same size at another place still counts.
    const Case cases[] = {
        { "panel on the first of two", displays ({ a, b }), 0, 1 },
        { "panel on the second of two", displays ({ a, b }), 1, 0 },
        { "three displays: the last that is not the panel's", displays ({ a, b, c }), 0, 2 },
        { "three displays, panel on the last", displays ({ a, b, c }), 2, 1 },
        { "mirrored displays count as the panel's own", displays ({ a, mirrorOfA }), 0, -1 },
        { "same size at another place is another display", displays ({ a, sameSizeElsewhere }), 0, 1 },
        { "panel display unknown: every display qualifies", displays ({ a, b, c }), -1, 2 },
        { "a display without area is never covered", displays ({ a, b, display ({ 0, 0, 0, 0 }, {}) }), 0, 1 },
        { "nothing but the panel's display and an empty one", displays ({ a, display ({ 0, 0, 0, 0 }, {}) }), 0, -1 },
    };

    for (const auto& k : cases)
    {
        const auto placement = MarviWindow::choosePlacement (k.list, k.panel);
        EXPECT_EQ (placement.targetDisplay, k.target) << k.what;
        // A covering window takes the target's logical bounds, which include the 40-pixel strip
        // its user area leaves out.
        if (k.target >= 0)
            EXPECT_EQ (placement.bounds, k.list[k.target].logicalBounds.toNearestInt()) << k.what << ": the whole display, task bar included";
    }
}

TEST (MarviWindowPlacement, NoDisplaysAtAll)
{
    const auto placement = MarviWindow::choosePlacement ({}, -1);
    EXPECT_FALSE (placement.covers());
    // With no displays the window is centred as if in 1440 x 900: (1440 - 960) / 2 = 240 and (900
    // - 720) / 2 = 90.
    EXPECT_EQ (placement.bounds, juce::Rectangle<int> (240, 90, 960, 720)) << "centred in 1440 x 900";
}

TEST (MarviWindowPlacement, TinyUserAreaGivesNoNegativeSize)
{
    // 30 - 40 pixels would be a negative width: the window shrinks to nothing at the centre.
    const auto placement = MarviWindow::choosePlacement (displays ({ display ({ 0, 0, 30, 60 }, { 0, 0, 30, 20 }) }), 0);
    EXPECT_FALSE (placement.covers());
    EXPECT_EQ (placement.bounds, juce::Rectangle<int> (15, 10, 0, 0));
}

TEST (MarviPicture, TubePlacementKeepsTheTubeSmallAndCentred)
{
    struct Case
    {
        float w, h;
        juce::Rectangle<int> tube;
        float scale, dx, dy;
    };
    // The tube keeps its own size up to 1024 x 768 and is scaled past that. At 1920 x 1080 the
    // largest 4:3 picture is 1440 x 1080, so scale is 1440 / 1024 = 1.40625 and dx = (1920 - 1440)
    // / 2 = 240. At 1280 x 1024 it is 1280 x 960, scale 1.25, dy = 32. At 3840 x 2160 it is 2880
    // wide, scale 2.8125, dx = 480. At 1400 x 700 the tube is 933 x 699 and the scale is just
    // above 1, to reach 933.3 wide.
    const Case cases[] = {
        { 960.0f, 720.0f, { 0, 0, 960, 720 }, 1.0f, 0.0f, 0.0f },
        { 1920.0f, 1080.0f, { 0, 0, 1024, 768 }, 1.40625f, 240.0f, 0.0f },
        { 1280.0f, 1024.0f, { 0, 0, 1024, 768 }, 1.25f, 0.0f, 32.0f },
        { 1400.0f, 700.0f, { 0, 0, 933, 699 }, 1400.0f * 2.0f / 3.0f / 933.0f, 1400.0f / 2.0f - 1400.0f / 3.0f, 0.0f },
        { 320.0f, 240.0f, { 0, 0, 320, 240 }, 1.0f, 0.0f, 0.0f },
        { 3840.0f, 2160.0f, { 0, 0, 1024, 768 }, 2.8125f, 480.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto placement = MarviPicture::placeTube (c.w, c.h);
        EXPECT_EQ (placement.bounds, c.tube) << c.w << " x " << c.h;
        const auto& t = placement.transform;
        EXPECT_NEAR (t.mat00, c.scale, 1e-5f) << c.w << " x " << c.h;
        EXPECT_NEAR (t.mat11, c.scale, 1e-5f);
        EXPECT_EQ (t.mat01, 0.0f);
        EXPECT_EQ (t.mat10, 0.0f);
        EXPECT_NEAR (t.mat02, c.dx, 1e-3f);
        EXPECT_NEAR (t.mat12, c.dy, 1e-3f);

        // Whatever the size, the tube fills the largest centred 4:3 picture.
        const auto shown = placement.bounds.toFloat().transformedBy (t);
        // s is the width of the largest centred 4:3 picture; its height is 0.75 s, so its top lies
        // at h / 2 - 0.375 s.
        const auto s = juce::jmin (c.h * 4.0f / 3.0f, c.w);
        EXPECT_NEAR (shown.getWidth(), s, 0.01f);
        EXPECT_NEAR (shown.getCentreX(), c.w / 2.0f, 0.01f);
        EXPECT_NEAR (shown.getY(), c.h / 2.0f - s * 0.375f, 0.01f);
    }
}

TEST (MarviPicture, EmptyAreaShowsNoTube)
{
    // None of these has an area of whole pixels; each must give empty bounds and an identity
    // transform.
    for (auto [w, h] : { std::pair (0.0f, 0.0f), std::pair (0.0f, 500.0f), std::pair (500.0f, 0.0f), std::pair (0.5f, 0.5f) })
    {
        const auto placement = MarviPicture::placeTube (w, h);
        EXPECT_TRUE (placement.bounds.isEmpty()) << w << " x " << h;
        EXPECT_TRUE (placement.transform.isIdentity());
    }
}

TEST (MarviPicture, PlacesItsTubeAndPassesDoubleClicks)
{
    MarvistrelProcessor processor;
    MarviPicture picture (processor);
    EXPECT_TRUE (picture.isOpaque());
    bool self = true, children = true;
    // Both flags false means the tube takes clicks neither itself nor through its children, so
    // double-clicks reach the picture.
    picture.getTube().getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children) << "clicks go to the picture";

    picture.setSize (1920, 1080);
    EXPECT_EQ (picture.getTube().getBounds(), juce::Rectangle<int> (0, 0, 1024, 768));
    EXPECT_NEAR (picture.getTube().getTransform().mat00, 1.40625f, 1e-6f);
    EXPECT_NEAR (picture.getTube().getTransform().mat02, 240.0f, 1e-3f);

    // The bounds are again 1024 x 768, so the earlier transform was not folded into the new
    // bounds.
    picture.setSize (1280, 1024); // a second resize starts from the untransformed tube
    EXPECT_EQ (picture.getTube().getBounds(), juce::Rectangle<int> (0, 0, 1024, 768));
    EXPECT_NEAR (picture.getTube().getTransform().mat12, 32.0f, 1e-3f);

    int clicks = 0;
    // A double-click before onDoubleClick is set must do nothing; only the later one is counted.
    picture.mouseDoubleClick (abouttest::mouseAt (picture, { 10.0f, 10.0f }, false, 2));
    picture.onDoubleClick = [&] { ++clicks; };
    picture.mouseDoubleClick (abouttest::mouseAt (picture, { 10.0f, 10.0f }, false, 2));
    EXPECT_EQ (clicks, 1);

    juce::Image image (juce::Image::ARGB, 200, 100, true);
    picture.setSize (200, 100);
    {
        juce::Graphics g (image);
        picture.paint (g);
    }
    // At 200 x 100 the 4:3 picture is about 133 wide, centred from x 33, so x 5 falls in the left
    // bar.
    EXPECT_EQ (image.getPixelAt (5, 50), juce::Colours::black) << "bars are black";
}

namespace
{
// A plain component on the desktop stands for the panel that MarviWindow's one-display constructor
// takes.
struct OnDesktop final : juce::Component
{
    OnDesktop()
    {
        setSize (760, 680);
        addToDesktop (0);
        setVisible (true);
    }
};
} // namespace

TEST (MarviWindow, OpensForRealAsANormalWindowOnOneDisplay)
{
    if (! abouttest::haveDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const auto& list = juce::Desktop::getInstance().getDisplays().displays;
    if (list.size() != 1)
        GTEST_SKIP() << "this case needs exactly one display";

    MarvistrelProcessor processor;
    OnDesktop panel;
    // With one display there is nothing to cover, so the window is a normal, titled, resizable
    // one, not on top.
    MarviWindow window (processor, panel);

    EXPECT_FALSE (window.getTargetDisplay().has_value());
    EXPECT_TRUE (window.isOnDesktop());
    EXPECT_TRUE (window.isVisible());
    EXPECT_TRUE (window.isUsingNativeTitleBar());
    EXPECT_FALSE (window.getWantsKeyboardFocus());
    EXPECT_TRUE (window.isResizable());
    EXPECT_FALSE (window.isAlwaysOnTop());
    EXPECT_EQ (window.getName(), "MARVISTREL");
    EXPECT_EQ (window.getContentComponent(), &window.getPicture());
    // Key presses are refused both in the style flags the window asks for and in the peer actually
    // created.
    EXPECT_NE (window.getDesktopWindowStyleFlags() & juce::ComponentPeer::windowIgnoresKeyPresses, 0);
    ASSERT_NE (window.getPeer(), nullptr);
    EXPECT_NE (window.getPeer()->getStyleFlags() & juce::ComponentPeer::windowIgnoresKeyPresses, 0);

    // A 4:3 window of at most 960 pixels, centred in the display's user area.
    const auto user = list.getReference (0).userBounds.toNearestInt();
    const auto bounds = window.getBounds();
    EXPECT_TRUE (user.contains (bounds)) << bounds.toString() << " in " << user.toString();
    EXPECT_LE (bounds.getWidth(), 960);
    // The exact 960 x 720 is checked only where the user area has room for it plus the 40-pixel
    // margin.
    if (user.getWidth() >= 1000 && user.getHeight() >= 760)
    {
        EXPECT_EQ (bounds.getWidth(), 960);
        EXPECT_EQ (bounds.getHeight(), 720);
        EXPECT_NEAR (bounds.getCentreX(), user.getCentreX(), 1);
        EXPECT_NEAR (bounds.getCentreY(), user.getCentreY(), 1);
    }

    // The picture fills the content and places its tube inside itself.
    testsupport::pumpUntil ([&] { return window.getPicture().getWidth() > 0; });
    auto& picture = window.getPicture();
    EXPECT_GT (picture.getWidth(), 0);
    EXPECT_EQ (picture.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    const auto shown = picture.getTube().getBoundsInParent().toFloat();
    // The half-pixel slack allows for rounding at the edges of the scaled tube.
    EXPECT_TRUE (picture.getLocalBounds().toFloat().expanded (0.5f).contains (shown)) << shown.toString();

    // The close button and a double-click on the picture both ask the owner; neither closes.
    int requests = 0;
    // Called before onClose is set, it must do nothing; afterwards the close button and the
    // double-click each make one request, and the window stays open.
    window.closeButtonPressed();
    window.onClose = [&] { ++requests; };
    window.closeButtonPressed();
    picture.mouseDoubleClick (abouttest::mouseAt (picture, { 20.0f, 20.0f }, false, 2));
    EXPECT_EQ (requests, 2);
    EXPECT_TRUE (window.isOnDesktop());

    // Lets the picture paint for a while before the snapshot is taken.
    testsupport::pumpUntil ([] { return false; }, 200);
    auto snapshot = window.getPicture().createComponentSnapshot (window.getPicture().getLocalBounds());
    testsupport::writePng (snapshot, "popout-window-picture.png");
}

TEST (MarviWindow, CoversTheChosenDisplayForReal)
{
    if (! abouttest::haveDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    // The real display with a second one beside it, as a list: the window goes where the
    // second display would be, over its whole area, on top and without a pointer.
    const auto real = juce::Desktop::getInstance().getDisplays().displays.getFirst();
    const auto total = real.logicalBounds.toNearestInt();
    const auto beside = display (total.withX (total.getRight()).withSize (1024, 768));
    MarvistrelProcessor processor;
    // This constructor takes the display list and the panel's display index, as choosePlacement
    // does.
    MarviWindow window (processor, displays ({ real, beside }), 0);

    ASSERT_TRUE (window.getTargetDisplay().has_value());
    EXPECT_EQ (window.getTargetDisplay()->logicalBounds, beside.logicalBounds);
    EXPECT_TRUE (window.isOnDesktop());
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (window.getBounds(), beside.logicalBounds.toNearestInt());
    EXPECT_TRUE (window.isAlwaysOnTop());
    EXPECT_FALSE (window.isResizable());
    // A covering window hides the pointer over the picture, while a normal window keeps the normal
    // cursor.
    EXPECT_EQ (window.getPicture().getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NoCursor));
    ASSERT_NE (window.getPeer(), nullptr);
    EXPECT_NE (window.getPeer()->getStyleFlags() & juce::ComponentPeer::windowIgnoresKeyPresses, 0);

    // The picture fills the window; its tube stays at most 1024 wide and is scaled up.
    testsupport::pumpUntil ([&] { return window.getPicture().getWidth() > 0; });
    // The fake display is 1024 x 768, which the tube's bounds never exceed.
    EXPECT_EQ (window.getPicture().getTube().getWidth(), 1024);
    EXPECT_EQ (window.getPicture().getTube().getHeight(), 768);
}
