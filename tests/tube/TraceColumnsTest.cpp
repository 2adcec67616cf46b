#include "tube/TraceColumns.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Block
{
    std::vector<float> left, right;

    // Mono values m: left = m + 0.25, right = m - 0.25, so only their mean matters.
    template <typename Fn>
    static Block ofMono (int count, Fn&& mono)
    {
        Block b;
        for (int i = 0; i < count; ++i)
        {
            b.left.push_back (mono (i) + 0.25f);
            b.right.push_back (mono (i) - 0.25f);
        }
        return b;
    }

    int size() const { return (int) left.size(); }
};
} // namespace

TEST (TraceColumns, MonoSampleInterpolatesAndExtrapolatesAlongTheLastPair)
{
    const auto b = Block::ofMono (4, [] (int i) { return (float) (i * i); });   // 0 1 4 9
    struct Case { double position; float value; };
    const Case cases[] {
        { 0.0, 0.0f }, { 0.5, 0.5f }, { 1.25, 1.75f }, { 2.0, 4.0f },
        { 3.0, 9.0f },     // the last sample, reached from the last pair
        { 3.5, 11.5f },    // beyond it: the line through 4 and 9 goes on
        { -0.5, -0.5f },   // before the first: the line through 0 and 1
    };

    for (auto& c : cases)
        EXPECT_FLOAT_EQ (monoSampleAt (b.left.data(), b.right.data(), b.size(), c.position), c.value) << c.position;
}

TEST (TraceColumns, FlatSignalGivesStrokesOfOnePointTwoPixelsCentredOnTheLevel)
{
    const auto b = Block::ofMono (2000, [] (int) { return 0.5f; });
    TraceColumns columns;
    measureTraceColumns (b.left.data(), b.right.data(), b.size(), 40, 960, 240.0f, columns);

    for (auto& c : columns)
    {
        EXPECT_FLOAT_EQ (c.height, 1.2f);
        EXPECT_FLOAT_EQ (c.top, 120.0f - 0.6f);
    }
}

TEST (TraceColumns, ColumnsSpanTheirSamplesAndJoinThePreviousLevel)
{
    // 1280 samples, two per column; one spike of mono 1 at sample 401 (column 200).
    auto b = Block::ofMono (1280, [] (int i) { return i == 401 ? 1.0f : 0.0f; });
    TraceColumns columns;
    measureTraceColumns (b.left.data(), b.right.data(), b.size(), 0, 1280, 100.0f, columns);

    // Column 200 spans from the level 240 up to the spike at 140.
    EXPECT_FLOAT_EQ (columns[200].top, 140.0f);
    EXPECT_FLOAT_EQ (columns[200].height, 100.0f);
    // Column 201 starts from the middle of column 200 (190) and goes back down to 240.
    EXPECT_FLOAT_EQ (columns[201].top, 190.0f);
    EXPECT_FLOAT_EQ (columns[201].height, 50.0f);
    // Then the trace is flat again.
    EXPECT_FLOAT_EQ (columns[202].top, 240.0f - 0.6f);
    EXPECT_FLOAT_EQ (columns[199].height, 1.2f);
}

TEST (TraceColumns, ShortWindowsInterpolateEveryColumn)
{
    // 88 samples across 640 columns (0.2 ms at 44.1 kHz): a ramp from 0 to 87 / 100.
    auto b = Block::ofMono (200, [] (int i) { return (float) i / 100.0f; });
    TraceColumns columns;
    measureTraceColumns (b.left.data(), b.right.data(), b.size(), 50, 88, 100.0f, columns);

    const double perColumn = 88.0 / 640.0;
    for (int x : { 0, 1, 319, 639 })
    {
        const float here = 240.0f - monoSampleAt (b.left.data(), b.right.data(), b.size(), 50 + (x + 1) * perColumn) * 100.0f;
        const float before = 240.0f - monoSampleAt (b.left.data(), b.right.data(), b.size(), 50 + x * perColumn) * 100.0f;
        // Each stroke runs from the previous column's level up to this one's, at least 1.2 px.
        const float bottom = before, top = here;
        const float height = std::max (1.2f, bottom - top);
        EXPECT_NEAR (columns[(size_t) x].height, height, 1e-3f) << x;
        EXPECT_NEAR (columns[(size_t) x].top, (top + bottom) / 2.0f - height / 2.0f, 1e-3f) << x;
    }
}

TEST (TraceColumns, SamplesBeforeTheFirstRealOneGiveNoTraceAndNoJoin)
{
    // Silence up to sample 400, then the level 0.5 (row 190 at scale 100).
    const auto b = Block::ofMono (1280, [] (int i) { return i < 400 ? 0.0f : 0.5f; });
    struct Case { int start, length, firstLit; };
    const Case cases[] {
        { 0, 1280, 200 },  // two samples a column: column 200 begins at sample 400
        { 299, 960, 67 },  // 1.5 a column: column 67 spans samples 399 and 400, of which one is real
        { 380, 88, 145 },  // interpolated: the first column between two real samples
    };

    for (auto& c : cases)
    {
        TraceColumns columns;
        measureTraceColumns (b.left.data(), b.right.data(), b.size(), c.start, c.length, 100.0f, columns, 400);
        for (int x = 0; x < c.firstLit; ++x)
            ASSERT_EQ (columns[(size_t) x].height, 0.0f) << c.start << ": column " << x;
        // The first real column starts at its own level, not from the silence's row 240.
        EXPECT_FLOAT_EQ (columns[(size_t) c.firstLit].top, 190.0f - 0.6f) << c.start;
        EXPECT_FLOAT_EQ (columns[(size_t) c.firstLit].height, 1.2f) << c.start;
    }
}

