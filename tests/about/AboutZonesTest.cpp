/*
 * Checks the aboutzones helpers: the two hot zones on the cabinet, the rule for when a mouse
 * release opens the about overlay, the product text and colours, and how showAbout adds, replaces
 * and later removes an AboutPanel. The hit tests work on a fixed cabinet rectangle, and the
 * overlay tests use PanelLike, which holds the theme and the overlay pointer the way a panel
 * would. Dismissal is not done inside the key or mouse handler, so tests call runPostedCalls to
 * let the message loop run before checking that the overlay is gone. Two tests write PNG images to
 * be looked at by eye.
 */
#include "panel/AboutZones.h"

#include "AboutTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using kelvo::family::AboutPanel;

namespace
{
// Both zones are derived from this rectangle, so the expected zone rectangles below hold only for
// these exact numbers.
const juce::Rectangle<int> cabinet { 32, 24, 696, 562 };

// Stands in for the front panel: it owns the theme and, after it, the overlay.
struct PanelLike final : juce::Component
{
    // The 760 x 680 size matches the images painted below, where the overlay is expected to take
    // the panel's whole local bounds.
    PanelLike() { setSize (760, 680); }
    AboutPanel::Theme aboutTheme;
    // Declared after aboutTheme, so it is destroyed first: C++ destroys members in reverse order
    // of declaration.
    std::unique_ptr<AboutPanel> aboutPanel;
};

// Runs pumpUntil with a condition that is never met, so it waits out its whole timeout of 100 and
// lets calls posted to the message loop run; the result is ignored.
void runPostedCalls() { testsupport::pumpUntil ([] { return false; }, 100); }
} // namespace

TEST (AboutZones, ZonesIncludeLeftAndTopEdgesOnly)
{
    struct Case
    {
        float x, y;
        bool inside;
    };
    // Points just inside and just outside each edge: left and top edges count as inside, right and
    // bottom ones do not. For the wordmark zone (82, 546.5, 92, 26) the right edge is 174 and the
    // bottom 572.5, so 173.9 and 572.4 are in while 174.0 and 572.5 are out.
    const Case cases[] = {
        { 82.0f, 546.5f, true },    // wordmark zone's top-left corner
        { 173.9f, 572.4f, true },
        { 174.0f, 559.5f, false },  // its right edge
        { 100.0f, 572.5f, false },  // its bottom edge
        { 81.9f, 559.5f, false },
        { 100.0f, 546.4f, false },
        { 500.0f, 541.5f, true },   // title zone's top-left corner
        { 677.9f, 577.4f, true },
        { 678.0f, 559.5f, false },  // its right edge
        { 600.0f, 577.5f, false },  // its bottom edge
        { 300.0f, 559.5f, false },  // between the zones
        { 380.0f, 300.0f, false },  // the screen
    };

    for (const auto& c : cases)
        EXPECT_EQ (aboutzones::isOverHotZone (cabinet, { c.x, c.y }), c.inside) << c.x << ", " << c.y;

    EXPECT_EQ (aboutzones::wordmarkZone (cabinet), juce::Rectangle<float> (82.0f, 546.5f, 92.0f, 26.0f));
    EXPECT_EQ (aboutzones::titleZone (cabinet), juce::Rectangle<float> (500.0f, 541.5f, 178.0f, 36.0f));
}

