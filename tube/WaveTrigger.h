#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The Wave display's trigger, on the sum of both channels of a fetched block of samples.

    A candidate is the start of a window whose rising crossing (the first sample at or above 0
    after the sum was below -4 % of the peak) falls pre samples into it. Of the candidates, the
    one whose following waveform looks most like the last frame's is shown, which keeps complex
    waveforms still; the shape is remembered as 64 points scaled by the peak.
*/
namespace wavetrigger
{
/** Points of the remembered window shape. */
inline constexpr int templatePoints = 64;
/** Newest candidates compared against the remembered shape. */
inline constexpr int maxCompared = 64;

using Template = std::array<float, templatePoints>;

/** Largest |left + right| over the samples from..to-1 (0 when there are none). */
float sumPeak (const float* left, const float* right, int from, int to) noexcept;

/** Collects, oldest first, the window starts c = i - pre of the rising crossings at samples
    i = start..last, keeping those with c >= start + 1. */
void findCrossings (const float* left, const float* right, int start, int last, int pre, float peak,
                    juce::Array<int>& candidates);

/** The window start to show: with a remembered shape (shape != nullptr) the candidate of the
    newest maxCompared that is closest to it, ties to the newer; without, the newest candidate;
    fallback when there is none. */
int chooseStart (const float* left, const float* right, const juce::Array<int>& candidates,
                 int length, float peak, const Template* shape, int fallback) noexcept;

/** Remembers the window of length samples starting at start, scaled by 1 / peak. */
void storeTemplate (const float* left, const float* right, int start, int length, float peak,
                    Template& shape) noexcept;
} // namespace wavetrigger