TEST (TraceColumns, BeamShapeNarrowsAndDimsWithFocus)
{
    struct Case { float focus; BeamShape shape; };
    const Case cases[] { { 0.0f, { 5.0f, 0.16f, 2.4f, 0.45f } }, { 1.0f, { 2.6f, 0.04f, 1.6f, 0.30f } }, { 0.5f, { 3.8f, 0.10f, 2.0f, 0.375f } } };

    for (auto& c : cases)
    {
        const auto s = BeamShape::forFocus (c.focus);
        EXPECT_FLOAT_EQ (s.haloWidth, c.shape.haloWidth);
        EXPECT_FLOAT_EQ (s.haloOpacity, c.shape.haloOpacity);
        EXPECT_FLOAT_EQ (s.bodyWidth, c.shape.bodyWidth);
        EXPECT_FLOAT_EQ (s.bodyOpacity, c.shape.bodyOpacity);
    }
}

TEST (TraceColumns, BeamColumnPaintsHaloBodyAndWhitenedCoreLikeTheGraphicsContext)
{
    juce::Image direct (juce::Image::ARGB, 40, 40, true, juce::SoftwareImageType());
    direct.clear (direct.getBounds(), juce::Colours::black);
    auto viaGraphics = direct.createCopy();

    const TraceColumn stroke { 10.3f, 7.7f };
    const auto colour = juce::Colour (0xff40ff7a);
    const auto shape = BeamShape::forFocus (0.43f);
    {
        juce::Image::BitmapData data (direct, juce::Image::BitmapData::readWrite);
        paintBeamColumn (data, 20, stroke, colour, shape);
    }
    {
        juce::Graphics g (viaGraphics);
        g.setColour (colour.withAlpha (shape.haloOpacity));
        g.fillRect (juce::Rectangle<float> (20.5f - shape.haloWidth / 2, stroke.top - shape.haloWidth / 2, shape.haloWidth, stroke.height + shape.haloWidth));
        g.setColour (colour.withAlpha (shape.bodyOpacity));
        g.fillRect (juce::Rectangle<float> (20.5f - shape.bodyWidth / 2, stroke.top - 0.3f * shape.bodyWidth, shape.bodyWidth, stroke.height + 0.6f * shape.bodyWidth));
        g.setColour (colour.interpolatedWith (juce::Colours::white, 0.3f).withAlpha ((juce::uint8) 242));
        g.fillRect (juce::Rectangle<float> (20.0f, stroke.top, 1.0f, stroke.height));
    }

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (direct.getPixelAt (x, y).getARGB(), viaGraphics.getPixelAt (x, y).getARGB()) << x << "," << y;

    // The core is the brightest part: whitened trace colour at 95 %.
    const auto core = direct.getPixelAt (20, 14);
    EXPECT_GT (core.getRed(), 0x40 + 40);
    EXPECT_GT (core.getBlue(), 0x7a + 20);
}

TEST (TraceColumns, WholeTracesPaintLikeTheGraphicsContext)
{
    // Every column of a jumpy trace that also runs off the top and the bottom, at several
    // focus settings and colours, over a picture that already holds light.
    juce::Random random (2024);
    for (const float focus : { 0.0f, 0.43f, 0.57f, 1.0f })
    {
        juce::Image direct (juce::Image::ARGB, 640, 480, true, juce::SoftwareImageType());
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                direct.setPixelAt (x, y, juce::Colour ((juce::uint8) (x % 97), (juce::uint8) (y % 89), (juce::uint8) ((x + y) % 61), (juce::uint8) 255));
        auto viaGraphics = direct.createCopy();

        const auto shape = BeamShape::forFocus (focus);
        float level = 240.0f;
        {
            juce::Image::BitmapData data (direct, juce::Image::BitmapData::readWrite);
            juce::Graphics g (viaGraphics);

            for (int x = 0; x < 640; ++x)
            {
                const float next = juce::jlimit (-40.0f, 520.0f, level + (random.nextFloat() - 0.5f) * (x % 50 < 25 ? 6.0f : 300.0f));
                const TraceColumn stroke { std::min (level, next), std::max (1.2f, std::abs (next - level)) };
                level = next;
                const auto colour = juce::Colour::fromHSV (random.nextFloat(), 0.8f, 1.0f, 1.0f);

                paintBeamColumn (data, x, stroke, colour, shape);

                g.setColour (colour.withAlpha (shape.haloOpacity));
                g.fillRect (juce::Rectangle<float> (x + 0.5f - shape.haloWidth / 2, stroke.top - shape.haloWidth / 2, shape.haloWidth, stroke.height + shape.haloWidth));
                g.setColour (colour.withAlpha (shape.bodyOpacity));
                g.fillRect (juce::Rectangle<float> (x + 0.5f - shape.bodyWidth / 2, stroke.top - 0.3f * shape.bodyWidth, shape.bodyWidth, stroke.height + 0.6f * shape.bodyWidth));
                g.setColour (colour.interpolatedWith (juce::Colours::white, 0.3f).withAlpha (0.95f));
                g.fillRect (juce::Rectangle<float> ((float) x, stroke.top, 1.0f, stroke.height));
            }
        }

        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                ASSERT_EQ (direct.getPixelAt (x, y).getARGB(), viaGraphics.getPixelAt (x, y).getARGB()) << "focus " << focus << " at " << x << "," << y;
    }
}