TEST (AboutZones, OnlyAnUndraggedReleaseOnThePanelOpens)
{
    struct Case
    {
        const char* what;
        bool onPanel, overlay, overZone, dragged, opens;
    };
    // Only the first row opens; each other row flips exactly one input of it: a drag, a release
    // not reported by the panel, an overlay already present, or a point off the zones.
    const Case cases[] = {
        { "plain click on a zone", true, false, true, false, true },
        { "press, drag and release on a zone", true, false, true, true, false },
        { "click reported from the tube", false, false, true, false, false },
        { "overlay already there (open or closing)", true, true, true, false, false },
        { "click beside the zones", true, false, false, false, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (aboutzones::releaseOpensAbout (c.onPanel, c.overlay, c.overZone, c.dragged), c.opens) << c.what;
}

TEST (AboutZones, ProductInfoAndColours)
{
    const auto info = aboutzones::productInfo();
    EXPECT_EQ (info.name, "MARVISTREL");
    EXPECT_EQ (info.tagline, "Free oscilloscope");
    EXPECT_EQ (info.version, "1.1.1");
    EXPECT_TRUE (info.description.startsWith ("Double-click the screen and the picture opens on its own"));
    EXPECT_TRUE (info.footer.isEmpty());
    EXPECT_FALSE (info.compact);
    EXPECT_EQ (info.reviewUrl, aboutzones::reviewUrl());

    // The review link is checked by its structure: a secure scheme, a non-empty domain, and an
    // exact path, query and fragment after that domain.
    const juce::URL url (info.reviewUrl);
    EXPECT_TRUE (info.reviewUrl.startsWith ("https://"));
    EXPECT_TRUE (url.getDomain().isNotEmpty());
    EXPECT_TRUE (info.reviewUrl.endsWith ("/plugins/marvistrel/?review=1#reviews")) << info.reviewUrl;
    EXPECT_EQ (info.reviewUrl.fromFirstOccurrenceOf (url.getDomain(), false, false), "/plugins/marvistrel/?review=1#reviews");

    AboutPanel::Theme theme;
    aboutzones::writeProductColours (theme);
    EXPECT_EQ (theme.panel, juce::Colour (0xff221f1b));
    EXPECT_EQ (theme.outline, juce::Colour (0xff3a3630));
    EXPECT_EQ (theme.text, juce::Colour (0xffe7e1d3));
    EXPECT_EQ (theme.muted, juce::Colour (0xff9a9488));
    EXPECT_EQ (theme.accent, juce::Colour (0xfff3b13d));
}

TEST (AboutZones, ShowAboutCoversThePanelWithTheProductOverlay)
{
    PanelLike panel;
    juce::Component sibling;
    panel.addAndMakeVisible (sibling);

    // showAbout writes the product colours into panel.aboutTheme, creates the overlay into
    // panel.aboutPanel and adds it to the panel after sibling.
    aboutzones::showAbout (panel, panel.aboutTheme, panel.aboutPanel);
    ASSERT_NE (panel.aboutPanel, nullptr);
    auto& overlay = *panel.aboutPanel;

    EXPECT_EQ (overlay.getParentComponent(), &panel);
    // The last child is the topmost, so the overlay must come after sibling, which was added
    // first.
    EXPECT_EQ (panel.getChildComponent (panel.getNumChildComponents() - 1), &overlay) << "on top";
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.getBounds(), panel.getLocalBounds());
    EXPECT_EQ (panel.aboutTheme.accent, juce::Colour (0xfff3b13d));
    EXPECT_TRUE (overlay.getWantsKeyboardFocus());
    // onDismiss must be set; DismissAfterThePanelIsGoneDoesNothing calls it directly.
    EXPECT_TRUE (static_cast<bool> (overlay.onDismiss));

    // The product's description takes the minimum text area: a 520 x 340 box at (120, 170).
    EXPECT_EQ (overlay.getBoxBounds(), juce::Rectangle<float> (120.0f, 170.0f, 520.0f, 340.0f));

    juce::Image picture (juce::Image::ARGB, 760, 680, true);
    {
        juce::Graphics g (picture);
        // The gradient stands behind the overlay as a cabinet would; the image is saved for
        // inspection, not compared.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff37332e), 0, 0, juce::Colour (0xff1c1a17), 0, 680, false));
        g.fillAll();
        overlay.paintEntireComponent (g, false);
    }
    testsupport::writePng (picture, "about-panel-marvistrel.png");

    // The box at twice the size, as on a display at 200 %, to look at the lettering closely.
    juce::Image closeUp (juce::Image::ARGB, 1040, 680, true);
    {
        juce::Graphics g (closeUp);
        g.fillAll (juce::Colour (0xff1c1a17));
        // Translating by (-120, -170) brings the box's top-left corner to the origin, and scaling
        // by 2 turns the 520 x 340 box into 1040 x 680, exactly the image size.
        g.addTransform (juce::AffineTransform::translation (-120.0f, -170.0f).scaled (2.0f));
        overlay.paintEntireComponent (g, false);
    }
    testsupport::writePng (closeUp, "about-panel-marvistrel-200.png");
}

TEST (AboutZones, DismissDeletesLaterAndOnlyOnce)
{
    PanelLike panel;
    aboutzones::showAbout (panel, panel.aboutTheme, panel.aboutPanel);
    auto* first = panel.aboutPanel.get();

    // Two requests, as from Escape pressed twice quickly: nothing goes inside the handlers.
    EXPECT_TRUE (first->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // A release at (5, 5) lies outside the box at (120, 170) and acts as the second request; the
    // pointer still holds the first overlay because its removal waits for the message loop.
    first->mouseUp (abouttest::mouseAt (*first, { 5.0f, 5.0f }));
    EXPECT_EQ (panel.aboutPanel.get(), first);

    // Once posted calls run, the overlay is deleted and removed from the panel, and the second
    // request must not delete it again.
    runPostedCalls();
    EXPECT_EQ (panel.aboutPanel, nullptr);
    EXPECT_EQ (panel.getNumChildComponents(), 0);

    // The next opening writes the product colours again over whatever the theme held.
    panel.aboutTheme.accent = juce::Colours::red;
    aboutzones::showAbout (panel, panel.aboutTheme, panel.aboutPanel);
    EXPECT_EQ (panel.aboutTheme.accent, juce::Colour (0xfff3b13d));
    // Pumping again shows that no leftover request from the first overlay removes the new one.
    runPostedCalls();
    EXPECT_NE (panel.aboutPanel, nullptr) << "a new overlay is not touched by old requests";
}

TEST (AboutZones, ReopeningReplacesTheOverlayAfterTheNewOneIsIn)
{
    PanelLike panel;
    aboutzones::showAbout (panel, panel.aboutTheme, panel.aboutPanel);
    // A SafePointer turns null when its component is deleted, so it reports whether the first
    // overlay was destroyed.
    juce::Component::SafePointer<AboutPanel> first (panel.aboutPanel.get());
    aboutzones::showAbout (panel, panel.aboutTheme, panel.aboutPanel);
    // The second showAbout deletes the old overlay at once, not through a posted call, and leaves
    // a single child.
    EXPECT_EQ (first.getComponent(), nullptr);
    EXPECT_EQ (panel.getNumChildComponents(), 1);
}

TEST (AboutZones, DismissAfterThePanelIsGoneDoesNothing)
{
    // std::optional lets the panel be destroyed and rebuilt in the same storage, so a request that
    // kept only the panel's address would find a live object there.
    std::optional<PanelLike> panel (std::in_place);
    aboutzones::showAbout (*panel, panel->aboutTheme, panel->aboutPanel);
    // Requests dismissal, then destroys the panel before the posted call can run.
    panel->aboutPanel->onDismiss();
    panel.reset(); // the editor closes before the posted call runs

    // A new panel in the very same memory opens its own overlay: the old request must find its
    // panel gone and leave the new one alone.
    panel.emplace();
    aboutzones::showAbout (*panel, panel->aboutTheme, panel->aboutPanel);
    auto* overlay = panel->aboutPanel.get();
    // The stale request runs here; the new overlay must survive it.
    runPostedCalls();
    EXPECT_EQ (panel->aboutPanel.get(), overlay);
    EXPECT_EQ (panel->getNumChildComponents(), 1);
}

TEST (AboutZones, EscapeReachesTheOverlayOnAWindow)
{
    if (! abouttest::haveDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    PanelLike panel;
    // A real desktop window is needed so the key press travels through the peer to the focused
    // component rather than being called directly.
    panel.addToDesktop (0);
    panel.setVisible (true);
    testsupport::pumpUntil ([&] { return panel.isShowing(); });

    aboutzones::showAbout (panel, panel.aboutTheme, panel.aboutPanel);
    auto* peer = panel.getPeer();
    ASSERT_NE (peer, nullptr);
    // The test passes once the overlay is gone within pumpUntil's default wait.
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return panel.aboutPanel == nullptr; }));
}
