/*
 * A rotary channel selector bound to a parameter through a ParameterAttachment. The attachment
 * callback turns the parameter's choice into a dial position, with the "U" choice at position 0
 * and choices 0 to 5 at positions 1 to 6. step maps a position back to a choice and sends it as
 * one complete gesture. Clicks, drags and wheel movement all go through step, so the shown
 * position changes only when the parameter reports back. paint uses the picture strip when one is
 * set and the vector drawing otherwise.
 */
#include "panel/ChannelDial.h"

#include "kit/FamilyFonts.h"
#include "panel/ControlDrawing.h"

namespace controls
{
namespace
{
constexpr float twoPi = 6.2831855f;
/** Vertical travel per step while dragging. */
constexpr float dragStep = 18.0f;
/** Smooth wheels (track pads) step once this much movement has gathered. */
constexpr float wheelThreshold = 0.12f;
/** The parameter's choice that shows "U"; the numbers 1 to 6 are the choices 0 to 5. */
constexpr int choiceOfU = ParameterSet::channels::pictureU;
} // namespace

ChannelDial::ChannelDial (juce::RangedAudioParameter& p)
    : attachment (p, [this] (float v)
      {
          // The parameter arrives as a float, so it is rounded and clamped; anything above the "U"
          // choice also lands on position 0.
          const int choice = juce::jlimit (0, choiceOfU, (int) std::round (v));
          // Example: choice 2 shows position 3, and the "U" choice shows position 0.
          position = choice == choiceOfU ? 0 : choice + 1;
          repaint();
      })
{
    // Pulls the current parameter value in now, so the first paint does not show the default
    // position 1.
    attachment.sendInitialUpdate();
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

ChannelDial::~ChannelDial() = default;

void ChannelDial::step (int delta)
{
    // In C++, % keeps the dividend's sign, so the result is shifted into range and taken modulo
    // again; with seven positions, position 0 stepped by -1 gives (-1 + 7) % 7 = 6.
    const int p = ((position + delta) % positions + positions) % positions;
    // This is the inverse of the callback's mapping: position 0 sends the "U" choice, and position
    // p sends choice p - 1.
    attachment.setValueAsCompleteGesture ((float) (p == 0 ? choiceOfU : p - 1));
}

void ChannelDial::mouseDown (const juce::MouseEvent& e)
{
    // The drag is measured from the press point, and the step count is reset so a fresh press
    // starts at zero.
    dragStartY = e.position.y;
    dragSteps = 0;
}

void ChannelDial::mouseDrag (const juce::MouseEvent& e)
{
    // At most one position per event, however far the pointer jumped since the last one.
    const int s = (int) ((dragStartY - e.position.y) / dragStep);
    // The cast truncates toward zero, so upward travel of 40 gives s = 2. Only one step is taken
    // here, and dragSteps then jumps to 2, so any skipped steps are not replayed.
    if (s != dragSteps)
    {
        step (s > dragSteps ? 1 : -1);
        dragSteps = s;
    }
}

void ChannelDial::mouseUp (const juce::MouseEvent&)
{
    // If the press ends with a net drag count of zero (a plain click, or a drag that came back to
    // where it started), the dial advances one position clockwise.
    if (dragSteps == 0)
        step (1);
}

void ChannelDial::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Both axes are summed, so horizontal wheels and track-pad swipes also turn the dial.
    const float s = wheel.deltaX + wheel.deltaY;
    // An event that carries no movement at all has no direction to step in.
    if (juce::exactlyEqual (s, 0.0f))
        return;

    wheelAccum += s;
    // Notched wheels step on every event. Smooth ones gather movement first: three events of 0.05
    // reach 0.15 on the third and step once.
    if (std::abs (wheelAccum) >= wheelThreshold || ! wheel.isSmooth)
    {
        const int direction = wheelAccum > 0.0f ? 1 : -1;
        // Any movement left over after a step is discarded, so the next step needs the full
        // threshold again.
        wheelAccum = 0.0f;
        step (direction);
    }
}

void ChannelDial::paint (juce::Graphics& g)
{
    // With a strip set, the frame numbered by the position is drawn; without one, the dial is
    // drawn as vectors.
    if (strip != nullptr)
        drawFrame (*strip, g, position, getLocalBounds());
    else
        drawVector (g, getLocalBounds().toFloat(), position);
}

void ChannelDial::drawVector (juce::Graphics& g, juce::Rectangle<float> area, int position)
{
    juce::Graphics::ScopedSaveState saved (g);
    // Everything below is in unscaled units. The area's size is divided by 1.2 to match, so an
    // area 60 wide gives w = 50.
    g.addTransform (juce::AffineTransform::scale (1.2f).translated (area.getX(), area.getY()));

    const float w = area.getWidth() / 1.2f, h = area.getHeight() / 1.2f;
    const float cx = w / 2.0f, cy = h / 2.0f;

    // Plate.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3733), 0.0f, 0.0f,
                                             juce::Colour (0xff050505), 0.0f, h, false));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 9.0f);
    // The inner plate is inset by 1.2 on each side; clamping at zero keeps tiny areas from giving
    // negative sizes.
    const float w2 = std::max (w - 2.4f, 0.0f), h2 = std::max (h - 2.4f, 0.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1b1a18), 1.2f, 1.2f,
                                             juce::Colour (0xff070707), 1.2f + w2, 1.2f + h2, false));
    g.fillRoundedRectangle (1.2f, 1.2f, w2, h2, 8.0f);

    // Numbers around the knob, "U" at the top.
    g.setFont (kelvo::family::displayFont (6.5f));
    for (int i = 0; i < positions; ++i)
    {
        // Using x = sin and y = -cos puts index 0 at the top and the rest going clockwise, which
        // matches the pointer's rotation below.
        const float a = (float) i * twoPi / (float) positions;
        g.setColour (juce::Colour (i == 0 ? 0xfff2c341 : 0xffe9e3d4));
        g.drawText (i == 0 ? juce::String ("U") : juce::String (i),
                    juce::Rectangle<float> (cx + 21.0f * std::sin (a) - 5.0f, cy - 21.0f * std::cos (a) - 5.0f, 10.0f, 10.0f),
                    juce::Justification::centred, true);
    }

    const float q = (float) position * twoPi / (float) positions;

    drawSoftShadow (g, { cx, cy }, 14.0f, 3.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6a6862), cx - 14.0f, cy - 14.0f,
                                             juce::Colour (0xff141414), cx + 14.0f, cy + 14.0f, false));
    g.fillEllipse (cx - 15.2f, cy - 15.2f, 30.4f, 30.4f);

    drawDomedBody (g, { cx, cy }, 14.0f, juce::Colour (0xff4a4946), juce::Colour (0xff0b0b0b));
    drawRimLight (g, { cx, cy }, 13.1f);

    // Pointer bar, drawn in its own frame: T turns it to the position and moves it to the centre.
    const auto turn = juce::AffineTransform::rotation (q).translated (cx, cy);
    juce::Path bar;
    bar.addRoundedRectangle (-4.0f, -15.5f, 8.0f, 31.0f, 4.0f);

    g.setColour (juce::Colour (0x40000000));
    // Two translucent copies, offset down and to the right by one and two steps, stack into a
    // shadow.
    for (int n = 2; n >= 1; --n)
        g.fillPath (bar, turn.translated (0.7f * (float) n, 1.4f * (float) n));

    juce::ColourGradient metal (juce::Colour (0xff3a3a38), -4.0f, 0.0f, juce::Colour (0xff3f3e3b), 4.0f, 0.0f, false);
    metal.addColour (0.18, juce::Colour (0xff9c9b97));
    metal.addColour (0.32, juce::Colour (0xffffffff));
    metal.addColour (0.44, juce::Colour (0xffe4e3df));
    metal.addColour (0.72, juce::Colour (0xff8a8985));
    // The gradient is defined across the bar's own width, so it is transformed by turn to make the
    // highlight follow the rotation.
    g.setFillType (juce::FillType (metal).transformed (turn));
    g.fillPath (bar, turn);

    juce::Path tip;
    // The orange tip sits at the bar's upper end, which is the end that points at the selected
    // label.
    tip.addRoundedRectangle (-2.0f, -14.0f, 4.0f, 5.0f, 1.5f);
    g.setColour (juce::Colour (0xffe9822a));
    g.fillPath (tip, turn);
}
} // namespace controls
