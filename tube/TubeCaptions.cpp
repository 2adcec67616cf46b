/*
 * Draws the captions in dot text, each with a soft glow: the channel number top right, a blinking
 * HOLD bottom right and the readout bottom left. The channel caption and the readout fade out as
 * their timers run down.
 */
#include "tube/Tube.h"

#include "tube/ChannelLook.h"
#include "tube/DotText.h"

#include <cmath>

namespace
{
// Channel U's captions are in the cool white of channel 3, whatever channel showed before.
const auto& pictureCaptionLook = channelLooks[2];

constexpr float rightEdge = 612.0f;
constexpr float channelDot = 3.6f, channelTop = 26.0f;
constexpr float smallDot = 2.6f, bottomTop = 435.8f, readoutLeft = 28.0f;

constexpr float glowOpacity = 0.28f;
constexpr float glowOffset = 1.5f;

// With 0.2 s left this gives 0.6; from a third of a second up it stays at 1.
float fadeOut (double secondsLeft)
{
    // Full opacity until the last third of a second.
    return (float) std::min (3.0 * secondsLeft, 1.0);
}

// The text always ends at rightEdge, so "CH 3" and "CH 12" share a right edge.
float rightAligned (const juce::String& text, float dot)
{
    return rightEdge - dotTextWidth (text.length(), dot);
}
} // namespace

// The four faint copies, offset by glowOffset left, right, up and down, go first so the
// full-strength text lies on top; alpha scales both, so a fading caption fades its glow too.
void Tube::drawGlowText (juce::Graphics& g, const juce::String& text, float x, float y, float dot,
                         juce::Colour colour, float alpha)
{
    g.setColour (colour.withAlpha (glowOpacity * alpha));
    drawDotText (g, text, x - glowOffset, y, dot);
    drawDotText (g, text, x + glowOffset, y, dot);
    drawDotText (g, text, x, y - glowOffset, dot);
    drawDotText (g, text, x, y + glowOffset, dot);

    g.setColour (colour.withAlpha (alpha));
    drawDotText (g, text, x, y, dot);
}

void Tube::drawCaptions (juce::Graphics& g)
{
    // Nothing is drawn while powerDirection is negative.
    if (powerDirection < 0)
        return;

    if (captionTime > 0.0)
    {
        // channel counts from zero: channel 2 reads "CH 3".
        const auto text = pictureMode ? juce::String ("CH U") : "CH " + juce::String (channel + 1);
        drawGlowText (g, text, rightAligned (text, channelDot), channelTop, channelDot,
                      pictureMode ? pictureCaptionLook.traceColour() : traceColour (0.9f), fadeOut (captionTime));
    }

    // Blinks: shown for 0.7 s of every second.
    if (held && ! pictureMode && std::fmod (time, 1.0) < 0.7)
    {
        const juce::String text ("HOLD");
        drawGlowText (g, text, rightAligned (text, smallDot), bottomTop, smallDot, traceColour (0.9f), 1.0f);
    }

    if (readoutTime > 0.0)
        drawGlowText (g, readout, readoutLeft, bottomTop, smallDot,
                      pictureMode ? pictureCaptionLook.traceColour() : traceColour (0.1f), fadeOut (readoutTime));
}
