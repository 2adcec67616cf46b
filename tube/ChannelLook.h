#pragma once

#include "processor/ParameterSet.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The phosphor of one trace channel: its trace colour and the faint tint of its screen. */
struct ChannelLook
{
    float red, green, blue;          // trace colour 0..1; red below 0 marks the rainbow channel
    juce::uint32 background;         // ARGB screen background behind the grid

    constexpr bool isRainbow() const noexcept { return red < 0.0f; }

    /** The trace colour, opaque (the rainbow channel's colour moves: see rainbowColour). */
    juce::Colour traceColour() const noexcept { return juce::Colour::fromFloatRGBA (red, green, blue, 1.0f); }
};

/** The trace channels CH 1 to CH 6, indexed by their choice of the channel parameter. */
inline constexpr std::array<ChannelLook, ParameterSet::channels::traceCount> channelLooks { {
    { 0.25f, 1.0f, 0.48f, 0xff020e06 },
    { 1.0f, 0.69f, 0.05f, 0xff0f0800 },
    { 0.86f, 0.95f, 1.0f, 0xff07090c },
    { 0.30f, 0.76f, 1.0f, 0xff000716 },
    { 1.0f, 0.24f, 0.22f, 0xff110202 },
    { -1.0f, 0.0f, 0.0f, 0xff050505 },
} };

static_assert (channelLooks[ParameterSet::channels::rainbow].isRainbow());

/** The rainbow channel's colour at a place along the trace (0..1) and a moment of the tube's clock:
    the hue turns once every 1 / 0.11 s and spans 0.83 of the circle from one end to the other,
    slightly washed toward white. */
juce::Colour rainbowColour (double time, float position) noexcept;
