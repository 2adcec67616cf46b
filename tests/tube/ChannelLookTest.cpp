#include "tube/ChannelLook.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (ChannelLook, TraceColoursAndBackgroundsOfTheSixChannels)
{
    struct Case { int index; juce::uint32 trace; juce::uint32 background; };
    const Case cases[] {
        { 0, 0xff40ff7a, 0xff020e06 },
        { 1, 0xffffb00d, 0xff0f0800 },
        { 2, 0xffdbf2ff, 0xff07090c },
        { 3, 0xff4cc2ff, 0xff000716 },
        { 4, 0xffff3d38, 0xff110202 },
    };

    for (auto& c : cases)
    {
        const auto& look = channelLooks[(size_t) c.index];
        EXPECT_FALSE (look.isRainbow()) << c.index;
        EXPECT_EQ (juce::Colour::fromFloatRGBA (look.red, look.green, look.blue, 1.0f).getARGB(), c.trace) << c.index;
        EXPECT_EQ (look.background, c.background) << c.index;
    }

    EXPECT_TRUE (channelLooks[5].isRainbow());
    EXPECT_EQ (channelLooks[5].background, 0xff050505u);
}

TEST (ChannelLook, RainbowSpansMostOfTheHueCircleAlongTheTraceAndTurnsWithTime)
{
    // The wash toward white keeps the hue, so the hue can be read back.
    const auto hueOf = [] (double time, float position) { return rainbowColour (time, position).getHue(); };
    // How far the hue moved forward from a to b, 0..1 around the circle.
    const auto hueDistance = [] (float a, float b) { return std::fmod (b - a + 1.0f, 1.0f); };

    EXPECT_NEAR (hueDistance (hueOf (0.0, 0.0f), hueOf (0.0, 1.0f)), 0.83f, 0.01f);
    EXPECT_NEAR (hueDistance (hueOf (0.0, 0.2f), hueOf (1.0, 0.2f)), 0.11f, 0.01f);
    // One turn every 1 / 0.11 s.
    const auto turn = hueDistance (hueOf (2.0, 0.4f), hueOf (2.0 + 1.0 / 0.11, 0.4f));
    EXPECT_LT (std::min (turn, 1.0f - turn), 0.01f);
}

TEST (ChannelLook, RainbowIsSaturatedButWashedTwelvePercentTowardWhite)
{
    // Hue 0 is pure red; 12 % toward white lifts green and blue to about 31.
    const auto c = rainbowColour (0.0, 0.0f);
    EXPECT_EQ (c.getAlpha(), 255);
    EXPECT_EQ (c.getRed(), 255);
    EXPECT_NEAR (c.getGreen(), 31, 1);
    EXPECT_NEAR (c.getBlue(), 31, 1);
}
