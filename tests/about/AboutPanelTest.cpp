/*
 * Checks AboutPanel's layout, input handling and painting through a Fixture that builds the panel
 * at 760 by 680 and counts the dismiss and review-page callbacks instead of acting on them. The
 * layout tests pin the box at 520 wide and horizontally centred, 340 tall by default or 230 when
 * compact without a description, growing with the description and staying vertically centred. The
 * input tests call mouseUp, mouseMove, mouseExit and keyPressed directly with synthetic events
 * from mouseAt, and a RepaintRecorder takes the place of the cached image to capture exactly which
 * areas a hover asks to repaint. The paint tests draw the panel over a synthetic cabinet image,
 * write PNGs and sample pixels.
 */
#include "kit/AboutPanel.h"
#include "kit/FamilyFonts.h"

#include "AboutTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using kelvo::family::AboutPanel;
using abouttest::mouseAt;

namespace
{
// A single short sentence, so the box stays at its minimum height.
const juce::String shortDescription = "Shows your audio on a little television.";

// The defaults make a non-compact panel with a review address, so the link exists.
AboutPanel::Info makeInfo (juce::String description = shortDescription, bool compact = false,
                           juce::String reviewUrl = "https://example.org/review")
{
    AboutPanel::Info info;
    info.name = "PRODUCT";
    info.tagline = "Tiny tool";
    info.version = "2.0.3";
    info.description = std::move (description);
    info.compact = compact;
    info.reviewUrl = std::move (reviewUrl);
    return info;
}

// Produces count newline-separated lines, so the description's height grows with count.
juce::String paragraphs (int count)
{
    juce::StringArray lines;
    for (int i = 0; i < count; ++i)
        lines.add ("Line " + juce::String (i + 1) + " of a long description that keeps the box growing.");
    return lines.joinIntoString ("\n");
}

struct Fixture
{
    explicit Fixture (AboutPanel::Info info = makeInfo())
        : panel (theme, std::move (info))
    {
        // The expected geometry below follows from this size: (760 − 520) / 2 = 120 across and
        // (680 − 340) / 2 = 170 down.
        panel.setSize (760, 680);
        // Both lambdas capture this, so a Fixture must stay where it was built; every test
        // constructs it in place.
        panel.onDismiss = [this] { ++dismissed; };
        // toString (true) keeps the query, so the test below can check that the address arrives
        // whole.
        panel.openReviewPage = [this] (const juce::URL& url) { opened.add (url.toString (true)); };
    }

    // Declared before panel so that it is constructed first, because the panel's constructor takes
    // it.
    AboutPanel::Theme theme;
    AboutPanel panel;
    int dismissed = 0;
    juce::StringArray opened;
};
} // namespace

TEST (AboutPanel, BoxSizeFollowsTheDescription)
{
    struct Case
    {
        const char* what;
        juce::String description;
        bool compact;
        float height;
    };
    // Compact shrinks the box to 230 only when there is no description; with a description it has
    // no effect.
    const Case cases[] = {
        { "no description keeps the text area", {}, false, 340.0f },
        { "no description, compact", {}, true, 230.0f },
        { "a short description never goes below the minimum", shortDescription, false, 340.0f },
        { "compact does not matter with a description", shortDescription, true, 340.0f },
    };

    for (const auto& c : cases)
    {
        Fixture f (makeInfo (c.description, c.compact));
        const auto box = f.panel.getBoxBounds();
        // The box is always 520 wide at x 120, and y centres the height: a height of 230 gives y =
        // 225.
        EXPECT_EQ (box, juce::Rectangle<float> (120.0f, (680.0f - c.height) / 2.0f, 520.0f, c.height)) << c.what;
    }

    Fixture standard;
    EXPECT_EQ (standard.panel.getBoxBounds(), juce::Rectangle<float> (120.0f, 170.0f, 520.0f, 340.0f));
}

