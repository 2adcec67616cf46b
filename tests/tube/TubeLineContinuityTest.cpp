#include "TubeFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

// One-pixel lines of the picture through the display pass at every editor zoom and display
// scale: a line must show in as many output rows (vertical lines) and columns (horizontal lines)
// as it does on the panel's screen at zoom 1 on a plain display.
namespace
{
constexpr int screenWidth = 644;
constexpr int screenHeight = 483;

// A line shows in an output row when it lights some pixel there to at least this share of what
// a white picture gives that pixel.
constexpr float visibleShare = 0.25f;

struct Gaps
{
    int missed = 0, counted = 0;
    float percent() const { return counted > 0 ? 100.0f * (float) missed / (float) counted : 0.0f; }
};

struct Continuity
{
    Gaps vertical, horizontal;
};

/** A tube of the panel's screen size whose output is made for the given physical scale, its
    display pass run on pictures drawn by the test. */
struct ScaledScreen
{
    TubeFixture f;

    explicit ScaledScreen (float physicalScale)
    {
        TA::displayScale (f.t()) = physicalScale;
        f.t().setSize (screenWidth, screenHeight);
        TA::focusAmount (f.t()) = 1.0f; // no colour fringes
    }

    /** The green bytes of the output for a picture drawn by draw onto black. */
    std::vector<int> greenOf (const std::function<void (juce::Graphics&)>& draw)
    {
        auto& picture = TA::picture (f.t());
        picture.clear (picture.getBounds(), juce::Colours::black);
        {
            juce::Graphics g (picture);
            g.setColour (juce::Colours::white);
            draw (g);
        }
        std::fill (TA::bloom (f.t()).begin(), TA::bloom (f.t()).end(), 0.0f); // light of the picture alone
        TA::drawToScreen (f.t(), 1.0f);

        const auto& output = TA::output (f.t());
        const juce::Image::BitmapData data (output, juce::Image::BitmapData::readOnly);
        std::vector<int> green ((size_t) (data.width * data.height));
        for (int y = 0; y < data.height; ++y)
            for (int x = 0; x < data.width; ++x)
                green[(size_t) (y * data.width + x)] = data.getPixelPointer (x, y)[1];
        return green;
    }

    /** Picture column (across) or row (down) of the first tap of output pixel i; -1 off the picture. */
    int firstTap (size_t i, bool across)
    {
        const int t = TA::screenMaps (f.t()).sourceIndex[i];
        if (t < 0)
            return -1;
        const int index = TA::outputLayout (f.t()).isLogical() ? t : ScreenMaps::tapIndex (t);
        return across ? index % 640 : index / 640;
    }

    /** Output lines (rows for vertical lines, columns for horizontal ones) that miss a picture line. */
    Gaps gapsOf (bool verticalLines, const std::vector<int>& lit, const std::vector<int>& white,
                 const std::vector<int>& black, const std::vector<int>& lines)
    {
        const auto& layout = TA::outputLayout (f.t());
        const int width = layout.width, height = layout.height;
        const int outer = verticalLines ? height : width;
        const int inner = verticalLines ? width : height;
        Gaps gaps;

        for (int a = 0; a < outer; ++a)
            for (const int line : lines)
            {
                bool before = false, after = false;
                float best = 0.0f;

                for (int b = 0; b < inner; ++b)
                {
                    const int x = verticalLines ? b : a, y = verticalLines ? a : b;
                    const auto i = (size_t) (y * width + x);
                    const int tap = firstTap (i, verticalLines);
                    if (tap < 0)
                        continue;
                    before |= tap <= line - 3;
                    after |= tap >= line + 2;
                    const int range = white[i] - black[i];
                    if (tap >= line - 2 && tap <= line + 1 && range > 20)
                        best = std::max (best, (float) (lit[i] - black[i]) / (float) range);
                }

                if (before && after) // the line lies inside the picture on this output line
                {
                    ++gaps.counted;
                    gaps.missed += best < visibleShare ? 1 : 0;
                }
            }

        return gaps;
    }

    Continuity measure()
    {
        std::vector<int> columns, rows;
        for (int k = 0; k < 10; ++k)
        {
            columns.push_back (40 + 65 * k);
            rows.push_back (30 + 47 * k);
        }

        const auto black = greenOf ([] (juce::Graphics&) {});
        const auto white = greenOf ([] (juce::Graphics& g) { g.fillAll(); });
        const auto vertical = greenOf ([&] (juce::Graphics& g) { for (int c : columns) g.fillRect (c, 0, 1, 480); });
        const auto horizontal = greenOf ([&] (juce::Graphics& g) { for (int r : rows) g.fillRect (0, r, 640, 1); });
        return { gapsOf (true, vertical, white, black, columns), gapsOf (false, horizontal, white, black, rows) };
    }

    void writeGrid (const juce::String& name)
    {
        greenOf ([] (juce::Graphics& g)
        {
            for (int c = 40; c < 640; c += 65)
                g.fillRect (c, 0, 1, 480);
            for (int r = 30; r < 480; r += 47)
                g.fillRect (0, r, 640, 1);
        });
        testsupport::writePng (TA::output (f.t()), name);
    }
};

TEST (TubeLineContinuity, OnePixelLinesStayAsWholeAtEveryZoomAndDisplayScaleAsAtZoomOne)
{
    const auto reference = ScaledScreen (1.0f).measure();
    ASSERT_GT (reference.vertical.counted, 1000);
    ASSERT_GT (reference.horizontal.counted, 1000);

    std::printf ("rows missing a vertical line / columns missing a horizontal line, %%\n"
                 "zoom   scale 1        scale 1.25     scale 1.5      scale 2\n");

    for (const float zoom : { 0.6f, 0.75f, 0.85f, 0.9f, 1.0f, 1.25f, 1.6f })
    {
        std::printf ("%4.2f", (double) zoom);

        for (const float displayScale : { 1.0f, 1.25f, 1.5f, 2.0f })
        {
            ScaledScreen screen (zoom * displayScale);
            const auto c = screen.measure();
            std::printf ("   %5.1f / %5.1f", (double) c.vertical.percent(), (double) c.horizontal.percent());

            EXPECT_GT (c.vertical.counted, 0);
            EXPECT_LE (c.vertical.percent(), reference.vertical.percent()) << "zoom " << zoom << ", scale " << displayScale;
            EXPECT_LE (c.horizontal.percent(), reference.horizontal.percent()) << "zoom " << zoom << ", scale " << displayScale;

            if (juce::approximatelyEqual (displayScale, 1.0f) || juce::approximatelyEqual (displayScale, 2.0f))
                screen.writeGrid (juce::String::formatted ("line-continuity-zoom%.2f-scale%.0f.png", (double) zoom, (double) displayScale));
        }
        std::printf ("\n");
    }
}
} // namespace
