#include "tube/TraceWindow.h"

#include "processor/CaptureRing.h"

#include <algorithm>
#include <cmath>

namespace
{
// A rate the host never should give (zero, negative, not a number) draws as the shortest windows
// rather than overflowing the conversions below.
double usableRate (double sampleRate) noexcept
{
    return std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : 0.0;
}

// Rounds half away from zero, as std::round does; limited to the ring before the conversion.
int samplesIn (double milliseconds, double sampleRate) noexcept
{
    return (int) std::min (std::round (milliseconds / 1000.0 * usableRate (sampleRate)), (double) CaptureRing::capacity);
}

// Largest window the Wave display asks for: a whole ring less room for the trigger margin.
constexpr int longestWave = CaptureRing::capacity - 8192;
static_assert (longestWave > 0 && longestWave <= CaptureRing::capacity);
constexpr int shortestWave = 32;
} // namespace

int sweepStepOf (float sweepValue) noexcept
{
    return std::clamp ((int) sweepValue, 0, (int) sweepMilliseconds.size() - 1);
}

WaveWindow waveWindowFor (int sweepStep, double sampleRate) noexcept
{
    WaveWindow w;
    w.length = std::clamp (samplesIn (sweepMilliseconds[(size_t) sweepStep], sampleRate), shortestWave, longestWave);
    w.rolling = sweepStep >= ParameterSet::firstRollingSweep;

    if (w.rolling)
    {
        w.fetched = w.length;
        return w;
    }

    w.pre = w.length / 10;
    // 80 ms of history to choose a trigger from. At very high rates it would no longer fit beside
    // the window in the ring, so it is shortened to what does.
    const auto rate = usableRate (sampleRate);
    w.margin = (int) std::min (rate * 0.08, (double) (CaptureRing::capacity - w.length));
    w.fetched = w.length + w.margin;
    w.searchFrom = std::max (0, w.margin - (int) std::min (rate * 0.025, (double) w.margin));
    return w;
}

int figureWindowLength (int sweepStep, double sampleRate) noexcept
{
    const auto ms = std::max (sweepMilliseconds[(size_t) sweepStep], 40);
    const auto n = samplesIn (ms, sampleRate);
    return n < 64 ? 64 : std::min (n, CaptureRing::capacity);
}

float phosphorDecayOpacity (int brightStep, double frameSeconds, bool fullClear) noexcept
{
    if (fullClear)
        return 1.0f;

    const auto p = (float) brightStep / 7.0f * 0.55f + 0.35f;
    return 1.0f - std::pow (p, 40.0f * (float) frameSeconds);
}
