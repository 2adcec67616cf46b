/*
 * Implements the Wave trigger on left+right sums. sumPeak measures the block, findCrossings lists
 * candidate window starts, chooseStart picks one against the remembered Template, and
 * storeTemplate refreshes that Template for the next frame. Samples are read by index without
 * checks, so callers must keep every index inside the fetched block.
 */
#include "tube/WaveTrigger.h"

#include <cmath>

namespace wavetrigger
{
float sumPeak (const float* left, const float* right, int from, int to) noexcept
{
    float peak = 0.0f;

    for (int i = from; i < to; ++i)
        peak = std::max (peak, std::abs (left[i] + right[i]));

    return peak;
}

void findCrossings (const float* left, const float* right, int start, int last, int pre, float peak,
                    juce::Array<int>& candidates)
{
    candidates.clearQuick();
    // Set at −4 % of the peak, for example −0.08 for a peak of 2.0. The sum must dip clearly below
    // zero before a return to zero counts.
    const float threshold = -(peak * 0.04f);
    bool armed = false;

    for (int i = start; i <= last; ++i)
    {
        const float s = left[i] + right[i];

        if (s < threshold)
        {
            armed = true;
        }
        else if (armed && s >= 0.0f)
        {
            // A crossing too close to the search start could be the tail of one that began before it.
            if (i - pre >= start + 1)
                candidates.add (i - pre);

            // The trigger disarms after every crossing, kept or not, so the next crossing needs a
            // fresh dip.
            armed = false;
        }
    }
}

namespace
{
int templateIndex (int start, int j, int length) noexcept
{
    // Spreads the 64 points evenly over the window; with length 640, point 10 reads start + 100.
    return start + (j * length) / templatePoints;
}
} // namespace

int chooseStart (const float* left, const float* right, const juce::Array<int>& candidates,
                 int length, float peak, const Template* shape, int fallback) noexcept
{
    const int count = candidates.size();

    if (count == 0)
        return fallback;

    if (shape == nullptr)
        return candidates.getLast();

    int chosen = fallback;
    float best = 1e30f;

    // Goes from the newest candidate backwards, and the strict < below keeps the newer candidate
    // on a tie.
    for (int index = count - 1; index >= std::max (count - maxCompared, 0); --index)
    {
        const int c = candidates.getUnchecked (index);
        float d = 0.0f;

        for (int j = 0; j < templatePoints; ++j)
        {
            const int k = templateIndex (c, j, length);
            // Divided by the current peak, the same scaling storeTemplate applied to the stored
            // shape.
            const float e = (left[k] + right[k]) / peak - (*shape)[(size_t) j];
            d += e * e;
        }

        if (d < best)
        {
            chosen = c;
            best = d;
        }
    }

    return chosen;
}

void storeTemplate (const float* left, const float* right, int start, int length, float peak,
                    Template& shape) noexcept
{
    for (int j = 0; j < templatePoints; ++j)
    {
        const int k = templateIndex (start, j, length);
        shape[(size_t) j] = (left[k] + right[k]) / peak;
    }
}
} // namespace wavetrigger
