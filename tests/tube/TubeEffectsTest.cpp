/*
 * Tests the tube's picture effects: snow, roll, tearing, collapse and noise streaks. Each runs on
 * a 640x480 picture whose pixels encode their own coordinates, so a moved or altered pixel shows
 * where it came from. Each test builds an EffectsFixture, which seeds the tube's generator with
 * 1234 and fills the picture, then applies one effect through TubeTestAccess and inspects the
 * result. Several tests replay the tube's random draws with a juce::Random of the same seed, in
 * the order the effect is expected to use them, to rebuild the expected picture. Changing the
 * order or number of draws inside an effect breaks those tests.
 */
#include "TubeFixture.h"

#include "tube/CopyPicture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace
{
/** A picture where every pixel's colour says where it came from: blue = x & 255,
    green = x >> 8 plus 4 per row band, red = y & 255. */
juce::Colour codedColour (int x, int y)
{
    // Every coordinate in 640x480 gets a distinct colour, because x >> 8 is 0..2 and y >> 8 is
    // 0..1, so green fixes both high parts. For example (300, 260) gives red 4, green 1 + 4 = 5,
    // blue 44, and the colour is opaque.
    return juce::Colour ((juce::uint8) (y & 255), (juce::uint8) ((x >> 8) + 4 * (y >> 8)), (juce::uint8) (x & 255));
}

void fillCoded (juce::Image& image)
{
    // Writes every pixel of a 640x480 area, so the image must be at least that size.
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            data.setPixelColour (x, y, codedColour (x, y));
}

/** The snow byte of a noise block, read raw: the noise image's alpha stays 0. */
int noiseAt (Tube& tube, int blockX, int blockY)
{
    const juce::Image::BitmapData data (TA::noiseImage (tube), juce::Image::BitmapData::readOnly);
    // Callers pass pixel coordinates divided by 4, so each noise pixel stands for a 4x4 block of
    // the picture.
    return data.getPixelPointer (blockX, blockY)[0];
}

juce::Colour at (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

bool rowEquals (const juce::Image& image, int row, int sourceRow)
{
    // Row `row` must show source row `sourceRow` in every column, which lets rolled rows be
    // checked against where they came from.
    for (int x = 0; x < 640; ++x)
        if (at (image, x, row) != codedColour (x, sourceRow))
            return false;
    return true;
}

bool rowIsBlack (const juce::Image& image, int row)
{
    for (int x = 0; x < 640; ++x)
        if (at (image, x, row) != juce::Colour (0xff000000))
            return false;
    return true;
}

struct EffectsFixture : TubeFixture
{
    EffectsFixture()
    {
        // The replay tests below depend on this seed, and on the fixture's picture being filled
        // after seeding.
        TA::random (t()).setSeed (1234);
        fillCoded (TA::picture (t()));
    }

    juce::Image& picture() { return TA::picture (t()); }
};

TEST (TubeEffects, CopyPictureCopiesEveryRow)
{
    EffectsFixture f;
    juce::Image copy (juce::Image::ARGB, 640, 480, true, juce::SoftwareImageType());
    copyPicture (f.picture(), copy);
    // First, second, middle and last rows.
    for (int y : { 0, 1, 239, 479 })
        EXPECT_TRUE (rowEquals (copy, y, y)) << y;
}

TEST (TubeEffects, FullSnowLeavesNoTraceOfThePicture)
{
    EffectsFixture f;
    // At full amount no picture value may survive: each channel equals the block's noise byte, and
    // the pixel is opaque.
    TA::addNoise (f.t(), 1.0f);

    bool variedBlocks = false;
    // Steps of 7 and 5 sample many different blocks without visiting every pixel.
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 5)
        {
            const auto n = (juce::uint8) noiseAt (f.t(), x / 4, y / 4);
            const auto p = at (f.picture(), x, y);
            ASSERT_EQ (p.getRed(), n);
            ASSERT_EQ (p.getGreen(), n);
            ASSERT_EQ (p.getBlue(), n);
            ASSERT_EQ (p.getAlpha(), 255);
            // Guards against constant noise, which would pass the per-pixel checks trivially.
            variedBlocks = variedBlocks || n != noiseAt (f.t(), 0, 0);
        }
    EXPECT_TRUE (variedBlocks);
}

TEST (TubeEffects, NoSnowLeavesThePictureButDrawsAllItsValues)
{
    EffectsFixture f;
    // The picture must come through unchanged, but the tube must still consume its random draws.
    TA::addNoise (f.t(), 0.0f);
    for (int y : { 0, 123, 479 })
        EXPECT_TRUE (rowEquals (f.picture(), y, y));

    // One draw per 4x4 block is 160 x 120 = 19200 draws. The fresh generator skips that many, so
    // its next value matches only if addNoise consumed exactly one int per block.
    juce::Random reference (1234);
    for (int i = 0; i < 160 * 120; ++i)
        reference.nextInt();
    EXPECT_EQ (TA::random (f.t()).nextInt(), reference.nextInt());
}

TEST (TubeEffects, HalfSnowMixesPictureAndNoise)
{
    EffectsFixture f;
    f.picture().clear ({ 0, 0, 640, 480 }, juce::Colour (0xffc8c8c8));
    TA::addNoise (f.t(), 0.5f);
    const int n = noiseAt (f.t(), 10, 10);
    // Amount 0.5 gives 128 parts noise and 128 parts grey 200. Pixel (41, 42) lies in block (10,
    // 10). For n = 100 this is (12800 + 25600) >> 8 = 150.
    EXPECT_EQ (at (f.picture(), 41, 42).getGreen(), (128 * n + 128 * 200) >> 8);
}

TEST (TubeEffects, PartialSnowMixesEveryPixelByTheFormulaAndKeepsAlpha)
{
    EffectsFixture f;
    juce::Random random (5);
    {
        // Random bytes in all four positions, so a kept fourth byte cannot pass by chance.
        juce::Image::BitmapData data (f.picture(), juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                for (int byte = 0; byte < 4; ++byte)
                    data.getPixelPointer (x, y)[byte] = (juce::uint8) random.nextInt (256);
    }
    // Taken before the noise as the reference for every pixel.
    const auto before = f.picture().createCopy();
    TA::addNoise (f.t(), 0.37f);

    // c = (int) 94.72 = 94 and k = 162. The weights sum to 256, so the >> 8 divides the mix back
    // into byte range.
    const int c = (int) (0.37f * 256.0f), k = 256 - c;
    const juce::Image::BitmapData was (before, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData now (f.picture(), juce::Image::BitmapData::readOnly);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
        {
            const int n = noiseAt (f.t(), x / 4, y / 4);
            for (int byte = 0; byte < 3; ++byte)
                ASSERT_EQ (now.getPixelPointer (x, y)[byte], (c * n + k * was.getPixelPointer (x, y)[byte]) >> 8) << x << "," << y;
            // Byte 3, which this test treats as alpha, is left exactly as it was.
            ASSERT_EQ (now.getPixelPointer (x, y)[3], was.getPixelPointer (x, y)[3]);
        }
}

struct RollCase
{
    // How far the picture moves down, in rows.
    int offset;
    // Height in rows of the black sync bar.
    int bar;
    // Whether the two rows just below the bar come out brightened.
    bool edgeLine;
};

class TubeRoll : public ::testing::TestWithParam<RollCase> {};

TEST_P (TubeRoll, MovesThePictureDownWithWrapAroundAndASyncBar)
{
    const auto c = GetParam();
    EffectsFixture f;
    TA::rollPicture (f.t(), c.offset, c.bar, c.edgeLine);

    // The bar ends one row below the offset. With offset 240 and bar 16, rows 226..241 are black.
    // With offset 0 the bar starts at -10, so only rows 0 and 1 fall on the picture. Any other row
    // y shows source row (y - offset + 480) % 480; for offset 240, row 0 shows row 240.
    const int barTop = c.offset - c.bar + 2;
    for (int y = 0; y < 480; ++y)
    {
        if (y >= barTop && y < barTop + c.bar)
            EXPECT_TRUE (rowIsBlack (f.picture(), y)) << y;
        else if (c.edgeLine && (y == c.offset + 2 || y == c.offset + 3))
            EXPECT_GT (at (f.picture(), 5, y).getRed(), codedColour (5, (y - c.offset + 480) % 480).getRed()) << y;
        else
            EXPECT_TRUE (rowEquals (f.picture(), y, (y - c.offset + 480) % 480)) << y;
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, TubeRoll,
                          ::testing::Values (RollCase { 0, 12, false },   // only rows 0 and 1 black
                                             RollCase { 240, 16, true },  // halves swapped
                                             RollCase { 72, 12, false },
                                             RollCase { 420, 16, true }));

// With no amount, shift and dark-bar count are both zero. Only dropout lines can change a row, at
// the lowest chance and opacity.
TEST (TubeEffects, TearingWithoutAmountShiftsNothingAndDrawsNoDarkBars)
{
    EffectsFixture f;
    TA::tearPicture (f.t(), 0.0f);

    // Rows are either untouched or brightened by a dropout line at opacity 0.25.
    int brightened = 0;
    for (int y = 0; y < 480; ++y)
    {
        if (rowEquals (f.picture(), y, y))
            continue;
        ++brightened;
        const auto original = codedColour (300, y);
        const auto seen = at (f.picture(), 300, y);
        // Blend toward white at 0.25: a red of 100 becomes 100 + 155 x 0.25 = 138.75, with 1.5 of
        // rounding slack.
        EXPECT_NEAR (seen.getRed(), original.getRed() + (255 - original.getRed()) * 0.25, 1.5) << y;
    }
    // Bands are at least 6 rows high, so there are at most 80 of them. Dropout lines are rare at
    // amount 0, which keeps brightened rows well under 60.
    EXPECT_LT (brightened, 60);
}

TEST (TubeEffects, FullTearingShiftsBandsByAtMost224Pixels)
{
    int shiftedRows = 0;
    for (juce::int64 seed = 1; seed <= 5; ++seed)
    {
        EffectsFixture f;
        TA::random (f.t()).setSeed (seed);
        TA::tearPicture (f.t(), 1.0f);

        for (int y = 0; y < 480; ++y)
        {
            // Find where source column 320 of this row went; any exact match tells the shift.
            for (int x = 0; x < 640; ++x)
                if (at (f.picture(), x, y) == codedColour (320, y))
                {
                    // The largest shift is 640 x 0.35 = 224 pixels, so column 320 always lands
                    // between 96 and 544. Rows brightened or darkened by a line have no exact
                    // match and are skipped by the search.
                    EXPECT_LE (std::abs (x - 320), 224) << y;
                    shiftedRows += (x != 320) ? 1 : 0;
                    break;
                }
        }
    }
    // Five seeds give 2400 rows, of which more than 1000 must have moved.
    EXPECT_GT (shiftedRows, 1000);
}

TEST (TubeEffects, CollapseAtFullScaleRedrawsThePictureUnchanged)
{
    EffectsFixture f;
    // At these arguments the collapse must be a no-op on the picture.
    TA::collapsePicture (f.t(), 1.0f, 1.0f, 0.0f);
    for (int y : { 0, 100, 240, 479 })
        EXPECT_TRUE (rowEquals (f.picture(), y, y)) << y;
}

TEST (TubeEffects, CollapseToALineKeepsOnlyTheMiddleRowsLit)
{
    EffectsFixture f;
    f.picture().clear ({ 0, 0, 640, 480 }, juce::Colours::white);
    // Judging by the expectations, the second argument squeezes vertically: 0.003 x 480 is under 2
    // rows, and the check allows 7 rows either side of the centre.
    TA::collapsePicture (f.t(), 1.0f, 0.003f, 0.5f);

    for (int y = 0; y < 480; ++y)
    {
        const bool nearCentre = std::abs (y - 240) <= 7;
        if (! nearCentre)
            ASSERT_TRUE (rowIsBlack (f.picture(), y)) << y;
    }
    EXPECT_GT (at (f.picture(), 320, 240).getGreen(), 100);
    EXPECT_GT (at (f.picture(), 20, 240).getGreen(), 60); // the line spans the width
}

TEST (TubeEffects, CollapseToADotLeavesOnlyTheCentre)
{
    EffectsFixture f;
    f.picture().clear ({ 0, 0, 640, 480 }, juce::Colours::white);
    // Both of the first two arguments small: light may remain only within 7 pixels of (320, 240)
    // in each direction.
    TA::collapsePicture (f.t(), 0.002f, 0.003f, 0.4f);

    int lit = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (at (f.picture(), x, y).getGreen() > 8)
            {
                ++lit;
                ASSERT_LE (std::abs (x - 320), 7);
                ASSERT_LE (std::abs (y - 240), 7);
            }
    EXPECT_GT (lit, 0);
}

/** How a float rectangle covers the pixel (x, y): 0 not at all, 1 wholly, -1 in part. */
int coverage (juce::Rectangle<float> r, int x, int y)
{
    // Treats the pixel as the unit square at (x, y).
    const auto pixel = juce::Rectangle<float> ((float) x, (float) y, 1.0f, 1.0f);
    if (! r.intersects (pixel))
        return 0;
    // Any overlap that is not full containment leaves the drawn value to antialiasing, so it is
    // reported as -1.
    return r.contains (pixel) ? 1 : -1;
}

/** A white or black rectangle filled at an opacity, as the test expects it drawn. */
struct Fill
{
    juce::Rectangle<float> area;
    float opacity;
    // The value each colour channel is pulled toward.
    float level; // 255 for white, 0 for black
};

/** Every pixel of the sampled grid whose expected value is certain (no fill covers it in part)
    equals base blended with the fills in their order, within rounding. */
void expectFills (const juce::Image& picture, const std::vector<Fill>& fills,
                  const std::function<juce::Colour (int, int)>& base, const juce::String& what)
{
    // Samples every 7th column from 1 on every row: 92 x 480 = 44160 points, of which more than
    // 30000 must be certain.
    int checked = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 1; x < 640; x += 7)
        {
            const auto c = base (x, y);
            float r = c.getRed(), g = c.getGreen(), b = c.getBlue();
            bool certain = true;
            // Fills are applied in list order, matching the order the effect draws them, so
            // overlapping fills compound.
            for (const auto& fill : fills)
            {
                const auto k = coverage (fill.area, x, y);
                certain = certain && k >= 0;
                if (k == 1)
                {
                    // Linear blend toward the fill's level. Black under two white fills at 0.5
                    // goes 0, then 127.5, then 191.25.
                    r += (fill.level - r) * fill.opacity;
                    g += (fill.level - g) * fill.opacity;
                    b += (fill.level - b) * fill.opacity;
                }
            }
            if (! certain)
                continue;
            ++checked;
            const auto seen = at (picture, x, y);
            ASSERT_NEAR (seen.getRed(), r, 2.0f) << what << " at " << x << "," << y;
            ASSERT_NEAR (seen.getGreen(), g, 2.0f) << what << " at " << x << "," << y;
            ASSERT_NEAR (seen.getBlue(), b, 2.0f) << what << " at " << x << "," << y;
        }
    EXPECT_GT (checked, 30000) << what;
}

TEST (TubeEffects, StreaksAreThreeToSevenWhiteBarsDrawnInTheirOrder)
{
    EffectsFixture f;
    std::set<size_t> counts;
    // Draws the per-run seeds from one generator rather than using consecutive integers.
    juce::Random seeds (42); // neighbouring seeds start alike: spread them
    for (int run = 0; run < 40; ++run)
    {
        const auto seed = seeds.nextInt64();
        f.picture().clear ({ 0, 0, 640, 480 }, juce::Colour (0xff000000));
        TA::random (f.t()).setSeed (seed);
        {
            juce::Graphics g (f.picture());
            TA::drawNoiseStreaks (f.t(), g);
        }

        // The same draws, read the way the streaks are made: a count, then six per streak.
        juce::Random random (seed);
        // The count is 3 + nextInt (5), so 3 to 7 streaks, followed by six floats per streak in a
        // fixed order.
        std::vector<Fill> streaks ((size_t) (3 + random.nextInt (5)));
        for (auto& streak : streaks)
        {
            float d[6];
            for (auto& v : d)
                v = random.nextFloat();
            // d[1] below 0.3 makes a tall streak, 6 to 24 pixels high; otherwise it is 1 to 4
            // pixels high. d[3] sets the opacity to 0.35..0.95, d[4] the width to 0.6..1.4 of 640,
            // and d[5] the left edge to -128..128.
            const float height = d[1] < 0.3f ? 6.0f + 18.0f * d[2] : 1.0f + 3.0f * d[2];
            streak = { { 640.0f * 0.4f * d[5] - 128.0f, 480.0f * d[0], (0.6f + 0.8f * d[4]) * 640.0f, height },
                       0.35f + 0.6f * d[3], 255.0f };
        }
        counts.insert (streaks.size());
        expectFills (f.picture(), streaks, [] (int, int) { return juce::Colour (0xff000000); }, "seed " + juce::String (seed));
    }
    // Across the 40 runs both the smallest and the largest count must occur, proving the full
    // range is reachable.
    EXPECT_EQ (*counts.begin(), 3u);
    EXPECT_EQ (*counts.rbegin(), 7u);
}

TEST (TubeEffects, TearingShiftsBandsAndDrawsDropoutLinesThenDarkBars)
{
    for (const float amount : { 0.0f, 0.5f, 1.0f })
        for (juce::int64 seed = 1; seed <= 6; ++seed)
        {
            EffectsFixture f;
            TA::random (f.t()).setSeed (seed);
            TA::tearPicture (f.t(), amount);

            // The same draws, read the way the tear is made: per band a height, a shift and a
            // chance of a dropout line; then int (amount x 6) dark bars.
            juce::Random random (seed);
            std::vector<std::pair<juce::Range<int>, int>> bands;
            std::vector<Fill> fills;
            // Bands are stacked until they pass row 480, so the last band may run off the bottom.
            for (int row = 0; row < 480;)
            {
                const int height = 6 + random.nextInt (40);
                // A uniform shift between -224 x amount and 224 x amount. For amount 0.5 and a
                // draw of 0.75 this is 0.5 x 0.5 x 224 = 56 pixels right.
                const int shift = (int) ((2.0f * random.nextFloat() - 1.0f) * amount * 640.0f * 0.35f);
                bands.push_back ({ { row, row + height }, shift });
                // The chance of a dropout line is 0.05, 0.225 or 0.4 for the three amounts. A line
                // uses one extra draw for its height, so the draw sequence depends on earlier
                // outcomes.
                if (random.nextFloat() < 0.05f + 0.35f * amount)
                {
                    const float opacity = 0.25f + 0.5f * amount;
                    fills.push_back ({ { 0.0f, (float) row, 640.0f, 1.0f + 2.0f * random.nextFloat() }, opacity, 255.0f });
                }
                row += height;
            }
            // int (amount x 6) gives 0, 3 or 6 dark bars. They come after every band, are 2 to 8
            // rows high, and are black at 0.6 opacity.
            for (int i = 0; i < (int) (amount * 6.0f); ++i)
            {
                const float a = random.nextFloat(), b = random.nextFloat();
                fills.push_back ({ { 0.0f, 480.0f * b, 640.0f, 2.0f + 6.0f * a }, 153.0f / 255.0f, 0.0f });
            }

            // A pixel shows source column x - shift of its own row. Columns shifted in from
            // outside the picture are black.
            const auto shifted = [&bands] (int x, int y)
            {
                for (const auto& [rows, shift] : bands)
                    if (rows.contains (y))
                        return juce::isPositiveAndBelow (x - shift, 640) ? codedColour (x - shift, y) : juce::Colour (0xff000000);
                return juce::Colour (0xff000000);
            };
            expectFills (f.picture(), fills, shifted, "amount " + juce::String (amount) + ", seed " + juce::String (seed));
        }
}
} // namespace
