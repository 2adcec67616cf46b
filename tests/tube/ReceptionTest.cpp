#include "TubeFixture.h"
#include "tube/Reception.h"

#include <gtest/gtest.h>

namespace
{
/** A picture whose rows are easy to tell apart: bright columns in a pattern that moves per row. */
void fillPattern (juce::Image& picture)
{
    juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            pixels.setPixelColour (x, y, ((x * 7 + y * 3) % 23) < 4 ? juce::Colours::white : juce::Colour (0xff202020));
}

/** The sideways shift that best lines a row of the result up with the clean row. */
int bestShift (const juce::Image& result, const juce::Image& clean, int y)
{
    int best = 0;
    double bestError = 1.0e30;
    for (int d = -9; d <= 9; ++d)
    {
        double error = 0.0;
        for (int x = 40; x < 600; ++x)
            error += std::abs ((int) result.getPixelAt (x + d, y).getRed() - (int) clean.getPixelAt (x, y).getRed());
        if (error < bestError)
            bestError = error, best = d;
    }
    return best;
}
} // namespace

TEST (Reception, CleanSpellFadeByTime)
{
    struct Case { double seconds, fade; };
    for (const auto& c : { Case { 0.5, 0.0 }, Case { 3.6, 0.2412 }, Case { 4.6, 1.0 }, Case { 5.0, 0.5489 },
                           Case { 3.515, 0.0 }, Case { 5.193, 0.0 }, Case { 9.0, 0.0 } })
        EXPECT_NEAR (reception::cleanSpellFade (c.seconds), c.fade, 1.0e-4) << "T = " << c.seconds;

    // The spells of the first four cycles, the same for every tube and every run.
    struct Spell { double begins, ends; };
    for (const auto& s : { Spell { 3.5156, 5.1921 }, Spell { 14.6438, 16.9610 }, Spell { 22.7720, 24.5298 }, Spell { 30.9001, 33.2986 } })
    {
        EXPECT_EQ (reception::cleanSpellFade (s.begins - 0.0002), 0.0) << s.begins;
        EXPECT_GT (reception::cleanSpellFade (s.begins + 0.0002), 0.0) << s.begins;
        EXPECT_GT (reception::cleanSpellFade (s.ends - 0.0002), 0.0) << s.ends;
        EXPECT_EQ (reception::cleanSpellFade (s.ends + 0.0002), 0.0) << s.ends;
        EXPECT_EQ (reception::cleanSpellFade ((s.begins + s.ends) / 2.0), 1.0) << s.begins;
    }
}

TEST (Reception, GhostAndWashWeights)
{
    struct Case { float g; int ghost, wash; };
    for (const auto& c : { Case { 0.7999f, 65, 20 }, Case { 0.62f, 50, 16 }, Case { 0.0f, 0, 0 } })
    {
        EXPECT_EQ (reception::ghostWeight (c.g), c.ghost) << c.g;
        EXPECT_EQ (reception::alphaByte (0.1f * c.g), c.wash) << c.g;
    }
    EXPECT_EQ (reception::alphaByte (-0.2f), 0);
    EXPECT_EQ (reception::alphaByte (1.4f), 255);
    EXPECT_EQ (reception::alphaByte (0.18f * 0.8f), 37);
}

TEST (Reception, GhostBlendsEachColourByteAndKeepsAlpha)
{
    juce::Random random (7);
    std::vector<std::uint32_t> picture (257), clean (257);
    for (size_t i = 0; i < picture.size(); ++i)
    {
        picture[i] = (std::uint32_t) random.nextInt();
        clean[i] = (std::uint32_t) random.nextInt();
    }
    picture[0] = 0x12ffffffu, clean[0] = 0xffffffffu; // the largest lanes
    const auto before = picture;

    for (int weight : { 0, 50, 65, 256 })
    {
        auto blended = before;
        reception::blendGhost (blended.data(), clean.data(), (int) blended.size(), weight);
        for (size_t i = 0; i < blended.size(); ++i)
        {
            for (int shift : { 0, 8, 16 })
            {
                const auto p = (before[i] >> shift) & 0xffu, c = (clean[i] >> shift) & 0xffu;
                ASSERT_EQ ((blended[i] >> shift) & 0xffu, (p * (256u - (unsigned) weight) + c * (unsigned) weight) >> 8)
                    << "pixel " << i << ", byte at bit " << shift << ", weight " << weight;
            }
            ASSERT_EQ (blended[i] >> 24, before[i] >> 24) << "alpha of pixel " << i;
        }
    }
}

