#include "StageHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace stagehelpers;

namespace
{
struct WaveFixture : TubeFixture
{
    WaveFixture()
    {
        set (processor.sweepValue, 3.0f);   // 20 ms: 960 samples at 48 kHz
        set (processor.sizeValue, 4.0f);
        set (processor.brightValue, 4.0f);
    }

    /** Draws one Wave frame onto a black phosphor, so only this frame's trace shows. */
    const juce::Image& draw()
    {
        fillBlack (TA::phosphor (t()));
        TA::drawWave (t(), 0.25f, 1.0f, 0.48f);
        return TA::phosphor (t());
    }

    std::vector<float> rows()
    {
        const auto& image = draw();
        std::vector<float> r;
        for (int x = 0; x < 640; ++x)
            r.push_back (traceRow (image, x));
        return r;
    }
};

float maxDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    float d = 0.0f;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max (d, std::abs (a[i] - b[i]));
    return d;
}

// 500 Hz at 48 kHz: 96 samples a period, mono amplitude 0.5. Its phase is chosen so that a window
// simply ending on the newest sample would show a falling crossing where the trigger puts a rising one.
float sine500 (int i)
{
    return 0.5f * (float) std::sin (twoPi * (i + 48.5) / 96.0);
}
} // namespace

TEST (TubeWave, RisingCrossingShowsATenthIntoThePicture)
{
    WaveFixture f;
    pushMono (f.processor, 96 * 100, sine500);
    const auto rows = f.rows();

    // A rising crossing at x = 64: below the zero line before it, above after it.
    EXPECT_GT (rows[56], 300.0f);
    EXPECT_LT (rows[72], 180.0f);
    int crossing = -1;
    for (int x = 56; x < 72 && crossing < 0; ++x)
        if (rows[(size_t) x] <= 240.0f)
            crossing = x;
    EXPECT_NEAR (crossing, 64, 1);

    // Every candidate places a crossing 96 samples into a window that ends inside the block.
    ASSERT_FALSE (TA::crossings (f.t()).isEmpty());
    for (auto c : TA::crossings (f.t()))
    {
        EXPECT_GE (c, 2641);
        EXPECT_LE (c, 3840);
    }
}

TEST (TubeWave, SizeStepsScaleTheTraceAboutTheMiddleRow)
{
    struct Case { int size; float level; float row; };
    const Case cases[] { { 4, 0.5f, 120.0f }, { 6, 0.25f, 120.0f }, { 2, 0.5f, 180.0f }, { 8, 0.1f, 144.0f }, { 4, -1.0f, 480.0f } };

    for (auto& c : cases)
    {
        WaveFixture f;
        TubeFixture::set (f.processor.sizeValue, (float) c.size);
        pushMono (f.processor, 6000, [&] (int) { return c.level; });
        const auto& image = f.draw();
        if (c.row < 479.0f)
            EXPECT_NEAR (traceRow (image, 320), c.row, 0.3f) << c.size << " " << c.level;
        else
            EXPECT_LT (litBounds (image).getY(), 480) << "a trace at the bottom edge still shows its top half";
    }
}

TEST (TubeWave, ComplexWaveformStaysStillFromFrameToFrame)
{
    // 200 Hz with a strong third harmonic: three rising crossings a period, each followed by a
    // different shape. Between frames the signal moves on by an odd number of samples.
    const auto wave = [] (int i)
    {
        const double phase = twoPi * i / 240.0;
        return (float) (0.2 * std::sin (phase) + 0.3 * std::sin (3.0 * phase + 0.5));
    };

    const auto framesDiffer = [&] (bool keepTemplate)
    {
        WaveFixture f;
        int pushed = 0;
        pushMono (f.processor, 20000, wave);
        pushed += 20000;
        const auto first = f.rows();
        float worst = 0.0f;

        for (int frame = 0; frame < 8; ++frame)
        {
            pushMono (f.processor, 401, wave, pushed);
            pushed += 401;
            if (! keepTemplate)
                TA::templateValid (f.t()) = false;
            worst = std::max (worst, maxDifference (first, f.rows()));
        }
        return worst;
    };

    EXPECT_LT (framesDiffer (true), 2.0f);
    // Without the remembered shape the newest crossing wins and the picture jumps between them.
    EXPECT_GT (framesDiffer (false), 20.0f);
}

TEST (TubeWave, TemplateFollowsTheShownWindowAndTheWindowLength)
{
    WaveFixture f;
    pushMono (f.processor, 96 * 100, sine500);
    f.draw();
    EXPECT_TRUE (TA::templateValid (f.t()));
    EXPECT_EQ (TA::templateLength (f.t()), 960);
    // The window starts a whole period (96 samples) before a rising crossing, and point j is
    // sample j x 15 of it, scaled by the peak of the sum (about 1).
    const auto& shape = TA::triggerTemplate (f.t());
    for (int j = 0; j < 64; ++j)
        EXPECT_NEAR (shape[(size_t) j], (float) std::sin (twoPi * (j * 15 + 0.5) / 96.0), 0.01f) << j;

    TubeFixture::set (f.processor.sweepValue, 4.0f);
    f.draw();
    EXPECT_EQ (TA::templateLength (f.t()), 2400);
}

