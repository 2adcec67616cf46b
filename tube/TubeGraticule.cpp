/*
 * Redraws the graticule image for the current channel on that look's background colour, and gives
 * the trace colour for a position along the trace. Rainbow looks take that colour from the time
 * and the position.
 */
#include "tube/Tube.h"

#include "tube/ChannelLook.h"

#include <algorithm>

namespace
{
constexpr juce::uint32 rainbowGridColour = 0xffd8d8d8;
constexpr juce::uint8 gridOpacity = 0x1a;
constexpr juce::uint8 axisOpacity = 0x2e;
constexpr int ticksAcross = 50;   // five per division
} // namespace

juce::Colour Tube::traceColour (float position) const
{
    // A channel outside the table uses its first or last look.
    const auto& look = channelLooks[(size_t) std::clamp (channel, 0, (int) channelLooks.size() - 1)];

    if (look.isRainbow())
        return rainbowColour (time, position);

    return look.traceColour();
}

void Tube::drawGraticule()
{
    graticuleChannel = channel;

    const auto& look = channelLooks[(size_t) std::clamp (channel, 0, (int) channelLooks.size() - 1)];
    graticule.clear (graticule.getBounds(), juce::Colour (look.background));

    // On the rainbow channel the grid stays a neutral grey while the trace changes colour.
    const auto line = look.isRainbow() ? juce::Colour (rainbowGridColour) : traceColour (0.5f);
    juce::Graphics g (graticule);

    g.setColour (line.withAlpha (gridOpacity));
    // Grid lines run every 64 px across and every 60 px down, starting one spacing in, so none
    // lies on the left or top edge.
    for (int x = 64; x < pictureWidth; x += 64)
        g.fillRect (x, 0, 1, pictureHeight);
    for (int y = 60; y < pictureHeight; y += 60)
        g.fillRect (0, y, pictureWidth, 1);

    g.setColour (line.withAlpha (axisOpacity));
    g.fillRect (0, pictureHeight / 2, pictureWidth, 1);
    g.fillRect (pictureWidth / 2, 0, 1, pictureHeight);
    for (int k = 0; k < ticksAcross; ++k)
        g.fillRect ((pictureWidth * k) / ticksAcross, pictureHeight / 2 - 3, 1, 7);
}
