#include "tube/ChannelLook.h"

#include <cmath>

const std::array<ChannelLook, 6> channelLooks { {
    { 0.25f, 1.0f, 0.48f, 0xff020e06 },
    { 1.0f, 0.69f, 0.05f, 0xff0f0800 },
    { 0.86f, 0.95f, 1.0f, 0xff07090c },
    { 0.30f, 0.76f, 1.0f, 0xff000716 },
    { 1.0f, 0.24f, 0.22f, 0xff110202 },
    { -1.0f, 0.0f, 0.0f, 0xff050505 },
} };

juce::Colour rainbowColour (double time, float position) noexcept
{
    const auto hue = std::fmod ((float) time * 0.11f + position * 0.83f, 1.0f);
    return juce::Colour::fromHSV (hue, 1.0f, 1.0f, 1.0f).interpolatedWith (juce::Colours::white, 0.12f);
}