TEST (Reception, RollOffsetRunsBackFrom288Rows)
{
    struct Case { double rollTime; int rows; };
    for (const auto& c : { Case { 0.4, 288 }, Case { 0.2, 144 }, Case { 0.01, 7 }, Case { 0.0, 0 }, Case { -0.01, 0 } })
        EXPECT_EQ (reception::rollOffset (c.rollTime), c.rows) << c.rollTime;
}

TEST (Reception, InsideACleanSpellThePictureIsLeftExactlyAsDrawn)
{
    TubeFixture f;
    auto& tube = f.t();
    auto& picture = TA::picture (tube);
    fillPattern (picture);
    const auto before = picture.createCopy();
    TA::pictureTime (tube) = 4.6;
    TA::rollTime (tube) = 0.3;
    TA::random (tube).setSeed (99);

    TA::applyReception (tube);

    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ (picture.getPixelAt (x, y), before.getPixelAt (x, y)) << x << "," << y;
    EXPECT_EQ (TA::rollTime (tube), 0.3) << "a running roll waits for the interference";
    juce::Random reference (99);
    reference.nextDouble();
    EXPECT_EQ (TA::random (tube).nextInt(), reference.nextInt()) << "only the strength is drawn";
}

TEST (Reception, RowsJitterByTheirBlockOffsetAndWobble)
{
    TubeFixture f;
    auto& tube = f.t();
    auto& picture = TA::picture (tube);
    fillPattern (picture);
    const auto clean = picture.createCopy();
    TA::pictureTime (tube) = 0.0; // first second: always interference; sin (9 t) = 0
    TA::rollTime (tube) = 0.0;
    TA::random (tube).setSeed (2024);

    // The same draws as the tube: strength first, then one offset per block of 12 rows.
    juce::Random reference (2024);
    const auto g = (float) juce::jlimit (0.0, 1.0, 0.62 + 0.18 * reference.nextDouble());
    std::vector<int> expected;
    int blockOffset = 0;
    for (int y = 0; y < 480; ++y)
    {
        if (y % 12 == 0)
            blockOffset = (int) ((2.0f * reference.nextFloat() - 1.0f) * 4.0f * g);
        expected.push_back (blockOffset + (int) (5.0f * g * std::sin (0.045f * (float) y)));
    }

    TA::applyReception (tube);

    if (TA::rollTime (tube) > 0.0)
        GTEST_SKIP() << "this seed started a roll";
    int differentShifts = 0;
    for (int y = 0; y < 480; ++y)
    {
        ASSERT_EQ (bestShift (picture, clean, y), expected[(size_t) y]) << "row " << y;
        differentShifts += expected[(size_t) y] != expected[0] ? 1 : 0;
    }
    EXPECT_GT (differentShifts, 100) << "the fixture should exercise several shifts";
}

TEST (Reception, RollCountsDownOnlyUnderInterference)
{
    TubeFixture f;
    auto& tube = f.t();
    TA::frameSeconds (tube) = 0.05;
    TA::rollTime (tube) = 0.3;
    TA::pictureTime (tube) = 0.5;
    TA::applyReception (tube);
    EXPECT_NEAR (TA::rollTime (tube), 0.25, 1.0e-12);

    // The frame that passes zero still rolls (by 0 rows) and leaves the countdown below zero,
    // after which the roll is over.
    TA::rollTime (tube) = 0.02;
    TA::applyReception (tube);
    EXPECT_LE (TA::rollTime (tube), 0.0);

    // At 5.0 s the fade holds g near 0.3: no roll starts, but a running one goes on.
    TA::pictureTime (tube) = 5.0;
    TA::rollTime (tube) = 0.3;
    TA::applyReception (tube);
    EXPECT_NEAR (TA::rollTime (tube), 0.25, 1.0e-12);
}

TEST (Reception, RollsStartOnlyUnderStrongInterference)
{
    TubeFixture f;
    auto& tube = f.t();
    TA::frameSeconds (tube) = 0.05;

    auto startsWithSomeSeed = [&tube] (double seconds) {
        for (int seed = 0; seed < 1500; ++seed)
        {
            TA::pictureTime (tube) = seconds;
            TA::rollTime (tube) = 0.0;
            TA::random (tube).setSeed (seed);
            TA::applyReception (tube);
            if (TA::rollTime (tube) != 0.0)
                return TA::rollTime (tube);
        }
        return 0.0;
    };

    // Under full interference about one frame in 125 starts a roll, which counts down at once.
    EXPECT_NEAR (startsWithSomeSeed (0.5), 0.4 - 0.05, 1.0e-12);
    // With g at most 0.5 (the end of a clean spell) none does.
    EXPECT_EQ (startsWithSomeSeed (5.0), 0.0);
}
