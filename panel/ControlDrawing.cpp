/*
 * Shared vector drawing helpers for the controls' fallback drawings: a stacked soft shadow, a
 * vertical switch slot with a sliding handle, a radial-lit round body, a catch-light arc and a
 * coloured switch label. None of them saves graphics state; each sets its own colour or fill
 * before every shape, so callers are left with whatever fill was set last.
 */
#include "panel/ControlDrawing.h"

namespace controls
{
void drawSoftShadow (juce::Graphics& g, juce::Point<float> centre, float radius, float drop)
{
    // Five faint discs, widest first, pile up into a shadow darkest under the middle.
    g.setColour (juce::Colour (0x1a000000));
    // Each disc is translucent and the widest is drawn first. The centre is covered five times and
    // the outer ring once, so the shadow darkens toward the middle; the radii grow from radius to
    // radius + 3.6.
    for (int n = 4; n >= 0; --n)
    {
        const float d = 0.9f * (float) n;
        g.fillEllipse (centre.x - radius - d, centre.y - radius - d + drop,
                       2.0f * (radius + d), 2.0f * (radius + d));
    }
}

void drawSwitchBody (juce::Graphics& g, juce::Rectangle<float> area, int position, int positions)
{
    // Switches with more than two positions get a taller slot, giving the handle more travel.
    const float slotHeight = positions > 2 ? 46.0f : 40.0f;
    // The 9-wide slot is centred horizontally in the area, and the slot is centred vertically.
    const float left = area.getX() + area.getWidth() / 2.0f - 4.5f;
    const float top = area.getY() + area.getHeight() / 2.0f - slotHeight / 2.0f;

    // Bezel and slot.
    g.setColour (juce::Colour (0xff070707));
    g.fillRoundedRectangle (left - 1.5f, top - 1.5f, 12.0f, slotHeight + 3.0f, 2.5f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff000000), 0.0f, top,
                                             juce::Colour (0xff0e0d0c), 0.0f, top + slotHeight, false));
    g.fillRoundedRectangle (left, top, 9.0f, slotHeight, 2.0f);
    g.setColour (juce::Colour (0x0fffffff));
    g.drawHorizontalLine ((int) (top + slotHeight) + 1, left, left + 9.0f);

    // Handle.
    const float hx = left - 4.0f;
    // The handle travels slotHeight - 17 spread over positions - 1 steps. For two positions: 40 -
    // 17 = 23, so position 1 puts the handle at top + 23.5. The max keeps a single-position switch
    // from dividing by zero.
    const float hy = top + 0.5f + (float) position * (slotHeight - 17.0f) / (float) std::max (positions - 1, 1);

    g.setColour (juce::Colour (0x29000000));
    // Three dark rounded rectangles, each larger and lower than the last, make the handle's
    // shadow.
    for (int n = 3; n >= 1; --n)
    {
        const float fn = (float) n;
        g.fillRoundedRectangle (hx - fn / 2.0f, hy - fn / 2.0f + 0.7f * fn, 17.0f + fn, 16.0f + fn, 3.0f);
    }

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3835), 0.0f, hy,
                                             juce::Colour (0xff171615), 0.0f, hy + 16.0f, false));
    g.fillRoundedRectangle (hx, hy, 17.0f, 16.0f, 2.5f);

    // Four grip grooves, 2.6 apart, each a dark line with a faint light line just below it.
    for (int k = 0; k < 4; ++k)
    {
        const float y = hy + 4.0f + 2.6f * (float) k;
        g.setColour (juce::Colour (0x8c000000));
        g.fillRect (hx + 3.0f, y, 11.0f, 0.9f);
        g.setColour (juce::Colour (0x12ffffff));
        g.fillRect (hx + 3.0f, y + 0.9f, 11.0f, 0.6f);
    }

    g.setColour (juce::Colour (0x24ffffff));
    g.drawHorizontalLine ((int) hy + 1, hx + 2.5f, hx + 14.5f);

    g.setColour (juce::Colour (0xb2000000));
    g.drawRoundedRectangle (hx, hy, 17.0f, 16.0f, 2.5f, 0.6f);
}

void drawDomedBody (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour light, juce::Colour dark)
{
    g.setGradientFill (juce::ColourGradient (light, centre.x - 6.0f, centre.y - 8.0f,
                                             dark, centre.x + 4.0f, centre.y + 10.0f, true));
    g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
}

void drawRimLight (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    juce::Path rim;
    // The arc runs from -2.2 to 1.2 radians, with JUCE's arc angles measured clockwise from the
    // top.
    rim.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, -2.2f, 1.2f, true);
    g.setColour (juce::Colour (0x33ffffff));
    g.strokePath (rim, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawSwitchLabel (juce::Graphics& g, const juce::String& text, bool lit, juce::Rectangle<float> box)
{
    // The lit label is amber and the unlit one dim brown. The font is left as the caller set it.
    g.setColour (juce::Colour (lit ? 0xffe9822a : 0xff7d5b36));
    g.drawText (text, box, juce::Justification::centredRight, true);
}
} // namespace controls
