#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The phosphor of one trace channel: its trace colour and the faint tint of its screen. */
struct ChannelLook
{
    float red, green, blue;          // trace colour 0..1; red below 0 marks the rainbow channel
    juce::uint32 background;         // ARGB screen background behind the grid

    bool isRainbow() const noexcept { return red < 0.0f; }
};

/** The six channels CH 1 to CH 6, indexed 0..5; CH 6 draws a moving rainbow. */
extern const std::array<ChannelLook, 6> channelLooks;

/** The rainbow channel's colour at a place along the trace (0..1) and a moment of the tube's clock:
    the hue turns once every 1 / 0.11 s and spans 0.83 of the circle from one end to the other,
    slightly washed toward white. */
juce::Colour rainbowColour (double time, float position) noexcept;
