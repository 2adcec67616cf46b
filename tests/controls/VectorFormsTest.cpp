/*
 * Renders each panel control's vector drawing at 3 x into software images and samples pixels where
 * the pointer, tip, handle or lamp should land. The sample points are computed in the drawings'
 * own space. montage and single fill a background, add the scale transform and then call the
 * caller's draw lambda with a cell in control units. at carries a drawing-space point through unit
 * and scale to a pixel, near compares colours, and polar turns an angle into a point. Each test
 * renders states one by one, probes the expected spot and its opposite, then writes a montage of
 * every state as a PNG.
 */
#include "ControlTesting.h"

#include "panel/ChannelDial.h"
#include "panel/Lever.h"
#include "panel/Slide3.h"
#include "panel/StepKnob.h"
#include "support/TestSupport.h"

// The controls' drawings without pictures, checked where their geometry shows (pointer, tip,
// handle) and written at 3 x as one picture per control for people to look at:
// build/test-output/controls-*.png.

namespace
{
// Every image holds 3 device pixels per control unit, so a 53-unit knob is 159 pixels wide.
constexpr float scale = 3.0f;
constexpr float unit = 1.2f; // the drawings work in a space scaled by 1.2
const juce::Colour stripTop (0xff121110), stripBottom (0xff1b1a18);

/** Draws `states` side by side on the panel's control-strip colours, each in a w x h cell. */
juce::Image montage (int states, float w, float h, const std::function<void (juce::Graphics&, juce::Rectangle<float>, int)>& draw)
{
    const float gap = 6.0f;
    // For nine 53-unit knobs with a 6-unit gap the width is ((53 + 6) * 9 + 6) * 3 = 1611 pixels
    // and the height is (53 + 12) * 3 = 195.
    juce::Image image (juce::Image::ARGB, juce::roundToInt (((w + gap) * (float) states + gap) * scale),
                       juce::roundToInt ((h + 2.0f * gap) * scale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // The gradient is set before the transform, so its end is the image's height in pixels and it
    // covers the whole image.
    g.setGradientFill (juce::ColourGradient (stripTop, 0.0f, 0.0f, stripBottom, 0.0f, (float) image.getHeight(), false));
    g.fillAll();
    g.addTransform (juce::AffineTransform::scale (scale));
    for (int i = 0; i < states; ++i)
        draw (g, { gap + (w + gap) * (float) i, gap, w, h }, i);
    return image;
}

/** One state alone, at 3 x, with the control's top-left corner at the image's. */
juce::Image single (float w, float h, const std::function<void (juce::Graphics&, juce::Rectangle<float>)>& draw)
{
    // The image is exactly one control at 3 x, filled flat with the strip's top colour so probes
    // off the drawing see a known background.
    juce::Image image (juce::Image::ARGB, juce::roundToInt (w * scale), juce::roundToInt (h * scale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (stripTop);
    g.addTransform (juce::AffineTransform::scale (scale));
    draw (g, { 0.0f, 0.0f, w, h });
    return image;
}

juce::Colour at (const juce::Image& image, juce::Point<float> drawingPoint)
{
    // The point is multiplied by unit to get control units, and scale is passed along so pixelAt
    // can reach the image's pixels.
    return controltesting::pixelAt (image, scale, drawingPoint.x * unit, drawingPoint.y * unit);
}

bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    // Only red, green and blue are compared, each within the tolerance inclusive; alpha is
    // ignored.
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

juce::Point<float> polar (juce::Point<float> centre, float radians, float radius)
{
    // Zero radians points straight up and the angle grows clockwise because y grows downward: at
    // pi / 2 the point lies radius units to the right of centre.
    return { centre.x + std::sin (radians) * radius, centre.y - std::cos (radians) * radius };
}
} // namespace

TEST (VectorForms, KnobPointerTurnsClockwiseOverTwoHundredSeventyDegrees)
{
    const float size = 53.0f;
    // The centre in drawing space is 53 / 1.2 / 2, about 22.08.
    const juce::Point<float> centre (size / unit / 2.0f, size / unit / 2.0f);
    const juce::Colour pointer (0xfff3ecdc);

    // Both an odd and an even step count are tried, so the spread is checked whether or not a step
    // lands straight up.
    for (int count : { 9, 8 })
        for (int index = 0; index < count; ++index)
        {
            const auto image = single (size, size, [&] (juce::Graphics& g, juce::Rectangle<float> area)
                                       { controls::StepKnob::drawVector (g, area, index, count, 0); });
            // Index 0 maps to -135 degrees and the last index to +135; with 9 steps each step is
            // 33.75 degrees and index 4 points straight up.
            const float degrees = 270.0f * (float) index / (float) (count - 1) - 135.0f;
            const float radians = juce::degreesToRadians (degrees);
            EXPECT_TRUE (near (at (image, polar (centre, radians, 12.3f)), pointer, 10)) << count << " steps, index " << index;
            // The opposite side, with a looser tolerance, must not show the pointer colour, so the
            // pointer reaches out on one side only.
            EXPECT_FALSE (near (at (image, polar (centre, radians + juce::MathConstants<float>::pi, 12.3f)), pointer, 40));
        }

    testsupport::writePng (montage (9, size, size, [] (juce::Graphics& g, juce::Rectangle<float> area, int i)
                                    { controls::StepKnob::drawVector (g, area, i, 9, 0); }),
                           "controls-knob.png");
}

TEST (VectorForms, DialTipPointsAtItsPosition)
{
    const float size = 65.0f;
    const juce::Point<float> centre (size / unit / 2.0f, size / unit / 2.0f);
    const juce::Colour tip (0xffe9822a);

    for (int position = 0; position < 7; ++position)
    {
        const auto image = single (size, size, [&] (juce::Graphics& g, juce::Rectangle<float> area)
                                   { controls::ChannelDial::drawVector (g, area, position); });
        // Each position turns 2 pi / 7, about 51.4 degrees, clockwise from straight up.
        const float q = (float) position * 6.2831855f / 7.0f;
        EXPECT_TRUE (near (at (image, polar (centre, q, 11.5f)), tip, 10)) << "position " << position;
        EXPECT_FALSE (near (at (image, polar (centre, q + 3.1415927f, 11.5f)), tip, 60)) << "position " << position;
    }

    testsupport::writePng (montage (7, size, size, [] (juce::Graphics& g, juce::Rectangle<float> area, int i)
                                    { controls::ChannelDial::drawVector (g, area, i); }),
                           "controls-dial.png");
}

TEST (VectorForms, SlideHandleMovesDownFourteenAndAHalfUnitsAPosition)
{
    const float w = 72.0f, h = 70.0f;
    const juce::StringArray labels { "WAVE", "X-Y", "LAB" };
    const float cy = h / unit / 2.0f;
    // With h = 70, cy is about 29.17, so the slot's top sits near 6.17 drawing units.
    const float slotTop = cy - 23.0f;

    for (int position = 0; position < 3; ++position)
    {
        const auto image = single (w, h, [&] (juce::Graphics& g, juce::Rectangle<float> area)
                                   { controls::Slide3::drawVector (g, area, labels, position); });
        for (int row = 0; row < 3; ++row)
        {
            // Between the handle's top highlight and its first grip ridge, in the slot's middle.
            const auto c = at (image, { 41.0f, slotTop + 0.5f + 14.5f * (float) row + 2.8f });
            // The thresholds leave a margin between them, so only the handle's own row may read
            // bright.
            if (row == position)
                EXPECT_GT (c.getBrightness(), 0.13f) << "position " << position;
            else
                EXPECT_LT (c.getBrightness(), 0.07f) << "position " << position << ", row " << row;
        }

        // Position 1 centres the label box on cy, and each step moves it 14.5 units; the box is
        // built in drawing units and then scaled by unit.
        const auto labelBox = juce::Rectangle<float> (0.0f, cy - 5.5f + (float) (position - 1) * 14.5f, 26.0f, 10.0f) * unit;
        EXPECT_GT (controltesting::countNear (image, scale, labelBox, juce::Colour (0xffe9822a), 12), 5);
    }

    testsupport::writePng (montage (3, w, h, [&] (juce::Graphics& g, juce::Rectangle<float> area, int i)
                                    { controls::Slide3::drawVector (g, area, labels, i); }),
                           "controls-slide.png");
}

TEST (VectorForms, OnlyTheLitPowerLeverShowsItsLampLit)
{
    // Power lever off and on, then the hold lever (no lamp) off and on.
    const float w = 86.0f, h = 70.0f, gap = 6.0f;
    const auto image = montage (4, w, h, [] (juce::Graphics& g, juce::Rectangle<float> area, int i)
                                { controls::Lever::drawVector (g, area, "ON", "OFF", i < 2, i % 2 == 1); });

    for (int i = 0; i < 4; ++i)
    {
        const float left = gap + (w + gap) * (float) i;
        // The image is the montage, so the lamp box is offset by the cell's left edge and the top
        // gap in control units; the lamp is 13 drawing units square, centred on the cell's
        // vertical middle.
        const juce::Rectangle<float> lampBox (left + 58.0f * unit, gap + (h / unit / 2.0f - 6.5f) * unit, 13.0f * unit, 13.0f * unit);
        const int lit = controltesting::countNear (image, scale, lampBox, juce::Colour (0xffff3a2a), 8);
        // Only cell 1, the power lever switched on, may contain any pixel near the lamp colour.
        EXPECT_EQ (lit > 0, i == 1) << "lever " << i;
    }

    testsupport::writePng (image, "controls-lever.png");
}
