#include "TubeFixture.h"

#include "tube/CopyPicture.h"

#include <gtest/gtest.h>

namespace
{
/** A picture where every pixel's colour says where it came from: blue = x & 255,
    green = x >> 8 plus 4 per row band, red = y & 255. */
juce::Colour codedColour (int x, int y)
{
    return juce::Colour ((juce::uint8) (y & 255), (juce::uint8) ((x >> 8) + 4 * (y >> 8)), (juce::uint8) (x & 255));
}

void fillCoded (juce::Image& image)
{
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            data.setPixelColour (x, y, codedColour (x, y));
}

/** The snow byte of a noise block, read raw: the noise image's alpha stays 0. */
int noiseAt (Tube& tube, int blockX, int blockY)
{
    const juce::Image::BitmapData data (TA::noiseImage (tube), juce::Image::BitmapData::readOnly);
    return data.getPixelPointer (blockX, blockY)[0];
}

juce::Colour at (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

bool rowEquals (const juce::Image& image, int row, int sourceRow)
{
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
    for (int y : { 0, 1, 239, 479 })
        EXPECT_TRUE (rowEquals (copy, y, y)) << y;
}

TEST (TubeEffects, FullSnowLeavesNoTraceOfThePicture)
{
    EffectsFixture f;
    TA::addNoise (f.t(), 1.0f);

    bool variedBlocks = false;
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 5)
        {
            const auto n = (juce::uint8) noiseAt (f.t(), x / 4, y / 4);
            const auto p = at (f.picture(), x, y);
            ASSERT_EQ (p.getRed(), n);
            ASSERT_EQ (p.getGreen(), n);
            ASSERT_EQ (p.getBlue(), n);
            ASSERT_EQ (p.getAlpha(), 255);
            variedBlocks = variedBlocks || n != noiseAt (f.t(), 0, 0);
        }
    EXPECT_TRUE (variedBlocks);
}

TEST (TubeEffects, NoSnowLeavesThePictureButDrawsAllItsValues)
{
    EffectsFixture f;
    TA::addNoise (f.t(), 0.0f);
    for (int y : { 0, 123, 479 })
        EXPECT_TRUE (rowEquals (f.picture(), y, y));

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
    EXPECT_EQ (at (f.picture(), 41, 42).getGreen(), (128 * n + 128 * 200) >> 8);
}

TEST (TubeEffects, PartialSnowMixesEveryPixelByTheFormulaAndKeepsAlpha)
{
    EffectsFixture f;
    juce::Random random (5);
    {
        juce::Image::BitmapData data (f.picture(), juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                for (int byte = 0; byte < 4; ++byte)
                    data.getPixelPointer (x, y)[byte] = (juce::uint8) random.nextInt (256);
    }
    const auto before = f.picture().createCopy();
    TA::addNoise (f.t(), 0.37f);

    const int c = (int) (0.37f * 256.0f), k = 256 - c;
    const juce::Image::BitmapData was (before, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData now (f.picture(), juce::Image::BitmapData::readOnly);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
        {
            const int n = noiseAt (f.t(), x / 4, y / 4);
            for (int byte = 0; byte < 3; ++byte)
                ASSERT_EQ (now.getPixelPointer (x, y)[byte], (c * n + k * was.getPixelPointer (x, y)[byte]) >> 8) << x << "," << y;
            ASSERT_EQ (now.getPixelPointer (x, y)[3], was.getPixelPointer (x, y)[3]);
        }
}

struct RollCase
{
    int offset;
    int bar;
    bool edgeLine;
};

class TubeRoll : public ::testing::TestWithParam<RollCase> {};

TEST_P (TubeRoll, MovesThePictureDownWithWrapAroundAndASyncBar)
{
    const auto c = GetParam();
    EffectsFixture f;
    TA::rollPicture (f.t(), c.offset, c.bar, c.edgeLine);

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
        EXPECT_NEAR (seen.getRed(), original.getRed() + (255 - original.getRed()) * 0.25, 1.5) << y;
    }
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
                    EXPECT_LE (std::abs (x - 320), 224) << y;
                    shiftedRows += (x != 320) ? 1 : 0;
                    break;
                }
        }
    }
    EXPECT_GT (shiftedRows, 1000);
}

TEST (TubeEffects, CollapseAtFullScaleRedrawsThePictureUnchanged)
{
    EffectsFixture f;
    TA::collapsePicture (f.t(), 1.0f, 1.0f, 0.0f);
    for (int y : { 0, 100, 240, 479 })
        EXPECT_TRUE (rowEquals (f.picture(), y, y)) << y;
}

TEST (TubeEffects, CollapseToALineKeepsOnlyTheMiddleRowsLit)
{
    EffectsFixture f;
    f.picture().clear ({ 0, 0, 640, 480 }, juce::Colours::white);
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

TEST (TubeEffects, StreaksAreWhiteAndFewerThanEight)
{
    EffectsFixture f;
    for (juce::int64 seed = 1; seed <= 20; ++seed)
    {
        f.picture().clear ({ 0, 0, 640, 480 }, juce::Colour (0xff000000));
        TA::random (f.t()).setSeed (seed);
        {
            juce::Graphics g (f.picture());
            TA::drawNoiseStreaks (f.t(), g);
        }

        int bands = 0;
        bool previousLit = false;
        for (int y = 0; y < 480; ++y)
        {
            bool lit = false;
            for (int x = 0; x < 640; x += 8)
            {
                const auto p = at (f.picture(), x, y);
                ASSERT_EQ (p.getRed(), p.getGreen());
                ASSERT_EQ (p.getGreen(), p.getBlue());
                lit = lit || p.getRed() > 0;
            }
            bands += (lit && ! previousLit) ? 1 : 0;
            previousLit = lit;
        }
        EXPECT_GE (bands, 1);
        EXPECT_LE (bands, 7);
    }
}

} // namespace
