/*
 * A stepped knob over a whole-number parameter. The attachment's callback stores the host value
 * and repaints, and the step index is that value rounded, less the range start. Every change the
 * knob makes goes through setIndex, which clamps, skips unchanged steps, writes through the
 * attachment and reports a hint. A press opens a host gesture that drags join and that the release
 * or the destructor closes; the wheel and double-click write complete gestures of their own.
 * Painting draws the strip's frame for the index, or the vector knob.
 */
#include "panel/StepKnob.h"

#include "panel/ControlDrawing.h"

namespace controls
{
namespace
{
constexpr float degreesToRadians = 0.017453292f;

/** The full range of steps is spread over this many units of vertical travel at least. */
constexpr float minimumTravel = 140.0f;
/** Smooth wheels (track pads) step once this much movement has gathered. */
constexpr float wheelThreshold = 0.12f;
} // namespace

StepKnob::StepKnob (juce::RangedAudioParameter& p, juce::String labelText)
    : parameter (p),
      label (std::move (labelText)),
      attachment (p, [this] (float v)
      {
          value = v;
          repaint();
      })
{
    const auto& range = parameter.getNormalisableRange();
    // A range of -12 to 12 gives minimum -12 and count 25 steps.
    minimum = (int) range.start;
    count = (int) (range.end - range.start) + 1;
    attachment.sendInitialUpdate();
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

StepKnob::~StepKnob()
{
    // Closed while held (the host shut the editor mid-drag): the host must not be left thinking
    // the user still holds the parameter.
    if (gestureOpen)
        attachment.endGesture();
}

int StepKnob::indexOf (float v) const
{
    return (int) std::round (v) - minimum;
}

int StepKnob::getIndex() const
{
    return indexOf (value);
}

void StepKnob::setIndex (int index, bool completeGesture)
{
    index = juce::jlimit (0, count - 1, index);
    if (index == getIndex())
        return;

    const float newValue = (float) (minimum + index);
    if (completeGesture)
        attachment.setValueAsCompleteGesture (newValue);
    else
        attachment.setValueAsPartOfGesture (newValue);

    if (onHint)
    {
        const auto& range = parameter.getNormalisableRange();
        // getText takes a normalised value, so the new real value is snapped and converted first.
        const float normalised = range.convertTo0to1 (range.snapToLegalValue (newValue));
        onHint (label + " " + parameter.getText (normalised, 32));
    }
}

void StepKnob::mouseDown (const juce::MouseEvent& e)
{
    dragStartY = e.position.y;
    dragStartIndex = getIndex();
    // The flag keeps begin and end paired: a second press without a release opens no second
    // gesture.
    if (! gestureOpen)
        attachment.beginGesture();
    gestureOpen = true;
}

void StepKnob::mouseDrag (const juce::MouseEvent& e)
{
    // Steps are counted from the press, so moving back to the start restores the start step. With
    // count 25, travel is max(350, 140) = 350, and 70 units up gives round(70 / 350 * 24) = 5
    // steps.
    const float travel = std::max ((float) count * 14.0f, minimumTravel);
    const int steps = (int) std::round ((dragStartY - e.position.y) / travel * (float) (count - 1));
    setIndex (dragStartIndex + steps, false);
}

void StepKnob::mouseUp (const juce::MouseEvent&)
{
    if (gestureOpen)
        attachment.endGesture();
    gestureOpen = false;
}

void StepKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    const auto& range = parameter.getNormalisableRange();
    // The default comes back normalised; it is mapped to the real range and snapped before it
    // becomes a step.
    const float d = juce::jlimit (0.0f, 1.0f, parameter.getDefaultValue());
    const float v = range.snapToLegalValue (range.convertFrom0to1 (d));
    setIndex ((int) std::round (v) - minimum, true);
}

void StepKnob::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const float s = wheel.deltaX + wheel.deltaY;
    if (std::abs (s) < 0.0001f)
        return;

