#pragma once

#include "processor/ParameterSet.h"

#include <array>
#include <iterator>

/** Window lengths of the sweep steps in milliseconds: the ten divisions across the picture at the
    time base each step shows. Steps from ParameterSet::firstRollingSweep up roll instead of
    triggering. */
inline constexpr auto sweepMilliseconds = []
{
    std::array<int, std::size (ParameterSet::sweepMsPerDivision)> ms {};
    for (size_t i = 0; i < ms.size(); ++i)
        ms[i] = (int) (ParameterSet::sweepMsPerDivision[i] * 10.0 + 0.5);
    return ms;
}();

/** The sweep step a raw parameter value selects, truncated and kept within the table. */
int sweepStepOf (float sweepValue) noexcept;

/** Where the Wave display looks in the fetched samples for one sweep step and sample rate. */
struct WaveWindow
{
    int length = 0;      // samples shown across the picture's columns
    bool rolling = false;
    int pre = 0;         // samples between the window's start and its trigger crossing
    int margin = 0;      // samples fetched beyond the window, room to move back for a steadier trigger
    int fetched = 0;     // samples fetched in all: length + margin (just length while rolling)
    int searchFrom = 0;  // first sample of the first crossing search (triggered only)
};

/** Whole samples in `seconds` of signal at a sample rate, limited to [shortest, longest] before the
    conversion to int, rounded half away from zero or truncated. The rate arrives as the host
    reported it: zero, negative, infinite or not a number gives `shortest`, never an overflow.
    Every window of the picture engine is measured through here. */
enum class SampleRounding { nearest, down };
int samplesIn (double seconds, double sampleRate, int shortest, int longest, SampleRounding rounding) noexcept;

WaveWindow waveWindowFor (int sweepStep, double sampleRate) noexcept;

/** Samples shown by the X-Y and Lab figures: at least 40 ms, at least 64, at most a whole ring. */
int figureWindowLength (int sweepStep, double sampleRate) noexcept;

/** Opacity of the black wash over the phosphor at the start of a trace frame: a full clear for
    held or rolling pictures, otherwise a fade whose half-life grows with the bright step 0..7. */
float phosphorDecayOpacity (int brightStep, double frameSeconds, bool fullClear) noexcept;
