/*
 * Checks the tube's graticule picture and trace colours through the TA accessors on a TubeFixture.
 * Each test sets a channel (and sometimes a time), calls drawGraticule to render the 640 × 480
 * graticule image, and compares pixels with the channel's background plus layers of its line
 * colour blended at fixed alphas. Grid lines fall every 64 columns and 60 rows, axes cross the
 * middle, ticks straddle the middle row, and overlapping strokes compound by repeated blending.
 * traceColour must stay fixed on channels 0 to 4, move with position and time on channel 5, and
 * clamp channels outside that range.
 */
#include "StageHelpers.h"

#include <gtest/gtest.h>

#include <set>

using namespace stagehelpers;

namespace
{
// The background with the given layers of the line colour blended over it, in drawing order.
juce::uint32 layered (juce::uint32 background, juce::uint32 line, std::initializer_list<juce::uint8> opacities)
{
    // Each alpha is blended onto the running result in turn, so overlapping strokes compound one
    // over another instead of adding up to one summed alpha.
    auto pixel = juce::Colour (background).getPixelARGB();
    for (auto alpha : opacities)
        pixel.blend (juce::Colour (line).withAlpha (alpha).getPixelARGB());
    return juce::Colour (pixel).getARGB();
}

// Collects the x of every pixel across the 640 columns of the row whose colour differs from the
// background; an empty set means the row is untouched.
std::set<int> litColumns (const juce::Image& image, int row, juce::uint32 background)
{
    std::set<int> columns;
    for (int x = 0; x < 640; ++x)
        if (image.getPixelAt (x, row).getARGB() != background)
            columns.insert (x);
    return columns;
}
} // namespace

TEST (TubeGraticule, GridAxesAndTicksInTheChannelColours)
{
    struct Case { int channel; juce::uint32 background; juce::uint32 line; };
    const Case cases[] {
        { 0, 0xff020e06, 0xff40ff7a },
        { 1, 0xff0f0800, 0xffffb00d },
        { 4, 0xff110202, 0xffff3d38 },
        { 5, 0xff050505, 0xffd8d8d8 },   // the rainbow channel's grid is grey
    };

    for (auto& c : cases)
    {
        TubeFixture f;
        TA::channel (f.t()) = c.channel;
        TA::time (f.t()) = 3.7;
        TA::drawGraticule (f.t());
        const auto& image = TA::graticule (f.t());
        SCOPED_TRACE (c.channel);

        EXPECT_EQ (TA::graticuleChannel (f.t()), c.channel);
        EXPECT_EQ (image.getPixelAt (10, 10).getARGB(), c.background);
        // (64, 10) lies on the first vertical grid line only and (10, 60) on the first horizontal
        // one, so each carries one 0x1a layer; (64, 60) is their crossing and carries two.
        EXPECT_EQ (image.getPixelAt (64, 10).getARGB(), layered (c.background, c.line, { 0x1a }));
        EXPECT_EQ (image.getPixelAt (10, 60).getARGB(), layered (c.background, c.line, { 0x1a }));
        EXPECT_EQ (image.getPixelAt (64, 60).getARGB(), layered (c.background, c.line, { 0x1a, 0x1a }));
        // Row 240 and column 320 are both a grid line and an axis, giving a 0x1a layer under a
        // 0x2e one.
        EXPECT_EQ (image.getPixelAt (10, 240).getARGB(), layered (c.background, c.line, { 0x1a, 0x2e }));
        EXPECT_EQ (image.getPixelAt (320, 10).getARGB(), layered (c.background, c.line, { 0x1a, 0x2e }));
        // (12, 237) is on the first tick past column 0 (640 × 1 / 50 = 12.8, rounded down) in the
        // top tick row, away from every grid line, so it gets the tick layer alone.
        EXPECT_EQ (image.getPixelAt (12, 237).getARGB(), layered (c.background, c.line, { 0x2e }));
        // The middle gets both grid lines, both axes and a tick.
        EXPECT_EQ (image.getPixelAt (320, 240).getARGB(), layered (c.background, c.line, { 0x1a, 0x1a, 0x2e, 0x2e, 0x2e }));
    }
}