    wheelAccum += s;
    // A notched wheel steps on every event; a smooth one steps only once 0.12 has gathered. Each
    // step empties the sum, so there is one step per threshold, in the direction of its sign.
    if (std::abs (wheelAccum) >= wheelThreshold || ! wheel.isSmooth)
    {
        const int direction = wheelAccum > 0.0f ? 1 : -1;
        wheelAccum = 0.0f;
        setIndex (getIndex() + direction, true);
    }
}

void StepKnob::paint (juce::Graphics& g)
{
    if (strip != nullptr)
    {
        drawFrame (*strip, g, getIndex(), getLocalBounds());
        return;
    }

    drawVector (g, getLocalBounds().toFloat(), getIndex(), count, minimum);
}

void StepKnob::drawVector (juce::Graphics& g, juce::Rectangle<float> area, int index, int count, int minimum)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (1.2f).translated (area.getX(), area.getY()));

    const float w = area.getWidth() / 1.2f, h = area.getHeight() / 1.2f;
    const float cx = w / 2.0f, cy = h / 2.0f;
    const float r = w / 2.0f - 1.5f;
    // Steps spread over 270 degrees, from -135 to +135, with 0 straight up. With count 25 each
    // step is 11.25 degrees and step 12 points up; the max keeps a single-step range from dividing
    // by zero.
    const float spread = 270.0f / (float) std::max (count - 1, 1);

    auto at = [cx, cy] (float degrees, float radius)
    {
        const float a = degrees * degreesToRadians;
        return juce::Point<float> (cx + std::sin (a) * radius, cy - std::cos (a) * radius);
    };

    // Scale: the ends, and the step of value 0 when the range straddles it, get major ticks.
    for (int i = 0; i < count; ++i)
    {
        const float a = spread * (float) i - 135.0f;
        // i == -minimum is the step of value 0, for example step 12 when minimum is -12.
        const bool major = i == 0 || i == count - 1 || (minimum < 0 && i == -minimum);
        if (major)
        {
            g.setColour (juce::Colour (0xe6e9822a));
            g.drawLine ({ at (a, r - 2.6f), at (a, r + 2.0f) }, 1.3f);
        }
        else
        {
            g.setColour (juce::Colour (0xff8a8274));
            g.drawLine ({ at (a, r - 1.6f), at (a, r + 1.0f) }, 0.9f);
        }
    }

    const float pointer = spread * (float) index - 135.0f;

    drawSoftShadow (g, { cx, cy }, 15.5f, 2.5f);

    drawDomedBody (g, { cx, cy }, 15.5f, juce::Colour (0xff3d3c3a), juce::Colour (0xff070707));
    drawRimLight (g, { cx, cy }, 14.6f);

    g.setColour (juce::Colour (0x12ffffff));
    g.fillEllipse (cx - 11.625f, cy - 13.175f, 15.5f, 8.525f);

    g.setColour (juce::Colour (0xfff3ecdc));
    // The pointer runs from radius 10.7 to 13.9, and the dark disc drawn next covers it inside
    // 10.5, so only its outer end shows around the cap.
    g.drawLine ({ at (pointer, 10.7f), at (pointer, 13.9f) }, 2.2f);

    g.setColour (juce::Colour (0xff141414));
    g.fillEllipse (cx - 10.5f, cy - 10.5f, 21.0f, 21.0f);

    juce::ColourGradient cap (juce::Colour (0xfff7f7f5), cx, cy - 9.5f,
                              juce::Colour (0xffd9d9d6), cx, cy + 9.5f, false);
    cap.addColour (0.3, juce::Colour (0xffdedede));
    cap.addColour (0.48, juce::Colour (0xff9a9996));
    cap.addColour (0.56, juce::Colour (0xff3e3d3b));
    cap.addColour (0.72, juce::Colour (0xff7d7c78));
    g.setGradientFill (cap);
    g.fillEllipse (cx - 9.5f, cy - 9.5f, 19.0f, 19.0f);

    g.setColour (juce::Colour (0xd9ffffff));
    g.fillEllipse (cx - 5.0f, cy - 6.5f, 4.5f, 2.6f);

    g.setColour (juce::Colour (0x59ffffff));
    g.drawEllipse (cx - 8.9f, cy - 8.9f, 17.8f, 17.8f, 0.6f);
}
} // namespace controls
