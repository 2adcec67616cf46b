/*
 * Computes the rainbow channel's trace colour from the tube clock and the position along the
 * trace.
 */
#include "tube/ChannelLook.h"

#include <cmath>

juce::Colour rainbowColour (double time, float position) noexcept
{
    const auto hue = std::fmod ((float) time * 0.11f + position * 0.83f, 1.0f);
    return juce::Colour::fromHSV (hue, 1.0f, 1.0f, 1.0f).interpolatedWith (juce::Colours::white, 0.12f);
}
