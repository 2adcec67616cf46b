#include "ControlTesting.h"

#include "panel/Lever.h"
#include "processor/ParameterSet.h"

using namespace controltesting;

namespace
{
struct LeverTest : ControlTest
{
    juce::RangedAudioParameter& power = parameter (ParameterSet::ids::power);
    juce::RangedAudioParameter& hold = parameter (ParameterSet::ids::hold);
    controls::Lever powerLever { power, "ON", "OFF", true };
    controls::Lever holdLever { hold, "ON", "OFF", false };

    LeverTest()
    {
        powerLever.setBounds (0, 0, 86, 70);
        holdLever.setBounds (0, 0, 66, 70);
    }

    static void press (controls::Lever& lever) { lever.mouseDown (mouseAt (lever, 40.0f, 35.0f)); }
};

// In the lever's own units: the drawing is scaled by 1.2 about the top-left corner.
constexpr float unit = 1.2f;
constexpr float cy = 70.0f / unit / 2.0f;
const auto lampCentre = juce::Point<float> (64.5f, cy) * unit;
const auto topLabelBox = juce::Rectangle<float> (0.0f, cy - 21.0f, 26.0f, 10.0f) * unit;
const auto bottomLabelBox = juce::Rectangle<float> (0.0f, cy + 11.0f, 26.0f, 10.0f) * unit;
const juce::Colour lit (0xffe9822a), unlit (0xff7d5b36);
} // namespace

TEST_F (LeverTest, ShowsTheParametersFromTheStart)
{
    EXPECT_TRUE (powerLever.isOn());
    EXPECT_FALSE (holdLever.isOn());
}

TEST_F (LeverTest, EachPressTogglesAsAGestureOfItsOwn)
{
    HostLog log (hold);

    press (holdLever);
    EXPECT_TRUE (holdLever.isOn());
    holdLever.mouseUp (mouseAt (holdLever, 40.0f, 35.0f)); // the release does nothing
    EXPECT_TRUE (holdLever.isOn());

    // A double-click is two presses: toggled twice, back where it was.
    press (holdLever);
    holdLever.mouseUp (mouseAt (holdLever, 40.0f, 35.0f, 2));
    press (holdLever);
    holdLever.mouseUp (mouseAt (holdLever, 40.0f, 35.0f, 2));
    holdLever.mouseDoubleClick (mouseAt (holdLever, 40.0f, 35.0f, 2));
    EXPECT_TRUE (holdLever.isOn());

    EXPECT_EQ (log.events, gesture ("1") + gesture ("0") + gesture ("1"));
}

TEST_F (LeverTest, FollowsTheHostAboveOneHalf)
{
    // Each row: a normalised value the host sends and whether the lever must show on.
    const struct { float normalised; bool on; } cases[] = {
        { 0.0f, false }, { 0.49f, false }, { 0.51f, true }, { 1.0f, true }, { 0.2f, false },
    };

    for (const auto& c : cases)
    {
        power.setValueNotifyingHost (c.normalised);
        hold.setValueNotifyingHost (c.normalised);
        EXPECT_EQ (powerLever.isOn(), c.on) << c.normalised;
        EXPECT_EQ (holdLever.isOn(), c.on) << c.normalised;
    }
}

TEST_F (LeverTest, VectorDrawingLightsTheLabelAndLampOfItsState)
{
    const float scale = 3.0f;
    const auto background = juce::Colour (0xff151413);

    for (bool on : { true, false })
    {
        hostSets (power, on ? 1.0f : 0.0f);
        const auto image = renderComponent (powerLever, scale, background);

        // The lit label carries the amber colour, the other the dim brown.
        const auto& litBox = on ? topLabelBox : bottomLabelBox;
        const auto& unlitBox = on ? bottomLabelBox : topLabelBox;
        EXPECT_GT (countNear (image, scale, litBox, lit, 12), 5) << "on " << on;
        EXPECT_EQ (countNear (image, scale, unlitBox, lit, 12), 0) << "on " << on;
        EXPECT_GT (countNear (image, scale, unlitBox, unlit, 12), 5) << "on " << on;

        const auto lamp = pixelAt (image, scale, lampCentre.x, lampCentre.y);
        EXPECT_EQ (lamp, on ? juce::Colour (0xffff3a2a) : juce::Colour (0xff3a120e)) << "on " << on;

        // The handle (17 x 16, grey-brown) sits at the top of the 40-unit slot when on, at its
        // bottom when off; the slot around it is near black.
        // Looked at between the handle's top highlight and its first grip ridge.
        const float slotTop = cy - 20.0f;
        const float upperHandle = (slotTop + 0.5f + 2.8f) * unit;
        const float lowerHandle = (slotTop + 0.5f + 23.0f + 2.8f) * unit;
        const float slotMiddle = 41.0f * unit;
        const auto upper = pixelAt (image, scale, slotMiddle, upperHandle);
        const auto lower = pixelAt (image, scale, slotMiddle, lowerHandle);
        EXPECT_GT ((on ? upper : lower).getBrightness(), 0.13f) << "on " << on;
        EXPECT_LT ((on ? lower : upper).getBrightness(), 0.07f) << "on " << on;
    }
}

TEST_F (LeverTest, LeverWithoutLampDrawsNoLamp)
{
    hostSets (hold, 1.0f);
    holdLever.setBounds (0, 0, 86, 70); // room where a lamp would be
    const auto image = renderComponent (holdLever, 3.0f, juce::Colours::black);
    EXPECT_EQ (countNear (image, 3.0f, { lampCentre.x - 6.0f, lampCentre.y - 6.0f, 12.0f, 12.0f }, juce::Colour (0xffff3a2a), 60), 0);
}
