#include "tube/WaveTrigger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A block whose channel sum follows the given values (left carries it all, right stays 0).
struct Block
{
    std::vector<float> left, right;

    explicit Block (std::vector<float> sum) : left (std::move (sum)), right (left.size(), 0.0f) {}

    template <typename Fn>
    static Block of (int count, Fn&& fn)
    {
        std::vector<float> s ((size_t) count);
        for (int i = 0; i < count; ++i)
            s[(size_t) i] = fn (i);
        return Block (std::move (s));
    }
};

std::vector<int> crossingsOf (const Block& b, int start, int last, int pre, float peak)
{
    juce::Array<int> found;
    wavetrigger::findCrossings (b.left.data(), b.right.data(), start, last, pre, peak, found);
    return { found.begin(), found.end() };
}
} // namespace

TEST (WaveTrigger, PeakIsTheLargestSumMagnitudeOverTheRange)
{
    const std::vector<float> l { 0.1f, -0.9f, 0.2f, 0.5f, -0.3f };
    const std::vector<float> r { 0.1f, 0.0f, 0.4f, 0.5f, -0.6f };
    EXPECT_FLOAT_EQ (wavetrigger::sumPeak (l.data(), r.data(), 0, 5), 1.0f);
    EXPECT_FLOAT_EQ (wavetrigger::sumPeak (l.data(), r.data(), 0, 3), 0.9f);
    EXPECT_FLOAT_EQ (wavetrigger::sumPeak (l.data(), r.data(), 4, 5), 0.9f);
    EXPECT_FLOAT_EQ (wavetrigger::sumPeak (l.data(), r.data(), 2, 2), 0.0f);
}

TEST (WaveTrigger, CrossingNeedsADipBelowFourPercentOfThePeakFirst)
{
    struct Case { const char* what; std::vector<float> sum; std::vector<int> starts; };
    // peak 1: threshold -0.04; pre 2, so a crossing at sample i gives the window start i - 2.
    const Case cases[] {
        { "plain rising crossing", { 0.5f, -0.5f, -0.2f, 0.0f, 0.3f }, { 1 } },
        { "a shallow dip does not arm", { 0.5f, -0.03f, 0.1f, -0.039f, 0.2f }, {} },
        { "between threshold and zero keeps the arming", { 0.5f, -0.5f, -0.01f, -0.02f, 0.4f }, { 2 } },
        { "each dip arms one crossing", { -1.0f, 1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 0.0f }, { -1, 2, 4 } },
        { "falling crossings do not count", { 1.0f, 0.5f, -0.5f, -1.0f, -0.5f }, {} },
    };

    for (auto& c : cases)
    {
        const Block b (c.sum);
        const auto last = (int) c.sum.size() - 1;
        std::vector<int> expected;
        for (auto s : c.starts)
            if (s >= 0 + 1)   // window starts at or before the search start are dropped
                expected.push_back (s);
        EXPECT_EQ (crossingsOf (b, 0, last, 2, 1.0f), expected) << c.what;
    }
}

TEST (WaveTrigger, StartsAtOrBeforeTheSearchStartAreDroppedButStillDisarm)
{
    // Crossing at 3 gives start 1 = search start 1: dropped; it used up the arming, so the
    // next sample at 0 does not count either; the later dip and rise give start 5.
    const Block b ({ 0.0f, -1.0f, -1.0f, 0.5f, 0.0f, -1.0f, -1.0f, 0.5f, 0.5f });
    EXPECT_EQ (crossingsOf (b, 1, 8, 2, 1.0f), (std::vector<int> { 5 }));
}

TEST (WaveTrigger, SineCrossingsLieInTheSearchRangeAtTheRisingZeros)
{
    // 48 kHz, 20 ms window: n 960, pre 96, margin 3840, first search from 2640; a 500 Hz sine
    // rises through zero every 96 samples.
    const int n = 960, pre = 96, margin = 3840, from = 2640;
    const auto b = Block::of (n + margin, [] (int i) { return (float) std::sin (2.0 * juce::MathConstants<double>::pi * (i + 0.5) / 96.0); });

    juce::Array<int> found;
    wavetrigger::findCrossings (b.left.data(), b.right.data(), from, pre + margin, pre, 1.0f, found);

    ASSERT_FALSE (found.isEmpty());
    for (int k = 0; k < found.size(); ++k)
    {
        const int c = found[k];
        EXPECT_GE (c, from + 1);
        EXPECT_LE (c, margin);
        // The crossing itself is pre samples in: its sample is the first at or above zero.
        EXPECT_GE (b.left[(size_t) (c + pre)], 0.0f);
        EXPECT_LT (b.left[(size_t) (c + pre - 1)], 0.0f);
        if (k > 0)
            EXPECT_EQ (c - found[k - 1], 96);
    }
    EXPECT_EQ (found.size(), 13);   // starts 2688 to 3840
}

