#include "tube/TraceWindow.h"

#include "processor/CaptureRing.h"

#include <algorithm>
#include <cmath>

namespace
{
// Largest window the Wave display asks for: a whole ring less room for the trigger margin.
constexpr int longestWave = CaptureRing::capacity - 8192;
static_assert (longestWave > 0 && longestWave <= CaptureRing::capacity);
constexpr int shortestWave = 32;
} // namespace

int samplesIn (double seconds, double sampleRate, int shortest, int longest, SampleRounding rounding) noexcept
{
    // A rate the host never should give draws as the shortest window; the comparison is written
    // so that a NaN fails it.
    if (! (std::isfinite (sampleRate) && sampleRate > 0.0))
        return shortest;

    const auto exact = seconds * sampleRate;
    const auto whole = rounding == SampleRounding::nearest ? std::round (exact) : std::trunc (exact);
    return (int) std::clamp (whole, (double) shortest, (double) longest);
}

int sweepStepOf (float sweepValue) noexcept
{
    return std::clamp ((int) sweepValue, 0, (int) sweepMilliseconds.size() - 1);
}

WaveWindow waveWindowFor (int sweepStep, double sampleRate) noexcept
{
    WaveWindow w;
    w.length = samplesIn (sweepMilliseconds[(size_t) sweepStep] / 1000.0, sampleRate, shortestWave, longestWave,
                          SampleRounding::nearest);
    w.rolling = sweepStep >= ParameterSet::firstRollingSweep;

    if (w.rolling)
    {
        w.fetched = w.length;
        return w;
    }

    w.pre = w.length / 10;
    // 80 ms of history to choose a trigger from. At very high rates it would no longer fit beside
    // the window in the ring, so it is shortened to what does.
    w.margin = samplesIn (0.08, sampleRate, 0, CaptureRing::capacity - w.length, SampleRounding::down);
    w.fetched = w.length + w.margin;
    w.searchFrom = w.margin - samplesIn (0.025, sampleRate, 0, w.margin, SampleRounding::down);
    return w;
}

int figureWindowLength (int sweepStep, double sampleRate) noexcept
{
    const auto ms = std::max (sweepMilliseconds[(size_t) sweepStep], 40);
    return samplesIn (ms / 1000.0, sampleRate, 64, CaptureRing::capacity, SampleRounding::nearest);
}

float phosphorDecayOpacity (int brightStep, double frameSeconds, bool fullClear) noexcept
{
    if (fullClear)
        return 1.0f;

    const auto p = (float) brightStep / 7.0f * 0.55f + 0.35f;
    return 1.0f - std::pow (p, 40.0f * (float) frameSeconds);
}