TEST (TubeWave, SilenceKeepsTheRememberedShapeAndDrawsTheZeroLine)
{
    WaveFixture f;
    pushMono (f.processor, 96 * 100, sine500);
    f.draw();
    const auto before = TA::triggerTemplate (f.t());

    pushMono (f.processor, 10000, [] (int) { return 0.0f; });
    const auto& image = f.draw();

    EXPECT_TRUE (TA::templateValid (f.t()));
    EXPECT_EQ (TA::triggerTemplate (f.t()), before);
    for (int x : { 0, 100, 320, 639 })
        EXPECT_NEAR (traceRow (image, x), 240.0f, 0.3f) << x;
    // A thin line: the beam's glow reaches a few rows around it and no further.
    EXPECT_GE (litBounds (image).getY(), 236);
    EXPECT_LE (litBounds (image).getBottom(), 244);
}

TEST (TubeWave, SlowSignalFallsBackToSearchingTheWholeBlock)
{
    // 20 Hz: one period is 2400 samples, so the first search (2640 to 3936) finds one crossing
    // at most, and the search runs again over the whole fetched block.
    WaveFixture f;
    pushMono (f.processor, 48000, [] (int i) { return 0.4f * (float) std::sin (twoPi * i / 2400.0); });
    f.draw();

    ASSERT_GE (TA::crossings (f.t()).size(), 1);
    EXPECT_LT (TA::crossings (f.t()).getFirst(), 2641);
}

TEST (TubeWave, RollModeNeverTriggersAndClearsThePhosphor)
{
    WaveFixture f;
    pushMono (f.processor, 96 * 100, sine500);
    f.draw();
    ASSERT_TRUE (TA::templateValid (f.t()));

    TubeFixture::set (f.processor.sweepValue, 6.0f);
    auto& phosphor = TA::phosphor (f.t());
    fillBlack (phosphor);
    phosphor.setPixelAt (5, 5, juce::Colours::white);
    TA::drawWave (f.t(), 0.25f, 1.0f, 0.48f);

    EXPECT_TRUE (TA::rolling (f.t()));
    EXPECT_FALSE (TA::templateValid (f.t()));
    EXPECT_EQ (phosphor.getPixelAt (5, 5), juce::Colour (0xff000000));
    EXPECT_FLOAT_EQ (TA::phosphorDecay (f.t()), 1.0f);

    TubeFixture::set (f.processor.sweepValue, 3.0f);
    f.draw();
    EXPECT_FALSE (TA::rolling (f.t()));
}

TEST (TubeWave, PhosphorFadesByBrightUnlessHeldOrRolling)
{
    struct Case { int bright; bool held; bool rolling; float opacity; };
    const Case cases[] {
        { 7, false, false, 1.0f - std::pow (0.9f, 40.0f * 0.02f) },
        { 0, false, false, 1.0f - std::pow (0.35f, 40.0f * 0.02f) },
        { 7, true, false, 1.0f },
        { 7, false, true, 1.0f },
    };

    for (auto& c : cases)
    {
        WaveFixture f;
        TubeFixture::set (f.processor.brightValue, (float) c.bright);
        TA::frameSeconds (f.t()) = 0.02;
        TA::held (f.t()) = c.held;
        TA::rolling (f.t()) = c.rolling;
        EXPECT_FLOAT_EQ (TA::phosphorDecay (f.t()), c.opacity) << c.bright << c.held << c.rolling;
    }

    // The wash really fades what was there: a white pixel away from the trace loses about half
    // its light at bright 0 in one 20 ms frame (opacity 0.57).
    WaveFixture f;
    TubeFixture::set (f.processor.brightValue, 0.0f);
    TA::frameSeconds (f.t()) = 0.02;
    auto& phosphor = TA::phosphor (f.t());
    fillBlack (phosphor);
    phosphor.setPixelAt (5, 5, juce::Colours::white);
    TA::drawWave (f.t(), 0.25f, 1.0f, 0.48f);
    EXPECT_NEAR (phosphor.getPixelAt (5, 5).getGreen(), 255 * (1.0f - 0.57f), 3);
}