TEST (WaveTrigger, WithoutShapeOrCandidatesTheChoiceIsTheNewestOrTheFallback)
{
    const Block b ({ 0.0f, 0.0f, 0.0f, 0.0f });
    juce::Array<int> none;
    EXPECT_EQ (wavetrigger::chooseStart (b.left.data(), b.right.data(), none, 2, 1.0f, nullptr, 77), 77);

    wavetrigger::Template shape {};
    EXPECT_EQ (wavetrigger::chooseStart (b.left.data(), b.right.data(), none, 2, 1.0f, &shape, 77), 77);

    juce::Array<int> some { 0, 1, 2 };
    EXPECT_EQ (wavetrigger::chooseStart (b.left.data(), b.right.data(), some, 2, 1.0f, nullptr, 77), 2);
}

TEST (WaveTrigger, RememberedShapeSelectsTheMostSimilarCandidateTiesToTheNewer)
{
    // Windows of 64 samples; the block holds a ramp segment at 100 and flat zeros elsewhere.
    const int length = 64;
    auto b = Block::of (400, [] (int i) { return (i >= 100 && i < 164) ? (float) (i - 100) / 64.0f : 0.0f; });

    wavetrigger::Template ramp {};
    wavetrigger::storeTemplate (b.left.data(), b.right.data(), 100, length, 1.0f, ramp);

    struct Case { const char* what; juce::Array<int> candidates; int chosen; };
    const Case cases[] {
        { "exact match among others", { 10, 100, 250 }, 100 },
        { "equal distances keep the newer", { 200, 250, 300 }, 300 },
        { "only one candidate", { 250 }, 250 },
    };

    for (auto& c : cases)
        EXPECT_EQ (wavetrigger::chooseStart (b.left.data(), b.right.data(), c.candidates, length, 1.0f, &ramp, -1), c.chosen) << c.what;
}

TEST (WaveTrigger, OnlyTheSixtyFourNewestCandidatesAreCompared)
{
    const int length = 64;
    auto b = Block::of (200 + 70, [] (int i) { return (i >= 0 && i < 64) ? (float) i / 64.0f : 0.0f; });
    wavetrigger::Template ramp {};
    wavetrigger::storeTemplate (b.left.data(), b.right.data(), 0, length, 1.0f, ramp);

    // Candidate 0 matches exactly but is the 65th newest: the newest of the others (all equally
    // far) wins instead.
    juce::Array<int> candidates { 0 };
    for (int k = 0; k < 64; ++k)
        candidates.add (100 + k);
    EXPECT_EQ (wavetrigger::chooseStart (b.left.data(), b.right.data(), candidates, length, 1.0f, &ramp, -1), 163);

    candidates.remove (1);   // now it is among the 64 newest
    EXPECT_EQ (wavetrigger::chooseStart (b.left.data(), b.right.data(), candidates, length, 1.0f, &ramp, -1), 0);
}

TEST (WaveTrigger, TemplateSamplesTheWindowAtSixtyFourPointsScaledByThePeak)
{
    const auto b = Block::of (2000, [] (int i) { return (float) i; });
    wavetrigger::Template shape {};
    // Window of 960 from 40: point j is sample 40 + (j x 960) / 64 = 40 + 15 j.
    wavetrigger::storeTemplate (b.left.data(), b.right.data(), 40, 960, 10.0f, shape);
    for (int j = 0; j < 64; ++j)
        EXPECT_FLOAT_EQ (shape[(size_t) j], (float) (40 + 15 * j) / 10.0f) << j;

    // A window shorter than 64 repeats samples: (j x 40) / 64.
    wavetrigger::storeTemplate (b.left.data(), b.right.data(), 0, 40, 1.0f, shape);
    EXPECT_FLOAT_EQ (shape[1], 0.0f);
    EXPECT_FLOAT_EQ (shape[2], 1.0f);
    EXPECT_FLOAT_EQ (shape[63], 39.0f);
}