TEST (AboutPanel, LongDescriptionGrowsTheBoxAndStaysCentred)
{
    Fixture twelve (makeInfo (paragraphs (12)));
    Fixture twenty (makeInfo (paragraphs (20)));

    const auto d12 = twelve.panel.getDescriptionHeight();
    const auto d20 = twenty.panel.getDescriptionHeight();
    // Twelve lines already need more than 110 pixels.
    EXPECT_GT (d12, 110.0f);
    EXPECT_GT (d20, d12 + 7.0f * 12.5f); // eight more lines, each at least the font's height
    EXPECT_EQ (d20, std::ceil (d20)) << "whole pixels";

    const auto box = twenty.panel.getBoxBounds();
    // The height is the 230 of the compact box plus the description, and the centre stays at 680 /
    // 2 = 340.
    EXPECT_FLOAT_EQ (box.getHeight(), 230.0f + d20);
    EXPECT_FLOAT_EQ (box.getCentreY(), 340.0f);

    Fixture odd (makeInfo (paragraphs (12)));
    odd.panel.setSize (761, 681); // centred in floating point, not rounded
    // (761 − 520) / 2 = 120.5, kept fractional.
    EXPECT_FLOAT_EQ (odd.panel.getBoxBounds().getX(), 120.5f);
}

TEST (AboutPanel, ReviewLinkSitsInTheInnerBottomRightCorner)
{
    Fixture f;
    const auto box = f.panel.getBoxBounds();
    const auto link = f.panel.getReviewLinkBounds();

    // The link sits 32 in from the box's right edge and 28 up from its bottom.
    EXPECT_FLOAT_EQ (link.getRight(), box.getRight() - 32.0f);
    EXPECT_FLOAT_EQ (link.getBottom(), box.getBottom() - 28.0f);
    EXPECT_FLOAT_EQ (link.getHeight(), 16.0f);

    const auto textWidth = juce::GlyphArrangement::getStringWidth (kelvo::family::font (11.0f, kelvo::family::semibold),
                                                                    AboutPanel::reviewLinkText);
    // The width is the text's width in 11-point semibold plus 4, within a pixel.
    EXPECT_NEAR (link.getWidth(), textWidth + 4.0f, 1.0f);
    EXPECT_GT (link.getWidth(), 120.0f);
    // 456 is the box's inner width, 520 − 2 × 32.
    EXPECT_LT (link.getWidth(), 456.0f);
}

TEST (AboutPanel, ReleasesOpenTheLinkOrDismissOrDoNothing)
{
    struct Case
    {
        const char* what;
        std::function<juce::Point<float> (juce::Rectangle<float> box, juce::Rectangle<float> link)> where;
        bool withUrl;
        int dismissals;
        int opens;
    };
    // Rectangles include their top and left edges but not their right and bottom ones. The link's
    // top-left therefore opens the page, while its right and bottom edges fall inside the box and
    // do nothing. The box's right and bottom edges count as outside and dismiss. Without an
    // address, the link area behaves like the rest of the box.
    const Case cases[] = {
        { "inside the box", [] (auto box, auto) { return box.getCentre(); }, true, 0, 0 },
        { "on the link", [] (auto, auto link) { return link.getCentre(); }, true, 0, 1 },
        { "on the link's top-left corner", [] (auto, auto link) { return link.getTopLeft(); }, true, 0, 1 },
        { "on the link's right edge (inside the box)", [] (auto, auto link) { return juce::Point (link.getRight(), link.getCentreY()); }, true, 0, 0 },
        { "on the link's bottom edge (inside the box)", [] (auto, auto link) { return juce::Point (link.getCentreX(), link.getBottom()); }, true, 0, 0 },
        { "outside the box", [] (auto, auto) { return juce::Point (10.0f, 10.0f); }, true, 1, 0 },
        { "on the box's right edge", [] (auto box, auto) { return juce::Point (box.getRight(), box.getCentreY()); }, true, 1, 0 },
        { "on the box's bottom edge", [] (auto box, auto) { return juce::Point (box.getCentreX(), box.getBottom()); }, true, 1, 0 },
        { "on the box's top-left corner", [] (auto box, auto) { return box.getTopLeft(); }, true, 0, 0 },
        { "where the link would be, without an address", [] (auto, auto link) { return link.getCentre(); }, false, 0, 0 },
        { "outside, without an address", [] (auto, auto) { return juce::Point (700.0f, 600.0f); }, false, 1, 0 },
    };

    for (const auto& c : cases)
    {
        // The query and fragment check that the address is passed on unchanged.
        Fixture f (makeInfo (shortDescription, false, c.withUrl ? "https://example.org/review?x=1#y" : ""));
        const auto at = c.where (f.panel.getBoxBounds(), f.panel.getReviewLinkBounds());
        f.panel.mouseUp (mouseAt (f.panel, at, true));
        EXPECT_EQ (f.dismissed, c.dismissals) << c.what;
        EXPECT_EQ (f.opened.size(), c.opens) << c.what;
        if (c.opens > 0)
            EXPECT_EQ (f.opened[0], "https://example.org/review?x=1#y") << c.what;
    }
}

