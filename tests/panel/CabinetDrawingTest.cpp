/*
 * Checks the panel's static vector drawing. makeWordmarkBadge builds a cream badge image,
 * drawCabinet paints the whole cabinet into given bounds with that badge and the title typeface,
 * and drawRotatedCaption writes a vertical label. The layout tests sample fixed pixels, so they
 * hold only for a 760 x 680 drawing.
 */
#include "PanelFixture.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace panelfixture;

namespace
{
juce::Image drawCabinet (const juce::Image& badge)
{
    // 760 x 680 is the panel's size at zoom 1, as the cache tests key it. Clearing to transparent
    // lets the rounded corners read alpha 0.
    juce::Image image (juce::Image::ARGB, 760, 680, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    MarvistrelContent::drawCabinet (g, image.getBounds(), badge, MarvistrelContent::makeTitleTypeface());
    return image;
}

// Thresholds rather than one colour, so any light warm shade passes while dark or strongly
// coloured pixels fail.
bool isCream (juce::Colour c) { return c.getRed() > 150 && c.getGreen() > 140 && c.getBlue() > 120; }
} // namespace

TEST (CabinetDrawing, TheBadgeIsTheWordmarkInCreamAtTwiceItsDrawnSize)
{
    const auto badge = MarvistrelContent::makeWordmarkBadge();
    ASSERT_TRUE (badge.isValid());
    EXPECT_EQ (badge.getWidth(), 164);
    EXPECT_EQ (badge.getHeight(), 38);

    // Opaque cream pixels score one and other opaque pixels minus 1000, so a single off-colour
    // pixel needs over 1300 cream ones to stay above 300; translucent pixels count nothing.
    int cream = 0;
    for (int y = 0; y < 38; ++y)
        for (int x = 0; x < 164; ++x)
            if (const auto c = badge.getPixelAt (x, y); c.getAlpha() == 255)
                cream += isCream (c) ? 1 : -1000;
    EXPECT_GT (cream, 300);
}

TEST (CabinetDrawing, ItFollowsThePanelsLayout)
{
    const auto image = drawCabinet (MarvistrelContent::makeWordmarkBadge());
    testsupport::writePng (image, "panel-vector-cabinet.png");

    EXPECT_EQ (image.getPixelAt (380, 290), juce::Colour (0xff0a0a09)); // screen opening
    EXPECT_EQ (image.getPixelAt (380, 667), juce::Colour (0xffe08a22)); // the strip's amber lip
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);                  // rounded outer corner
    EXPECT_EQ (image.getPixelAt (380, 340).getAlpha(), 255);

    // Dividers: a dark line, then a faint light one.
    for (auto x : { 156, 440, 525, 618 })
        EXPECT_LT (image.getPixelAt (x, 630).getBrightness(), image.getPixelAt (x + 1, 630).getBrightness()) << x;

    // The badge sits at (86, 550) at half size.
    int creamPixels = 0;
    // Half of 164 x 38 is 82 x 19, so this box from (86, 550) covers the whole badge.
    for (int y = 550; y < 569; ++y)
        for (int x = 86; x < 168; ++x)
            creamPixels += isCream (image.getPixelAt (x, y)) ? 1 : 0;
    EXPECT_GT (creamPixels, 60);
}

TEST (CabinetDrawing, WithoutTheBadgeEverythingElseIsStillDrawn)
{
    const auto with = drawCabinet (MarvistrelContent::makeWordmarkBadge());
    const auto without = drawCabinet ({});
    int differing = 0, differingOutsideBadge = 0;
    // Every other pixel in each direction, a quarter of the image, is enough to find the badge
    // area.
    for (int y = 0; y < 680; y += 2)
        for (int x = 0; x < 760; x += 2)
            if (with.getPixelAt (x, y) != without.getPixelAt (x, y))
            {
                ++differing;
                // This rectangle spans 85..168 by 549..569, one pixel of margin around the badge's
                // 82 x 19 box.
                if (! juce::Rectangle<int> (85, 549, 84, 21).contains (x, y))
                    ++differingOutsideBadge;
            }
    EXPECT_GT (differing, 0);
    // Dropping the badge may change only its own area, never the rest of the cabinet.
    EXPECT_EQ (differingOutsideBadge, 0);
}

TEST (CabinetDrawing, ACaptionLeavesNoRotationOrColourBehind)
{
    juce::Image image (juce::Image::ARGB, 100, 100, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.setColour (juce::Colours::blue);
    MarvistrelContent::drawRotatedCaption (g, "CHANNEL", 50.0f, 50.0f, juce::Colours::yellow);
    g.fillRect (0, 90, 100, 10); // would be rotated off the image, or yellow, if state leaked
    // Both the middle and the left end of the bar must be blue.
    EXPECT_EQ (image.getPixelAt (50, 95), juce::Colours::blue);
    EXPECT_EQ (image.getPixelAt (5, 95), juce::Colours::blue);
}

TEST (CabinetDrawing, ACaptionReadsUpwards)
{
    // Rotated a quarter turn against the clock: taller than wide, within its 70-unit run.
    juce::Image image (juce::Image::ARGB, 100, 100, true, juce::SoftwareImageType());
    {
        // The Graphics lives in its own scope, so drawing is finished before the pixels are read.
        juce::Graphics g (image);
        MarvistrelContent::drawRotatedCaption (g, "CHANNEL", 50.0f, 50.0f, juce::Colours::white);
    }
    // Starts empty. The first pixel over half alpha seeds the box, and each later one widens it by
    // union.
    juce::Rectangle<int> inked;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (image.getPixelAt (x, y).getAlpha() > 128)
                inked = inked.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : inked.getUnion ({ x, y, 1, 1 });
    // Upward text is far taller than wide; a factor of three rules out a horizontal word.
    EXPECT_GT (inked.getHeight(), 3 * inked.getWidth());
    // Centred at 50, a 70-unit run spans 15 to 85.
    EXPECT_GE (inked.getY(), 15);
    EXPECT_LE (inked.getBottom(), 85);
}
