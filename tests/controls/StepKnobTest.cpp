#include "ControlTesting.h"

#include "panel/StepKnob.h"
#include "processor/ParameterSet.h"
#include "support/TestSupport.h"

using namespace controltesting;

namespace
{
struct StepKnobTest : ControlTest
{
    juce::RangedAudioParameter& size = parameter (ParameterSet::ids::size);
    controls::StepKnob knob { size, "Size" };
    std::vector<juce::String> hints;

    StepKnobTest()
    {
        knob.setBounds (0, 0, 53, 53);
        knob.onHint = [this] (const juce::String& text) { hints.push_back (text); };
    }

    void press (float y) { knob.mouseDown (mouseAt (knob, 26.0f, y)); }
    void drag (float y) { knob.mouseDrag (mouseAt (knob, 26.0f, y)); }
    void release (float y) { knob.mouseUp (mouseAt (knob, 26.0f, y)); }
    void turnWheel (float dx, float dy, bool smooth) { knob.mouseWheelMove (mouseAt (knob, 26.0f, 26.0f), wheel (dx, dy, smooth)); }
};
} // namespace

TEST_F (StepKnobTest, ShowsTheParameterValueFromTheStart)
{
    EXPECT_EQ (knob.getIndex(), 4); // the size parameter's default
}

TEST_F (StepKnobTest, DragSpreadsNineStepsOverOneHundredFortyUnitsInOneGesture)
{
    hostSets (size, 0.0f);
    HostLog log (size);

    // Each row: pointer y for one drag event (press at 200) and the step it must show.
    const struct { float y; int index; } drags[] = {
        { 191.3f, 0 },   // 8.7 up: 0.497 of a step, rounds down
        { 191.25f, 1 },  // 8.75 up: exactly half a step rounds up
        { 182.5f, 1 },
        { 60.0f, 8 },    // 140 up: the top of the range
        { -300.0f, 8 },  // far beyond: held at the top
        { 200.0f, 0 },   // back at the press point
        { 400.0f, 0 },   // below the start: held at the bottom
    };

    press (200.0f);
    for (const auto& d : drags)
    {
        drag (d.y);
        EXPECT_EQ (knob.getIndex(), d.index) << "at y " << d.y;
    }
    release (400.0f);

    EXPECT_EQ (log.events, (std::vector<std::string> { "begin", "=1", "=8", "=0", "end" }));
    EXPECT_EQ (hints, (std::vector<juce::String> { "Size 0.35x, top +9 dB", "Size 4.0x, top -12 dB",
                                                   "Size 0.25x, top +12 dB" }));
}

TEST_F (StepKnobTest, EightStepKnobTakesTwentyUnitsAStep)
{
    auto& bright = parameter (ParameterSet::ids::bright);
    controls::StepKnob brightKnob (bright, "Bright");
    hostSets (bright, 0.0f);
    std::vector<juce::String> brightHints;
    brightKnob.onHint = [&] (const juce::String& text) { brightHints.push_back (text); };

    brightKnob.mouseDown (mouseAt (brightKnob, 0, 300.0f));
    brightKnob.mouseDrag (mouseAt (brightKnob, 0, 290.5f)); // 9.5 up: under half a step
    EXPECT_EQ (brightKnob.getIndex(), 0);
    brightKnob.mouseDrag (mouseAt (brightKnob, 0, 230.0f)); // 70 up: 3.5 steps round to 4
    EXPECT_EQ (brightKnob.getIndex(), 4);
    brightKnob.mouseDrag (mouseAt (brightKnob, 0, 160.0f)); // 140 up: the last step
    EXPECT_EQ (brightKnob.getIndex(), 7);
    brightKnob.mouseUp (mouseAt (brightKnob, 0, 160.0f));

    EXPECT_EQ (brightHints, (std::vector<juce::String> { "Bright 5 / 8", "Bright 8 / 8" }));
}

TEST_F (StepKnobTest, DragFromTheCurrentStepStartsThere)
{
    hostSets (size, 6.0f);
    press (100.0f);
    drag (117.5f); // one step's travel down
    release (117.5f);
    EXPECT_EQ (realValue (size), 5.0f);
}

TEST_F (StepKnobTest, PressWithoutMovementOpensAndClosesAGestureButWritesNothing)
{
    HostLog log (size);
    press (30.0f);
    drag (34.0f);
    drag (27.0f);
    release (27.0f);
    EXPECT_EQ (log.events, (std::vector<std::string> { "begin", "end" }));
    EXPECT_TRUE (hints.empty());
}

TEST_F (StepKnobTest, KnobDeletedWhileHeldClosesItsGesture)
{
    HostLog log (size);
    auto held = std::make_unique<controls::StepKnob> (size, "Size");
    held->mouseDown (mouseAt (*held, 10.0f, 100.0f));
    held->mouseDrag (mouseAt (*held, 10.0f, 82.5f));
    held.reset();
    EXPECT_EQ (log.events, (std::vector<std::string> { "begin", "=5", "end" }));
}