TEST (TubeWave, FetchTakesTheNewestSamplesLiveOrFromTheSnapshot)
{
    WaveFixture f;
    pushMono (f.processor, 1000, [] (int i) { return (float) i / 1000.0f; });

    TA::fetchSamples (f.t(), 10);
    EXPECT_FLOAT_EQ (TA::workLeft (f.t())[0], 0.990f);
    EXPECT_FLOAT_EQ (TA::workLeft (f.t())[9], 0.999f);

    auto& heldLeft = TA::heldLeft (f.t());
    auto& heldRight = TA::heldRight (f.t());
    heldLeft.back() = 0.5f;
    heldRight.back() = -0.25f;
    heldLeft[heldLeft.size() - 3] = 0.125f;
    TA::held (f.t()) = true;
    TA::fetchSamples (f.t(), 3);
    EXPECT_FLOAT_EQ (TA::workLeft (f.t())[0], 0.125f);
    EXPECT_FLOAT_EQ (TA::workLeft (f.t())[2], 0.5f);
    EXPECT_FLOAT_EQ (TA::workRight (f.t())[2], -0.25f);
}

TEST (TubeWave, HeldTraceComesFromTheSnapshotWhateverTheRingHolds)
{
    WaveFixture f;
    pushMono (f.processor, 96 * 100, sine500);
    const auto live = f.rows();

    // Latch the same samples as the snapshot, then fill the ring with something else.
    f.processor.capture.copyLatest (TA::heldLeft (f.t()).data(), TA::heldRight (f.t()).data(), 262144);
    TA::held (f.t()) = true;
    TA::templateValid (f.t()) = false;
    pushMono (f.processor, 20000, [] (int i) { return 0.3f * (float) std::sin (twoPi * i / 333.0); });

    EXPECT_LT (maxDifference (live, f.rows()), 0.01f);
}

TEST (TubeWave, RainbowChannelGivesEveryColumnItsOwnHue)
{
    WaveFixture f;
    TA::channel (f.t()) = 5;
    pushMono (f.processor, 6000, [] (int) { return 0.0f; });
    const auto& image = f.draw();

    const auto left = image.getPixelAt (100, 240), right = image.getPixelAt (600, 240);
    EXPECT_GT (std::abs (left.getHue() - right.getHue()), 0.3f);
    // Halo, body and core of one column share its hue.
    EXPECT_NEAR (image.getPixelAt (100, 238).getHue(), left.getHue(), 0.03f);
}

// A HOLD snapshot the writer overtook holds silence, not signal, in its oldest pairs (the ring
// zeroes what it could not deliver). The Wave display draws nothing over them, triggers only on
// the real samples, and draws the real part as it would have drawn it anyway.
TEST (TubeWave, PairsTheRingCouldNotDeliverDrawNoTraceAndNeverTrigger)
{
    struct Case
    {
        const char* what;
        int sweep, real;
        int firstLitColumn; // where the window's real samples begin
    };
    const Case cases[] {
        { "rolling, half of the window real", 6, 4800, 320 },
        { "triggered, the window starts in the silence", 3, 600, 240 },
        { "triggered, only the margin reaches the silence", 3, 1500, 0 },
    };

    for (auto& c : cases)
    {
        WaveFixture f;
        TubeFixture::set (f.processor.sweepValue, (float) c.sweep);
        const int fetched = c.sweep == 6 ? 9600 : 4800;
        const int firstReal = fetched - c.real;
        auto& heldLeft = TA::heldLeft (f.t());
        auto& heldRight = TA::heldRight (f.t());
        const auto offset = heldLeft.size() - (size_t) fetched; // fetched sample j is snapshot pair offset + j
        for (int j = firstReal; j < fetched; ++j)
            heldLeft[offset + (size_t) j] = heldRight[offset + (size_t) j] = sine500 (j);
        TA::held (f.t()) = true;
        TA::heldReal (f.t()) = c.real;
        const auto rows = f.rows();

        for (auto candidate : TA::crossings (f.t()))
            EXPECT_GT (candidate, firstReal) << c.what;
        // Only a window of real samples is remembered as the shape to look for next frame.
        EXPECT_EQ (TA::templateValid (f.t()), c.firstLitColumn == 0) << c.what;
        const auto litBeforeTheRealSamples = std::count_if (rows.begin(), rows.begin() + std::max (c.firstLitColumn - 3, 0),
                                                            [] (float row) { return row >= 0.0f; });
        EXPECT_EQ (litBeforeTheRealSamples, 0) << c.what;

        EXPECT_GT (rows[(size_t) c.firstLitColumn], 0.0f) << c.what;

        // Taken as real, the same snapshot draws the same trace over the real samples; only the
        // glow of the line it draws up from the silence spills into the first columns.
        TA::heldReal (f.t()) = TA::sampleCapacity;
        TA::templateValid (f.t()) = false;
        const auto whole = f.rows();
        for (int x = c.firstLitColumn + 3; x < 640; ++x)
            ASSERT_NEAR (rows[(size_t) x], whole[(size_t) x], 0.01f) << c.what << ": column " << x;
    }
}