TEST (AboutPanel, ReleaseOutsideWithoutCallbackDoesNothing)
{
    AboutPanel::Theme theme;
    // Built without the Fixture, so onDismiss is never set; calling an empty std::function would
    // throw bad_function_call, which EXPECT_NO_THROW would catch.
    AboutPanel panel (theme, makeInfo());
    panel.setSize (760, 680);
    EXPECT_NO_THROW (panel.mouseUp (mouseAt (panel, { 5.0f, 5.0f }))) << "an empty callback is not called";
}

TEST (AboutPanel, OnlyPlainEscapeAsksToClose)
{
    using juce::ModifierKeys;
    struct Case
    {
        const char* what;
        juce::KeyPress key;
        bool withCallback;
        bool taken;
    };
    // Shift, Ctrl or Alt stop Escape from being taken, but a held mouse button does not; without a
    // callback even plain Escape is left for other handlers.
    const Case cases[] = {
        { "plain Escape", juce::KeyPress (juce::KeyPress::escapeKey), true, true },
        { "Shift+Escape", juce::KeyPress (juce::KeyPress::escapeKey, ModifierKeys::shiftModifier, 0), true, false },
        { "Ctrl+Escape", juce::KeyPress (juce::KeyPress::escapeKey, ModifierKeys::ctrlModifier, 0), true, false },
        { "Alt+Escape", juce::KeyPress (juce::KeyPress::escapeKey, ModifierKeys::altModifier, 0), true, false },
        { "Escape with a mouse button held", juce::KeyPress (juce::KeyPress::escapeKey, ModifierKeys::leftButtonModifier, 0), true, true },
        { "plain Escape without a callback", juce::KeyPress (juce::KeyPress::escapeKey), false, false },
        { "another key", juce::KeyPress ('a'), true, false },
        { "Return", juce::KeyPress (juce::KeyPress::returnKey), true, false },
    };

    for (const auto& c : cases)
    {
        Fixture f;
        if (! c.withCallback)
            f.panel.onDismiss = nullptr;
        EXPECT_EQ (f.panel.keyPressed (c.key), c.taken) << c.what;
        EXPECT_EQ (f.dismissed, c.taken ? 1 : 0) << c.what;
    }
}

