#include "ControlTesting.h"

#include "panel/Slide3.h"
#include "processor/ParameterSet.h"

using namespace controltesting;

namespace
{
struct Slide3Test : ControlTest
{
    juce::RangedAudioParameter& display = parameter (ParameterSet::ids::display);
    controls::Slide3 slide { display, { "WAVE", "X-Y", "LAB" } };

    // The control is 70 units high: its rows are centred at 17.6, 35 and 52.4.
    Slide3Test() { slide.setBounds (0, 0, 72, 70); }

    void press (float x, float y) { slide.mouseDown (mouseAt (slide, x, y)); }
    void drag (float x, float y) { slide.mouseDrag (mouseAt (slide, x, y)); }
    void release (float x, float y) { slide.mouseUp (mouseAt (slide, x, y)); }
    void click (float y) { press (40.0f, y); release (40.0f, y); }
};
} // namespace

TEST_F (Slide3Test, ClicksStepDownAndWrapToTheTop)
{
    ASSERT_EQ (slide.getPosition(), 0);
    HostLog log (display);

    click (17.6f);
    EXPECT_EQ (slide.getPosition(), 1);
    click (17.6f); // where the click lands does not matter
    EXPECT_EQ (slide.getPosition(), 2);
    click (60.0f);
    EXPECT_EQ (slide.getPosition(), 0);

    EXPECT_EQ (log.events, gesture ("1") + gesture ("2") + gesture ("0"));
}

TEST_F (Slide3Test, SmallOrSidewaysMovementIsStillAClick)
{
    HostLog log (display);

    press (40.0f, 17.5f);
    drag (40.0f, 20.5f); // exactly 3 down
    drag (5.0f, 14.5f);  // exactly 3 up, far to the side
    release (5.0f, 14.5f);

    EXPECT_EQ (slide.getPosition(), 1);
    EXPECT_EQ (log.events, gesture ("1"));
}

TEST_F (Slide3Test, DragFollowsTheRowUnderThePointer)
{
    HostLog log (display);

    // Each row: pointer y of one drag event from a press at the top row, and the position after.
    const struct { float y; int position; } drags[] = {
        { 25.0f, 0 },   // moved, but still nearest the top row
        { 30.0f, 1 },   // past the middle between top and centre rows
        { 45.0f, 2 },
        { 66.0f, 2 },
        { 500.0f, 2 },  // far below: held at the bottom
        { -200.0f, 0 }, // far above: held at the top
    };

    press (40.0f, 17.6f);
    for (const auto& d : drags)
    {
        drag (40.0f, d.y);
        EXPECT_EQ (slide.getPosition(), d.position) << "at y " << d.y;
    }
    release (40.0f, -200.0f);

    EXPECT_EQ (slide.getPosition(), 0); // the release of a drag does not step
    EXPECT_EQ (log.events, gesture ("1") + gesture ("2") + gesture ("0"));
}

TEST_F (Slide3Test, DragEndingOnTheShownRowWritesNothing)
{
    hostSets (display, 1.0f);
    HostLog log (display);

    press (40.0f, 35.0f);
    drag (40.0f, 41.0f);
    drag (40.0f, 29.0f);
    release (40.0f, 33.0f);

    EXPECT_EQ (slide.getPosition(), 1);
    EXPECT_TRUE (log.events.empty());
}

TEST_F (Slide3Test, EachPressStartsAFreshClickOrDrag)
{
    press (40.0f, 17.6f);
    drag (40.0f, 52.4f);
    release (40.0f, 52.4f);
    ASSERT_EQ (slide.getPosition(), 2);

    click (52.4f); // a new press forgets the earlier drag
    EXPECT_EQ (slide.getPosition(), 0);
}

TEST_F (Slide3Test, FollowsTheHost)
{
    for (int choice : { 2, 1, 0 })
    {
        hostSets (display, (float) choice);
        EXPECT_EQ (slide.getPosition(), choice);
    }
}
