#include "ControlTesting.h"

#include "panel/ChannelDial.h"
#include "processor/ParameterSet.h"

using namespace controltesting;

namespace
{
struct ChannelDialTest : ControlTest
{
    juce::RangedAudioParameter& channel = parameter (ParameterSet::ids::channel);
    controls::ChannelDial dial { channel };

    ChannelDialTest() { dial.setBounds (0, 0, 65, 65); }

    void press (float y) { dial.mouseDown (mouseAt (dial, 30.0f, y)); }
    void drag (float y) { dial.mouseDrag (mouseAt (dial, 30.0f, y)); }
    void release (float y) { dial.mouseUp (mouseAt (dial, 30.0f, y)); }
    void click() { press (30.0f); release (30.0f); }
    void turnWheel (float dy, bool smooth) { dial.mouseWheelMove (mouseAt (dial, 30.0f, 30.0f), wheel (0.0f, dy, smooth)); }
};
} // namespace

TEST_F (ChannelDialTest, ClicksRunClockwiseThroughUAndBackToOne)
{
    ASSERT_EQ (dial.getPosition(), 1); // channel "1" is the default
    HostLog log (channel);

    const int positions[] = { 2, 3, 4, 5, 6, 0, 1 };
    for (int expected : positions)
    {
        click();
        EXPECT_EQ (dial.getPosition(), expected);
    }

    EXPECT_EQ (log.events, gesture ("1") + gesture ("2") + gesture ("3") + gesture ("4") + gesture ("5")
                               + gesture ("6") + gesture ("0"));
}

TEST_F (ChannelDialTest, EighteenUnitsOfDragMakeOneStepEitherWay)
{
    HostLog log (channel);

    press (30.0f);
    drag (13.0f); // 17 up: not yet
    EXPECT_EQ (dial.getPosition(), 1);
    drag (12.0f); // 18 up
    EXPECT_EQ (dial.getPosition(), 2);
    release (12.0f);

    press (30.0f);
    drag (48.0f); // 18 down from the new press point
    drag (60.0f);
    EXPECT_EQ (dial.getPosition(), 1);
    drag (66.0f); // 36 down: the second step down reaches "U"
    EXPECT_EQ (dial.getPosition(), 0);
    release (66.0f);

    // Positions 2, 1 and "U" are the choices 1, 0 and 6.
    EXPECT_EQ (log.events, gesture ("1") + gesture ("0") + gesture ("6"));
}

TEST_F (ChannelDialTest, DraggingBackStepsBackAndTheReleaseAtThePressPointIsAClick)
{
    press (100.0f);

    // Each row: pointer y of one drag event and the position after it.
    const struct { float y; int position; } drags[] = {
        { 82.0f, 2 },   // one 18-unit step up
        { 64.0f, 3 },   // two
        { 80.0f, 2 },   // back to one
        { 100.0f, 1 },  // back at the press point
        { 140.0f, 0 },  // 40 down at once: still a single step
    };
    for (const auto& d : drags)
    {
        drag (d.y);
        EXPECT_EQ (dial.getPosition(), d.position) << "at y " << d.y;
    }

    drag (95.0f); // within 18 units of the press point again
    EXPECT_EQ (dial.getPosition(), 1);
    release (95.0f);
    EXPECT_EQ (dial.getPosition(), 2); // counted as a click
}

TEST_F (ChannelDialTest, JumpPastSeveralMarksMovesOnlyOnePosition)
{
    press (50.0f);
    drag (10.0f); // 40 up at once
    EXPECT_EQ (dial.getPosition(), 2);
    drag (-4.0f); // 54 up: the count was already two, now three
    EXPECT_EQ (dial.getPosition(), 3);
    release (-4.0f);
    EXPECT_EQ (dial.getPosition(), 3);
}

TEST_F (ChannelDialTest, WheelStepsLikeTheKnobsAndWraps)
{
    // Each row: one vertical wheel event and the position after it.
    const struct { float dy; bool smooth; int position; } events[] = {
        { 0.05f, true, 1 },
        { 0.05f, true, 1 },
        { 0.05f, true, 2 },   // 0.15 gathered, and gathering starts afresh
        { -0.01f, false, 1 }, // a notched wheel steps every event, down for negative movement
        { -0.01f, false, 0 },
        { -0.01f, false, 6 }, // wraps from "U" to "6"
        { 0.0f, false, 6 },   // no movement: no direction to step in
        { 0.02f, false, 0 },
    };

    for (const auto& e : events)
    {
        turnWheel (e.dy, e.smooth);
        EXPECT_EQ (dial.getPosition(), e.position) << "after " << e.dy;
    }
}

TEST_F (ChannelDialTest, StepWrapsForAnyDelta)
{
    // Each row: a position to start from (through the host), a delta and the position after.
    const struct { int from, delta, to; } cases[] = {
        { 1, 20, 0 }, { 1, -20, 2 }, { 0, -1, 6 }, { 6, 1, 0 }, { 3, -7, 3 }, { 0, -15, 6 },
    };

    for (const auto& c : cases)
    {
        hostSets (channel, (float) (c.from == 0 ? 6 : c.from - 1));
        ASSERT_EQ (dial.getPosition(), c.from);
        dial.step (c.delta);
        EXPECT_EQ (dial.getPosition(), c.to) << c.from << " + " << c.delta;
    }
}

TEST_F (ChannelDialTest, HostChoosingUTurnsTheDialAndItsStripToTheTop)
{
    // Seven frames at 3 x the dial's 65 x 65 units: frame p is grey level 30 p.
    const auto strip = gradedStrip (195, 7, 30);
    dial.strip = &strip;

    hostSets (channel, 6.0f); // "U"
    EXPECT_EQ (dial.getPosition(), 0);
    EXPECT_EQ (renderComponent (dial, 3.0f, juce::Colours::red).getPixelAt (97, 97).getGreen(), 0);

    hostSets (channel, 3.0f); // "4"
    EXPECT_EQ (dial.getPosition(), 4);
    EXPECT_EQ (renderComponent (dial, 3.0f, juce::Colours::red).getPixelAt (97, 97).getGreen(), 120);
}