TEST (TubeGraticule, TenDivisionsAcrossEightDownAndFiveTicksPerDivision)
{
    TubeFixture f;
    TA::drawGraticule (f.t());
    const auto& image = TA::graticule (f.t());
    const juce::uint32 background = 0xff020e06;

    std::set<int> verticals;
    // Nine vertical lines at multiples of 64 make ten divisions; columns 0 and 640 stay unlit in
    // row 10.
    for (int x = 64; x <= 576; x += 64)
        verticals.insert (x);
    EXPECT_EQ (litColumns (image, 10, background), verticals);

    std::set<int> rows;
    // Column 10 crosses no vertical line, so every lit row in it is a horizontal line: seven at
    // multiples of 60, for eight divisions down.
    for (int y = 0; y < 480; ++y)
        if (image.getPixelAt (10, y).getARGB() != background)
            rows.insert (y);
    EXPECT_EQ (rows, (std::set<int> { 60, 120, 180, 240, 300, 360, 420 }));

    // Ticks every 12.8 px rounded down, seven rows high across the horizontal axis.
    auto ticks = verticals;
    // k = 1 to 4 give columns 12, 25, 38, 51; every fifth tick (k = 5 gives 64) lands on a
    // vertical grid line, which the set holds once.
    for (int k = 0; k < 50; ++k)
        ticks.insert ((640 * k) / 50);
    // Rows 237 and 243 are the outermost tick rows, three either side of axis row 240; row 236
    // just outside shows only the grid.
    EXPECT_EQ (litColumns (image, 237, background), ticks);
    EXPECT_EQ (litColumns (image, 243, background), ticks);
    EXPECT_EQ (litColumns (image, 236, background), verticals);
    EXPECT_TRUE (ticks.count (12) && ticks.count (25) && ticks.count (38) && ticks.count (51));
}

TEST (TubeGraticule, RedrawReplacesThePreviousChannelsPicture)
{
    TubeFixture f;
    TA::channel (f.t()) = 1;
    TA::drawGraticule (f.t());
    // Drawing channel 3 over channel 1's picture must give the same pixels as a fresh fixture
    // drawing channel 3 alone, so nothing of the earlier picture may remain.
    TA::channel (f.t()) = 3;
    TA::drawGraticule (f.t());

    TubeFixture g;
    TA::channel (g.t()) = 3;
    TA::drawGraticule (g.t());

    for (auto [x, y] : { std::pair { 10, 10 }, { 64, 60 }, { 320, 240 }, { 12, 237 } })
        EXPECT_EQ (TA::graticule (f.t()).getPixelAt (x, y), TA::graticule (g.t()).getPixelAt (x, y)) << x << "," << y;
}

TEST (TubeGraticule, TraceColourIsFixedPerChannelAndMovesOnTheRainbow)
{
    TubeFixture f;
    for (int channel = 0; channel < 5; ++channel)
    {
        TA::channel (f.t()) = channel;
        // The colour at position 0.5 is the reference that every other position and time must
        // match on channels 0 to 4.
        const auto colour = TA::traceColour (f.t(), 0.5f);
        for (float position : { 0.0f, 0.1f, 0.9f, 1.0f })
        {
            TA::time (f.t()) = position * 7.0;
            EXPECT_EQ (TA::traceColour (f.t(), position), colour) << channel;
        }
    }

    // Channel 5 must differ along the trace at one time and over time at one position.
    TA::channel (f.t()) = 5;
    TA::time (f.t()) = 1.0;
    EXPECT_NE (TA::traceColour (f.t(), 0.1f), TA::traceColour (f.t(), 0.9f));
    const auto now = TA::traceColour (f.t(), 0.5f);
    TA::time (f.t()) = 2.0;
    EXPECT_NE (TA::traceColour (f.t(), 0.5f), now);

    // Out-of-range channels are shown as the nearest one.
    TA::channel (f.t()) = 9;
    // With time back at 1.0 and position 0.5, channel 9 must give exactly channel 5's colour
    // computed above.
    TA::time (f.t()) = 1.0;
    EXPECT_EQ (TA::traceColour (f.t(), 0.5f), now);
    // -2 clamps to channel 0, whose trace colour equals its graticule line colour from the first
    // test.
    TA::channel (f.t()) = -2;
    EXPECT_EQ (TA::traceColour (f.t(), 0.3f).getARGB(), 0xff40ff7au);
}
