/*
 * Pins down the panel's geometry: the fixed screen, cabinet and strip rectangles, and where each
 * control sits and whether it draws a picture strip, using the tables built in PanelFixture. It
 * also fixes the child order, with the tube lowest, and checks that a new panel takes its
 * controls' states from the processor's parameters.
 */
#include "PanelFixture.h"

#include <gtest/gtest.h>

using namespace panelfixture;

TEST (MarvistrelContentLayout, TheConstantsPlaceScreenCabinetAndStrip)
{
    // The screen lies inside the cabinet, and the control strip runs below it at the cabinet's
    // width: 598 is 12 below the cabinet's bottom at 586.
    EXPECT_EQ (MarvistrelContent::screenBounds, juce::Rectangle<int> (58, 50, 644, 483));
    EXPECT_EQ (MarvistrelContent::cabinetBounds, juce::Rectangle<int> (32, 24, 696, 562));
    EXPECT_EQ (MarvistrelContent::controlStripBounds, juce::Rectangle<int> (32, 598, 696, 70));
}

TEST (MarvistrelContentLayout, WithoutPicturesTheControlsTakeTheFallbackPlacesAndDrawVectors)
{
    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, noPictures());

    // The panel keeps this logical size whatever picture table it gets.
    EXPECT_EQ (panel.getLocalBounds(), juce::Rectangle<int> (0, 0, 760, 680));
    EXPECT_EQ (panel.tube.getBounds(), MarvistrelContent::screenBounds);

    // Fallback places in table order: power lever, the four knobs 53 square and 67 apart (179,
    // 246, 313, 380), hold lever, channel dial, display switch.
    const juce::Rectangle<int> expected[] = { { 60, 598, 86, 70 },  { 179, 606, 53, 53 }, { 246, 606, 53, 53 },
                                              { 313, 606, 53, 53 }, { 380, 606, 53, 53 }, { 457, 598, 66, 70 },
                                              { 543, 600, 65, 65 }, { 634, 598, 72, 70 } };
    const auto placed = controlsInTableOrder (panel);
    const auto pictured = picturedInTableOrder (panel);
    for (size_t i = 0; i < placed.size(); ++i)
    {
        EXPECT_EQ (placed[i]->getBounds(), expected[i]) << "control " << i;
        // A null strip means the control draws itself with vectors.
        EXPECT_EQ (pictured[i]->strip, nullptr) << "control " << i;
    }
}

TEST (MarvistrelContentLayout, WithPicturesEveryControlTakesItsStripAndItsPlace)
{
    MarvistrelProcessor processor;
    const auto& table = fullPictures();
    MarvistrelContent panel (processor, table);

    const auto placed = controlsInTableOrder (panel);
    const auto pictured = picturedInTableOrder (panel);
    for (size_t i = 0; i < placed.size(); ++i)
    {
        // With pictures, each control is placed at its strip's bounds. makePictures copies them
        // from `panelControls`, so table and control agree.
        EXPECT_EQ (placed[i]->getBounds(), table.strips[i].bounds) << "control " << i;
        EXPECT_EQ (pictured[i]->strip, &table.strips[i]) << "control " << i;
    }
}

TEST (MarvistrelContentLayout, AMissingStripLeavesOnlyThatControlDrawingVectorsInItsTablePlace)
{
    MarvistrelProcessor processor;
    // Entry 6, the channel dial, keeps its bounds and frame count but gets no image.
    const auto table = makePictures (true, 6);
    MarvistrelContent panel (processor, table);

    EXPECT_EQ (panel.channelDial.strip, nullptr);
    // The dial without an image still takes the table's bounds rather than a fallback place.
    EXPECT_EQ (panel.channelDial.getBounds(), table.strips[6].bounds);
    // Its neighbours keep their strips; entry 1 is the size knob.
    EXPECT_EQ (panel.sizeKnob.strip, &table.strips[1]);
}

TEST (MarvistrelContentLayout, StripsWithoutABackgroundAreNotUsed)
{
    // A photographed control on the vector cabinet would look pasted on.
    MarvistrelProcessor processor;
    // Every strip has an image here; only the background is missing.
    const auto table = makePictures (false);
    MarvistrelContent panel (processor, table);

    const auto pictured = picturedInTableOrder (panel);
    for (size_t i = 0; i < pictured.size(); ++i)
        EXPECT_EQ (pictured[i]->strip, nullptr) << "control " << i;
    // Same fallback place as in the no-pictures test, so the whole vector layout is used.
    EXPECT_EQ (panel.sizeKnob.getBounds(), juce::Rectangle<int> (179, 606, 53, 53));
}

TEST (MarvistrelContentLayout, ChildrenLieInTheirOrderWithTheTubeAtTheBottom)
{
    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, noPictures());

    // Index 0 is drawn first, so the tube lies under every control. This order differs from the
    // table's: the display switch comes second.
    const juce::Component* expected[] = { &panel.tube,      &panel.powerLever, &panel.displaySwitch,
                                          &panel.sizeKnob,  &panel.sweepKnob,  &panel.brightKnob,
                                          &panel.focusKnob, &panel.holdLever,  &panel.channelDial };
    ASSERT_EQ (panel.getNumChildComponents(), 9);
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ (panel.getChildComponent (i), expected[i]) << "child " << i;
        EXPECT_TRUE (expected[i]->isVisible()) << "child " << i;
    }
}

TEST (MarvistrelContentLayout, ControlsShowTheirParametersCurrentValues)
{
    MarvistrelProcessor processor;
    // Takes plain parameter values and converts them to the normalised range before setting.
    auto set = [&] (const char* id, float value)
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    };
    set ("size", 7.0f);
    // The dial's position is not the raw value: channel 6 reads back as position 0 below.
    set ("channel", 6.0f);
    set ("display", 2.0f);
    set ("hold", 1.0f);
    set ("power", 0.0f);

    // Built after all values are set, so the controls must read them at construction, not from
    // later change callbacks.
    MarvistrelContent panel (processor, noPictures());
    EXPECT_EQ (panel.sizeKnob.getIndex(), 7);
    EXPECT_EQ (panel.channelDial.getPosition(), 0);
    EXPECT_EQ (panel.displaySwitch.getPosition(), 2);
    EXPECT_TRUE (panel.holdLever.isOn());
    EXPECT_FALSE (panel.powerLever.isOn());
}
