#include "tube/TraceWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (TraceWindow, SweepStepsAreTruncatedAndKeptInTheTable)
{
    struct Case { float value; int step; };
    const Case cases[] { { -1.0f, 0 }, { 0.0f, 0 }, { 3.9f, 3 }, { 8.0f, 8 }, { 12.0f, 8 } };

    for (auto& c : cases)
        EXPECT_EQ (sweepStepOf (c.value), c.step) << c.value;
}

TEST (TraceWindow, WaveWindowsBySweepStepAndRate)
{
    struct Case { int step; double rate; int length; bool rolling; int pre; int margin; int fetched; int searchFrom; };
    const Case cases[] {
        { 3, 48000.0, 960, false, 96, 3840, 4800, 2640 },
        { 0, 44100.0, 88, false, 8, 3528, 3616, 2426 },       // 88.2 rounds to 88
        { 0, 8000.0, 32, false, 3, 640, 672, 440 },           // 16 is raised to the shortest window
        { 1, 44100.0, 221, false, 22, 3528, 3749, 2426 },     // 220.5 rounds half away from zero
        { 5, 96000.0, 9600, false, 960, 7680, 17280, 5280 },
        { 6, 48000.0, 9600, true, 0, 0, 9600, 0 },
        { 8, 48000.0, 48000, true, 0, 0, 48000, 0 },
        { 8, 300000.0, 253952, true, 0, 0, 253952, 0 },       // capped at the longest window
        // So high a rate would not leave room for the whole margin beside the window: it shrinks.
        { 5, 2000000.0, 200000, false, 20000, 62144, 262144, 12144 },
        { 5, 1.0e12, 253952, false, 25395, 8192, 262144, 0 },
        // Rates a host should never give draw the shortest window instead of failing.
        { 3, 0.0, 32, false, 3, 0, 32, 0 },
        { 3, -48000.0, 32, false, 3, 0, 32, 0 },
        { 3, std::numeric_limits<double>::quiet_NaN(), 32, false, 3, 0, 32, 0 },
        { 8, std::numeric_limits<double>::infinity(), 32, true, 0, 0, 32, 0 },
    };

    for (auto& c : cases)
    {
        const auto w = waveWindowFor (c.step, c.rate);
        SCOPED_TRACE (::testing::Message() << "step " << c.step << " at " << c.rate);
        EXPECT_EQ (w.length, c.length);
        EXPECT_EQ (w.rolling, c.rolling);
        EXPECT_EQ (w.fetched, c.fetched);

        if (! c.rolling)
        {
            EXPECT_EQ (w.pre, c.pre);
            EXPECT_EQ (w.margin, c.margin);
            EXPECT_EQ (w.searchFrom, c.searchFrom);
            // The last crossing position searched must leave a whole window inside the block.
            EXPECT_LE (w.margin + w.length, w.fetched);
            EXPECT_LE (w.fetched, 262144);
        }
    }
}

TEST (TraceWindow, FigureWindowsShowAtLeastFortyMilliseconds)
{
    struct Case { int step; double rate; int length; };
    const Case cases[] {
        { 0, 48000.0, 1920 }, { 1, 48000.0, 1920 }, { 2, 48000.0, 1920 }, { 3, 48000.0, 1920 },
        { 4, 48000.0, 2400 }, { 8, 48000.0, 48000 },
        { 0, 1000.0, 64 },             // 40 samples are raised to 64
        { 8, 1000000.0, 262144 },      // never more than the ring holds
        { 8, 1.0e15, 262144 },
        { 3, 0.0, 64 },
    };

    for (auto& c : cases)
        EXPECT_EQ (figureWindowLength (c.step, c.rate), c.length) << c.step << " at " << c.rate;
}

TEST (TraceWindow, PhosphorDecayFollowsBrightAndFrameTime)
{
    struct Case { int bright; double seconds; bool fullClear; float opacity; };
    const Case cases[] {
        { 7, 1.0 / 60.0, false, 1.0f - std::pow (0.9f, 40.0f / 60.0f) },    // about 0.068: long afterglow
        { 0, 1.0 / 60.0, false, 1.0f - std::pow (0.35f, 40.0f / 60.0f) },   // about 0.50
        { 7, 0.05, false, 1.0f - std::pow (0.9f, 2.0f) },                    // 0.19 after a long frame
        { 3, 0.016, true, 1.0f },
    };

    for (auto& c : cases)
        EXPECT_FLOAT_EQ (phosphorDecayOpacity (c.bright, c.seconds, c.fullClear), c.opacity) << c.bright;

    EXPECT_NEAR (phosphorDecayOpacity (7, 1.0 / 60.0, false), 0.068f, 0.001f);
}