TEST (AboutPanel, HoverFollowsTheLinkAndSetsTheCursor)
{
    Fixture f;
    const auto link = f.panel.getReviewLinkBounds();

    f.panel.mouseMove (mouseAt (f.panel, link.getCentre()));
    EXPECT_TRUE (f.panel.isLinkHovered());
    EXPECT_EQ (f.panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // The link's right edge lies outside it, so hover ends there.
    f.panel.mouseMove (mouseAt (f.panel, { link.getRight(), link.getCentreY() }));
    EXPECT_FALSE (f.panel.isLinkHovered());
    EXPECT_EQ (f.panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    f.panel.mouseMove (mouseAt (f.panel, link.getCentre()));
    // Leaving the panel clears the hover even while the pointer was on the link.
    f.panel.mouseExit (mouseAt (f.panel, { -1.0f, -1.0f }));
    EXPECT_FALSE (f.panel.isLinkHovered());
    EXPECT_EQ (f.panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    // No address means no link, so the same spot shows no hover.
    Fixture noLink (makeInfo (shortDescription, false, {}));
    noLink.panel.mouseMove (mouseAt (noLink.panel, link.getCentre()));
    EXPECT_FALSE (noLink.panel.isLinkHovered());
    EXPECT_EQ (noLink.panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

namespace
{
/** Records every area a component asks to repaint. JUCE hands each repaint of a visible component
    to its cached image first; this one keeps only the areas and lets nothing through. The test
    sees what the panel asked for, and nothing that a window would add or merge into one paint:
    a window's first expose can be read off the X socket by one of JUCE's own round trips and
    then waits in Xlib's queue until the next event wakes JUCE's loop, to be painted together
    with the hover's repaint, however long the test waited for a quiet window before. */
struct RepaintRecorder final : juce::CachedComponentImage
{
    explicit RepaintRecorder (juce::Component& c) : component (c) {}

    void paint (juce::Graphics&) override {}
    // Whole-component repaints come through here and are recorded as the full local bounds, which
    // the mouseExit check below compares against.
    bool invalidateAll() override { areas.add (component.getLocalBounds()); return false; }
    bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return false; }
    void releaseResources() override {}

    juce::Component& component;
    juce::Array<juce::Rectangle<int>> areas;
};
} // namespace

TEST (AboutPanel, HoverRepaintsOnlyWhenItChanges)
{
    Fixture f;
    auto& panel = f.panel;
    panel.setVisible (true); // an invisible component repaints nothing
    auto* recorder = new RepaintRecorder (panel);
    panel.setCachedComponentImage (recorder); // the panel owns it

    const auto link = panel.getReviewLinkBounds();
    // The largest area a hover repaint may cover: the link grown 2 pixels sideways and 10 up and
    // down, in whole pixels.
    const auto linkArea = link.expanded (2.0f, 10.0f).getSmallestIntegerContainer();

    // Clears the record, replays the moves, and returns a copy of what they asked to repaint.
    const auto movesThenRepaints = [&] (std::initializer_list<juce::Point<float>> positions)
    {
        recorder->areas.clear();
        for (auto p : positions)
            panel.mouseMove (mouseAt (panel, p));
        return recorder->areas;
    };

    // Only the first of the three moves changes the hover, so exactly one repaint is expected; it
    // must cover the link and stay within linkArea.
    const auto entering = movesThenRepaints ({ link.getCentre(), link.getCentre() + juce::Point (3.0f, 1.0f), link.getTopLeft() });
    ASSERT_EQ (entering.size(), 1) << "entering the link, then moving within it";
    EXPECT_TRUE (linkArea.contains (entering[0])) << entering[0].toString();
    EXPECT_TRUE (entering[0].contains (link.getSmallestIntegerContainer()));

    EXPECT_TRUE (movesThenRepaints ({ link.getCentre() + juce::Point (-5.0f, 2.0f) }).isEmpty()) << "moving within the link";

    // Moving out of the link drops the hover, which needs one repaint inside linkArea.
    const auto leaving = movesThenRepaints ({ { 10.0f, 10.0f } });
    ASSERT_EQ (leaving.size(), 1);
    EXPECT_TRUE (linkArea.contains (leaving[0]));

    EXPECT_TRUE (movesThenRepaints ({ { 20.0f, 20.0f } }).isEmpty()) << "moving outside the link";

    // Re-enters the link so that the exit below starts from a hovered state.
    movesThenRepaints ({ link.getCentre() });
    recorder->areas.clear();
    panel.mouseExit (mouseAt (panel, { -1.0f, -1.0f }));
    ASSERT_EQ (recorder->areas.size(), 1);
    EXPECT_EQ (recorder->areas[0], panel.getLocalBounds()) << "leaving the panel from the link repaints it all";

    recorder->areas.clear();
    // The hover is already clear, so nothing should be repainted.
    panel.mouseExit (mouseAt (panel, { -1.0f, -1.0f }));
    EXPECT_TRUE (recorder->areas.isEmpty()) << "leaving again changes nothing";
}

namespace
{
juce::Image cabinetLike()
{
    juce::Image image (juce::Image::ARGB, 760, 680, true);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5a534b), 0, 0, juce::Colour (0xff2a2622), 0, 680, false));
    g.fillAll();
    g.setColour (juce::Colour (0xff0b0b0a));
    g.fillRoundedRectangle (58, 50, 644, 483, 30);
    g.setColour (juce::Colour (0xff3cff7a));
    for (int x = 0; x < 644; x += 2)
        g.fillRect ((float) (58 + x), 291.0f + 120.0f * std::sin ((float) x * 0.03f), 2.0f, 2.0f);
    return image;
}

juce::Image renderOver (juce::Image background, AboutPanel& panel)
{
    juce::Graphics g (background);
    // Passing false paints the panel over the image without first filling it, so the background
    // stays under the dimmed areas.
    panel.paintEntireComponent (g, false);
    return background;
}
} // namespace

TEST (AboutPanel, PaintsTheDimmedBackdropAndTheBox)
{
    Fixture f (makeInfo ("Double-click the screen and the picture opens on its own: full screen on a second screen "
                         "or a TV, or as a big window on one screen. Double-click it again to close it.",
                         false, "https://example.org/r"));
    // Hovers over the link first so the underline is drawn.
    f.panel.mouseMove (mouseAt (f.panel, f.panel.getReviewLinkBounds().getCentre()));

    const auto background = cabinetLike();
    // juce::Image copies share their pixels, so createCopy keeps background untouched for the
    // comparison below.
    const auto picture = renderOver (background.createCopy(), f.panel);
    testsupport::writePng (picture, "about-panel-default-theme.png");

    // Outside the box the cabinet shows through, darkened by black at alpha 0x8c.
    const auto under = background.getPixelAt (40, 40);
    const auto dimmed = picture.getPixelAt (40, 40);
    // 0x8c is 140, leaving 115 / 255 ≈ 0.45 of each channel; a red of 90 becomes about 40.
    EXPECT_NEAR (dimmed.getRed(), under.getRed() * (255 - 0x8c) / 255, 2);
    EXPECT_NEAR (dimmed.getGreen(), under.getGreen() * (255 - 0x8c) / 255, 2);

    // Inside, the box hides the trace completely: it is opaque.
    const auto box = f.panel.getBoxBounds();
    // Samples 270 pixels below the box's top, where the trace would otherwise show.
    const auto inBox = picture.getPixelAt ((int) box.getCentreX(), (int) box.getY() + 270);
    // The box fills from panel brightened by 0.12 at its top to panel darkened by 0.1 at its
    // bottom, so 270 / height gives the expected blend at that depth.
    const auto expectedTop = f.theme.panel.brighter (0.12f).interpolatedWith (f.theme.panel.darker (0.1f), 270.0f / box.getHeight());
    EXPECT_NEAR (inBox.getRed(), expectedTop.getRed(), 6);
    EXPECT_NEAR (inBox.getBlue(), expectedTop.getBlue(), 6);

    // The hovered link is underlined in the brightened accent.
    const auto link = f.panel.getReviewLinkBounds();
    // The link is 16 tall, so centre + 7 is one pixel above its bottom, on the underline.
    const auto underline = picture.getPixelAt ((int) link.getCentreX(), (int) (link.getCentreY() + 7.0f));
    const auto hoverColour = f.theme.accent.brighter (0.25f);
    EXPECT_NEAR (underline.getBlue(), hoverColour.getBlue(), 40);
    // Confirms that the underline stands out clearly from the box behind it, not merely that it is
    // close to the accent.
    EXPECT_GT (underline.getBlue(), inBox.getBlue() + 100);
}

TEST (AboutPanel, FooterAndEmptyFieldsDrawWithoutTrouble)
{
    // No description, compact and no address give the 230-pixel box.
    auto info = makeInfo ({}, true, {});
    info.footer = "Uses the Inter and Michroma typefaces (SIL Open Font License).\nSecond line of the footer.";
    info.name = "A NAME FAR TOO LONG FOR THE ROW OF THE BOX, DRAWN WITHOUT ANY ELLIPSIS";
    Fixture f (std::move (info));
    const auto picture = renderOver (cabinetLike(), f.panel);
    testsupport::writePng (picture, "about-panel-compact-footer.png");

    const auto box = f.panel.getBoxBounds();
    EXPECT_FLOAT_EQ (box.getHeight(), 230.0f);

    // The footer ends 22 above the inner area's bottom, where the maker line sits: some of its
    // pixels are brighter than the box around them.
    int bright = 0;
    // With the box centred between 225 and 455, this gives 455 − 28 − 22 = 405; the scan covers 26
    // rows above it, from 32 pixels in to 300 pixels across.
    const int footerBottom = (int) (box.getBottom() - 28.0f - 22.0f);
    for (int y = footerBottom - 26; y < footerBottom; ++y)
        for (int x = (int) box.getX() + 32; x < (int) box.getX() + 300; ++x)
            bright += picture.getPixelAt (x, y).getBrightness() > 0.3f ? 1 : 0;
    // More than 30 bright pixels show that the footer's text was drawn.
    EXPECT_GT (bright, 30);
}
