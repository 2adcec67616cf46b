/*
 * A three-position switch on a parameter. The attachment's callback rounds each host value to a
 * row and repaints, and the mouse handlers write rows back as single gestures. A drag past the
 * slop picks the row under the pointer, and a release without a drag steps one row down, wrapping
 * from 2 to 0. Painting uses the picture strip when there is one, and the vector drawing
 * otherwise; the drag arithmetic uses the same row spacing as the vector drawing.
 */
#include "panel/Slide3.h"

#include "kit/FamilyFonts.h"
#include "panel/ControlDrawing.h"

namespace controls
{
namespace
{
/** Distance between the handle's positions, in the drawing's 1.2-scaled space. */
constexpr float rowPitch = 14.5f;
/** Pointer movement (up or down) beyond which a press becomes a drag instead of a click. */
constexpr float clickSlop = 3.0f;
} // namespace

Slide3::Slide3 (juce::RangedAudioParameter& p, juce::StringArray labelTexts)
    : labels (std::move (labelTexts)),
      attachment (p, [this] (float v)
      {
          position = juce::jlimit (0, 2, (int) std::round (v));
          repaint();
      })
{
    // Runs the callback once with the current value, so position matches the parameter before the
    // first paint.
    attachment.sendInitialUpdate();
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

Slide3::~Slide3() = default;

void Slide3::mouseDown (const juce::MouseEvent& e)
{
    dragged = false;
    dragStartY = e.position.y;
}

void Slide3::mouseDrag (const juce::MouseEvent& e)
{
    const float y = e.position.y;
    // Rows sit rowPitch apart around the vertical centre in the 1.2-scaled space. For a height of
    // 72, the top row's centre is 72 / 1.2 / 2 - 14.5 = 15.5, and y = 36 gives (30 - 15.5) / 14.5
    // = 1, the middle row.
    const float firstRowCentre = (float) getHeight() / 1.2f * 0.5f - rowPitch;
    const int row = juce::jlimit (0, 2, (int) std::round ((y / 1.2f - firstRowCentre) / rowPitch));

    if (std::abs (y - dragStartY) > clickSlop)
        dragged = true;

    if (dragged && row != position)
        attachment.setValueAsCompleteGesture ((float) row);
}

void Slide3::mouseUp (const juce::MouseEvent&)
{
    if (! dragged)
        attachment.setValueAsCompleteGesture ((float) ((position + 1) % 3));
}

void Slide3::paint (juce::Graphics& g)
{
    if (strip != nullptr)
        drawFrame (*strip, g, position, getLocalBounds());
    else
        drawVector (g, getLocalBounds().toFloat(), labels, position);
}

void Slide3::drawVector (juce::Graphics& g, juce::Rectangle<float> area, const juce::StringArray& labels, int position)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (1.2f).translated (area.getX(), area.getY()));

    const float cy = area.getHeight() / 1.2f / 2.0f;
    g.setFont (kelvo::family::displayFont (7.0f));

    for (int i = 0; i < 3; ++i)
        drawSwitchLabel (g, labels[i], i == position, { 0.0f, cy - 5.5f + (float) (i - 1) * rowPitch, 26.0f, 10.0f });

    drawSwitchBody (g, { 30.0f, cy - 26.0f, 22.0f, 52.0f }, position, 3);
}
} // namespace controls
