#include "TubeFixture.h"
#include "tube/OutputLayout.h"

#include <gtest/gtest.h>

namespace
{
struct LayoutCase
{
    const char* name;
    int tubeWidth, tubeHeight;
    float scale;
    int width, height, margin;
};

class OutputLayoutSize : public ::testing::TestWithParam<LayoutCase> {};

TEST_P (OutputLayoutSize, FollowsThePhysicalSizeWithinTheBudget)
{
    const auto c = GetParam();
    const auto layout = OutputLayout::forScale (c.tubeWidth, c.tubeHeight, c.scale);
    EXPECT_EQ (layout.width, c.width);
    EXPECT_EQ (layout.height, c.height);
    EXPECT_EQ (layout.margin, c.margin);
    EXPECT_EQ (layout.isLogical(), c.margin == 0);
}

INSTANTIATE_TEST_SUITE_P (Cases, OutputLayoutSize,
                          ::testing::Values (LayoutCase { "panel at zoom 1", 644, 483, 1.0f, 644, 483, 0 },
                                             LayoutCase { "a hair off 1", 644, 483, 1.001f, 644, 483, 0 },
                                             LayoutCase { "panel at zoom 0.9", 644, 483, 0.9f, 582, 437, 1 },
                                             LayoutCase { "panel at zoom 0.85", 644, 483, 0.85f, 549, 413, 1 },
                                             LayoutCase { "zoom 0.75", 644, 483, 0.75f, 485, 364, 1 },
                                             LayoutCase { "zoom 0.6", 644, 483, 0.6f, 388, 292, 1 },
                                             LayoutCase { "zoom 1.25", 644, 483, 1.25f, 807, 606, 1 },
                                             LayoutCase { "zoom 1.6", 644, 483, 1.6f, 1032, 775, 1 },
                                             LayoutCase { "zoom 1.6 on a screen of twice the density", 644, 483, 3.2f, 2063, 1548, 1 },
                                             LayoutCase { "pop-out blown up", 1024, 768, 1.5f, 1538, 1154, 1 },
                                             LayoutCase { "pop-out shrunk", 1024, 768, 0.5f, 514, 386, 1 },
                                             LayoutCase { "no size", 0, 0, 0.9f, 0, 0, 0 },
                                             LayoutCase { "not a number", 644, 483, std::numeric_limits<float>::quiet_NaN(), 644, 483, 0 }),
                          [] (const auto& info)
                          {
                              auto name = juce::String (info.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
                              return name.replaceCharacter (' ', '_').toStdString();
                          });

TEST (OutputLayoutSize, StopsGrowingAtTheLargestAreaAndThePaintEnlargesTheRest)
{
    const auto layout = OutputLayout::forScale (1024, 768, 3.0f);
    EXPECT_EQ (layout.margin, 1);
    EXPECT_LE ((juce::int64) layout.width * layout.height, (juce::int64) OutputLayout::largestPhysicalArea);
    EXPECT_GT ((juce::int64) layout.width * layout.height, (juce::int64) OutputLayout::largestPhysicalArea * 99 / 100);
    EXPECT_NEAR (layout.pixelsPerUnitX / layout.pixelsPerUnitY, 1.0f, 0.005f);
    EXPECT_FALSE (layout.landsOneToOne (3.0f));
}

TEST (OutputLayoutPlacement, PixelCentresSitOnTheTubeAndTheTransformUndoesTheLayout)
{
    const auto logical = OutputLayout::forScale (644, 483, 1.0f);
    EXPECT_FLOAT_EQ (logical.unitX (0), 0.5f);
    EXPECT_FLOAT_EQ (logical.unitY (482), 482.5f);

    const auto layout = OutputLayout::forScale (644, 483, 0.9f);
    EXPECT_FLOAT_EQ (layout.unitX (1), 0.5f * 644.0f / 580.0f);     // the first pixel on the tube
    EXPECT_LT (layout.unitX (0), 0.0f);                              // the margin lies beyond it
    EXPECT_NEAR (layout.unitX (580) + 0.5f * 644.0f / 580.0f, 644.0f, 1e-3f);

    const auto corner = juce::Point<float> (1.0f, 1.0f).transformedBy (layout.toTube());
    EXPECT_NEAR (corner.x, 0.0f, 1e-5f);
    EXPECT_NEAR (corner.y, 0.0f, 1e-5f);
    EXPECT_TRUE (layout.landsOneToOne (0.9f));
    EXPECT_FALSE (layout.landsOneToOne (1.0f));
}

/** The tube as a scaled editor shows it: painted through a 0.9 scale at a fractional position. */
juce::Image paintScaled (Tube& tube, float scale, juce::Point<float> origin)
{
    juce::Image canvas (juce::Image::ARGB, 700, 560, true, juce::SoftwareImageType());
    juce::Graphics g (canvas);
    g.addTransform (juce::AffineTransform::scale (scale).translated (origin));
    g.reduceClipRegion (tube.getLocalBounds());
    tube.paint (g);
    return canvas;
}

TEST (TubeShownScaled, TheNextTickMakesThePhysicalSizeAndPaintCopiesItPixelForPixel)
{
    TubeFixture f;
    f.t().setSize (644, 483);
    f.tick();
    ASSERT_EQ (TA::output (f.t()).getWidth(), 644);

    // The first paint at 0.9 still scales the old output; it tells the tube the scale.
    paintScaled (f.t(), 0.9f, { 52.2f, 45.0f });
    EXPECT_FLOAT_EQ (TA::displayScale (f.t()), 0.9f);
    f.tick();
    const auto output = TA::output (f.t());
    ASSERT_EQ (output.getBounds(), juce::Rectangle<int> (582, 437));

    // Every device pixel under the tube (x 52 to 631, y 45 to 479) is an output pixel unchanged:
    // the output sits at the rounded position, one margin pixel up and to the left.
    const auto canvas = paintScaled (f.t(), 0.9f, { 52.2f, 45.0f });
    int differing = 0;
    for (int y = 45; y < 480; ++y)
        for (int x = 52; x < 632; ++x)
            if (canvas.getPixelAt (x, y) != output.getPixelAt (x - 51, y - 44))
                ++differing;
    EXPECT_EQ (differing, 0);

    // Back at scale 1 the output returns to the tube's own size.
    paintScaled (f.t(), 1.0f, {});
    f.tick();
    EXPECT_EQ (TA::output (f.t()).getBounds(), juce::Rectangle<int> (644, 483));
}

TEST (TubeShownScaled, TheScreenKeepsItsShapeAndTheBezelComesFromTheBackdrop)
{
    TubeFixture f;
    TA::displayScale (f.t()) = 0.9f;
    f.t().setSize (644, 483);
    juce::Image backdrop (juce::Image::ARGB, 644, 483, true);
    backdrop.clear (backdrop.getBounds(), juce::Colour (0xff804020));
    f.t().setBackdrop (backdrop);

    const auto& layout = TA::outputLayout (f.t());
    const auto& maps = TA::screenMaps (f.t());
    const auto at = [&] (int x, int y) { return (size_t) (y * layout.width + x); };
    ASSERT_EQ (layout.width, 582);

    // Corners outside the rounded screen take the backdrop's colour (the margin too).
    for (auto [x, y] : { std::pair { 0, 0 }, { 1, 1 }, { 581, 436 }, { 580, 1 } })
    {
        EXPECT_EQ (maps.sourceIndex[at (x, y)], ScreenMaps::outsideScreen) << x << ", " << y;
        EXPECT_EQ (TA::bezelPixels (f.t())[at (x, y)], 0xff804020u) << x << ", " << y;
    }

    // The middle of the output shows the middle of the picture; the middle row spans the
    // picture from its first to its last column, as it does at scale 1.
    // Scaled, each output pixel blends four picture pixels: the index is the top-left one's.
    const int middle = ScreenMaps::tapIndex (maps.sourceIndex[at (291, 218)]);
    EXPECT_NEAR (middle % 640, 320, 1);
    EXPECT_NEAR (middle / 640, 240, 1);
    const int first = maps.sourceIndex[at (1, 218)];
    EXPECT_EQ (ScreenMaps::tapIndex (first) % 640, 0);
    EXPECT_LT (ScreenMaps::rightWeight (first), ScreenMaps::weightOne / 4); // mostly column 0
    const int last = maps.sourceIndex[at (580, 218)];
    EXPECT_EQ (ScreenMaps::tapIndex (last) % 640, 638);
    EXPECT_GT (ScreenMaps::rightWeight (last), ScreenMaps::weightOne * 3 / 4); // mostly column 639
    EXPECT_EQ (maps.sourceIndex[at (0, 218)], ScreenMaps::glassOnly); // the margin beyond the edge

    // Scanlines alternate on the output's own rows.
    EXPECT_NEAR (maps.gain[at (291, 218)] / maps.gain[at (291, 217)], 0.8f, 0.01f);
}
TEST (TubeShownScaled, ScaledScreenMapsShowTheSamePictureWhereTheTubeIs)
{
    // The maps at scale 1, read at whole tube units, against the maps made for other scales read
    // at each output pixel's centre on the tube: away from the screen's edges, where rounding may
    // tip a pixel either way, both show the same part of the picture and the same bezel.
    TubeFixture reference;
    reference.t().setSize (644, 483);
    const auto& one = TA::screenMaps (reference.t()).sourceIndex;
    const auto unitAt = [&one] (int x, int y)
    {
        return juce::isPositiveAndBelow (x, 644) && juce::isPositiveAndBelow (y, 483) ? one[(size_t) (y * 644 + x)] : -99;
    };

    for (const float scale : { 0.9f, 1.25f, 1.5f })
    {
        TubeFixture f;
        TA::displayScale (f.t()) = scale;
        f.t().setSize (644, 483);
        const auto& layout = TA::outputLayout (f.t());
        ASSERT_FALSE (layout.isLogical()) << scale;
        const auto& maps = TA::screenMaps (f.t());

        int inside = 0, outside = 0;
        for (int y = 0; y < layout.height; y += 3)
            for (int x = 0; x < layout.width; x += 3)
            {
                const int ux = (int) std::floor (layout.unitX (x)), uy = (int) std::floor (layout.unitY (y));
                bool allPicture = true, allBezel = true;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                    {
                        const int t = unitAt (ux + dx, uy + dy);
                        allPicture = allPicture && t >= 0;
                        allBezel = allBezel && t == ScreenMaps::outsideScreen;
                    }

                const int shown = maps.sourceIndex[(size_t) (y * layout.width + x)];
                if (allBezel)
                {
                    ++outside;
                    ASSERT_EQ (shown, ScreenMaps::outsideScreen) << scale << ": " << x << "," << y;
                }
                else if (allPicture)
                {
                    ++inside;
                    const int expected = unitAt (ux, uy);
                    ASSERT_GE (shown, 0) << scale << ": " << x << "," << y;
                    const int first = ScreenMaps::tapIndex (shown); // scaled: the first of four blended pixels
                    ASSERT_NEAR (first % 640, expected % 640, 2) << scale << ": " << x << "," << y;
                    ASSERT_NEAR (first / 640, expected / 640, 2) << scale << ": " << x << "," << y;
                }
            }
        EXPECT_GT (inside, 1000) << scale;
        EXPECT_GT (outside, 10) << scale;
    }
}
} // namespace