TEST_F (StepKnobTest, DoubleClickGoesToTheDefaultAsAGestureOfItsOwn)
{
    hostSets (size, 7.0f);
    HostLog log (size);

    // The order in which JUCE delivers a double-click: down, up, down, up, double-click.
    press (20.0f);
    release (20.0f);
    knob.mouseDown (mouseAt (knob, 26.0f, 20.0f, 2));
    knob.mouseUp (mouseAt (knob, 26.0f, 20.0f, 2));
    knob.mouseDoubleClick (mouseAt (knob, 26.0f, 20.0f, 2));

    EXPECT_EQ (log.events, (std::vector<std::string> { "begin", "end", "begin", "end" }) + gesture ("4"));
    EXPECT_EQ (hints, (std::vector<juce::String> { "Size 1.0x, top 0 dB" }));

    log.clear();
    knob.mouseDoubleClick (mouseAt (knob, 26.0f, 20.0f, 2));
    EXPECT_TRUE (log.events.empty());
    EXPECT_EQ (hints.size(), 1u);
}

TEST_F (StepKnobTest, WheelGathersSmoothMovementAndStepsOncePerTrigger)
{
    hostSets (size, 2.0f);
    HostLog log (size);

    // Each row: one wheel event and the step the knob must show after it.
    const struct { float dx, dy; bool smooth; int index; } events[] = {
        { 0.0f, 0.05f, true, 2 },
        { 0.0f, 0.05f, true, 2 },
        { 0.0f, 0.05f, true, 3 },     // 0.15 gathered: one step up
        { 0.0f, 0.05f, true, 3 },     // gathering starts afresh
        { 0.0f, 0.05f, true, 3 },
        { 0.05f, 0.0f, true, 4 },     // horizontal movement counts like vertical
        { 0.0f, 3.0f, true, 5 },      // a large movement still steps once
        { 0.0f, -0.01f, false, 4 },   // a notched wheel steps on every event
        { 0.0f, -0.01f, false, 3 },
        { 0.0f, 0.00005f, false, 3 }, // too small: ignored, even from a notched wheel
        { 0.03f, -0.03f, false, 3 },  // the axes cancel: nothing to step
    };

    for (const auto& e : events)
    {
        turnWheel (e.dx, e.dy, e.smooth);
        EXPECT_EQ (knob.getIndex(), e.index) << "after " << e.dx << ", " << e.dy;
    }

    EXPECT_EQ (log.events, gesture ("3") + gesture ("4") + gesture ("5") + gesture ("4") + gesture ("3"));
    EXPECT_EQ (hints.size(), 5u);
}

TEST_F (StepKnobTest, WheelPastTheEndWritesNothingButEmptiesWhatItGathered)
{
    hostSets (size, 8.0f);
    HostLog log (size);

    turnWheel (0.0f, 0.1f, true);
    turnWheel (0.0f, 0.05f, true); // would step past the top: dropped, and the gathered 0.15 goes
    EXPECT_TRUE (log.events.empty());

    turnWheel (0.0f, -0.05f, true);
    turnWheel (0.0f, -0.05f, true);
    EXPECT_EQ (knob.getIndex(), 8);
    turnWheel (0.0f, -0.05f, true);
    EXPECT_EQ (knob.getIndex(), 7);
    EXPECT_EQ (log.events, gesture ("7"));
}

TEST_F (StepKnobTest, HostChangesMoveTheKnobWithoutAReadout)
{
    hostSets (size, 1.0f);
    EXPECT_EQ (knob.getIndex(), 1);

    // From another thread the change arrives later, on the message thread.
    std::thread host ([this] { hostSets (size, 6.0f); });
    host.join();
    EXPECT_TRUE (testsupport::pumpUntil ([this] { return knob.getIndex() == 6; }));
    EXPECT_TRUE (hints.empty());
}

TEST_F (StepKnobTest, WithAStripItDrawsTheFrameOfItsStep)
{
    // Nine frames at 3 x the knob's 53 x 53 units: frame i is grey level 20 i.
    const auto strip = gradedStrip (159, 9, 20);
    knob.strip = &strip;

    for (int step : { 0, 3, 8 })
    {
        hostSets (size, (float) step);
        const auto image = renderComponent (knob, 3.0f, juce::Colours::red);
        EXPECT_EQ (image.getPixelAt (80, 80).getRed(), 20 * step) << "step " << step;
        EXPECT_EQ (image.getPixelAt (0, 158).getGreen(), 20 * step) << "step " << step;
    }
}

TEST (StepKnobDrawing, ValueZeroGetsAMajorTickWhenTheRangeStartsBelowIt)
{
    // Seven steps; the middle tick points straight up. A major tick reaches 2 units beyond the
    // scale radius, a minor one only 1: look just outside the minor tick's end.
    auto drawScale = [] (int minimum)
    {
        const float scale = 3.0f;
        juce::Image image (juce::Image::ARGB, 120, 120, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        controls::StepKnob::drawVector (g, { 10.0f, 10.0f, 53.0f, 53.0f }, 0, 7, minimum);
        return image;
    };

    const float unit = 1.2f * 3.0f;
    const float cx = 10.0f * 3.0f + 53.0f / 1.2f / 2.0f * unit;
    const float r = 53.0f / 1.2f / 2.0f - 1.5f;
    const float topOfTick = 10.0f * 3.0f + (53.0f / 1.2f / 2.0f - (r + 1.6f)) * unit;

    const auto straddling = drawScale (-3).getPixelAt ((int) cx, (int) topOfTick);
    const auto positive = drawScale (0).getPixelAt ((int) cx, (int) topOfTick);
    EXPECT_GT (straddling.getAlpha(), 200);
    EXPECT_GT (straddling.getRed(), straddling.getBlue() + 100); // amber
    EXPECT_EQ (positive.getAlpha(), 0);
}
