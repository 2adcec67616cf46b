/*
 * A two-state toggle control on a parameter. The attachment callback treats any value above 0.5 as
 * on. A press sends the opposite value as one complete gesture, and the shown state changes only
 * when the parameter reports back. paint draws frame 1 or 0 from the picture strip, or the vector
 * lever with its labels, handle and optional lamp.
 */
#include "panel/Lever.h"

#include "kit/FamilyFonts.h"
#include "panel/ControlDrawing.h"

namespace controls
{
Lever::Lever (juce::RangedAudioParameter& p, juce::String top, juce::String bottom, bool withLamp)
    : topLabel (std::move (top)),
      bottomLabel (std::move (bottom)),
      lamp (withLamp),
      attachment (p, [this] (float v)
      {
          // A threshold is used rather than an exact match, so any normalised value above the
          // middle counts as on.
          on = v > 0.5f;
          repaint();
      })
{
    // Reads the current value before the first paint, so the lever does not start out showing off
    // by default.
    attachment.sendInitialUpdate();
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

Lever::~Lever() = default;

void Lever::mouseDown (const juce::MouseEvent&)
{
    attachment.setValueAsCompleteGesture (on ? 0.0f : 1.0f);
}

void Lever::paint (juce::Graphics& g)
{
    if (strip != nullptr)
        drawFrame (*strip, g, on ? 1 : 0, getLocalBounds());
    else
        drawVector (g, getLocalBounds().toFloat(), topLabel, bottomLabel, lamp, on);
}

void Lever::drawVector (juce::Graphics& g, juce::Rectangle<float> area,
                        const juce::String& topLabel, const juce::String& bottomLabel, bool lamp, bool on)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (1.2f).translated (area.getX(), area.getY()));

    // This is the vertical centre in the unscaled space set up by the transform above.
    const float cy = area.getHeight() / 1.2f / 2.0f;
    g.setFont (kelvo::family::displayFont (7.0f));
    drawSwitchLabel (g, topLabel, on, { 0.0f, cy - 21.0f, 26.0f, 10.0f });
    drawSwitchLabel (g, bottomLabel, ! on, { 0.0f, cy + 11.0f, 26.0f, 10.0f });

    // On puts the handle at position 0 (the top), next to the top label, which is lit while on.
    drawSwitchBody (g, { 30.0f, cy - 23.0f, 22.0f, 46.0f }, on ? 0 : 1, 2);

    if (! lamp)
        return;

    // While on, a wide translucent red glow is drawn under a bright lamp; while off, only a dark
    // red lamp is drawn.
    if (on)
    {
        g.setColour (juce::Colour (0x66ff3a2a));
        g.fillEllipse (58.0f, cy - 6.5f, 13.0f, 13.0f);
        g.setColour (juce::Colour (0xffff3a2a));
    }
    else
    {
        g.setColour (juce::Colour (0xff3a120e));
    }
    g.fillEllipse (61.0f, cy - 3.5f, 7.0f, 7.0f);
}
} // namespace controls
