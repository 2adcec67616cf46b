/*
 * Checks when the tube shows a knob readout. A knob turned through `setIndex` with `true` writes
 * "Label value" into the panel's tube and sets its readout time to 1.8. A change made through the
 * parameter moves the knob but writes nothing. An open pop-out's own tube stays blank.
 * `TubeTestAccess` reads and resets the tube's readout state.
 */
#include "PanelFixture.h"

#include "tube/TubeTestAccess.h"

#include <gtest/gtest.h>

using namespace panelfixture;

TEST (KnobReadout, EachKnobShowsItsLabelAndValueTextOnThePanelsScreen)
{
    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, noPictures());

    struct Case
    {
        controls::StepKnob& knob;
        const char* id;
        const char* label;
        int index;
    };
    const Case cases[] = { { panel.sizeKnob, "size", "Size", 6 },
                           { panel.sweepKnob, "sweep", "Sweep", 7 },
                           { panel.brightKnob, "bright", "Bright", 1 },
                           { panel.focusKnob, "focus", "Focus", 0 } };

    for (const auto& c : cases)
    {
        // Zeroing the time first means the 1.8 check can only pass if this case set it, not the
        // one before.
        TubeTestAccess::readoutTime (panel.tube) = 0.0;
        c.knob.setIndex (c.index, true);

        auto* parameter = processor.apvts.getParameter (c.id);
        // The expected text comes from the parameter's own formatting at the step's normalised
        // value, so it holds whatever units the parameter prints.
        const auto text = parameter->getText (parameter->convertTo0to1 ((float) c.index), 32);
        EXPECT_EQ (TubeTestAccess::readout (panel.tube), juce::String (c.label) + " " + text) << c.id;
        EXPECT_DOUBLE_EQ (TubeTestAccess::readoutTime (panel.tube), 1.8) << c.id;
    }
}

TEST (KnobReadout, AHostChangeShowsNoReadout)
{
    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, noPictures());

    auto* size = processor.apvts.getParameter ("size");
    // A processor-side change: the knob follows to index 2, but the tube's text and time stay at
    // their initial empty and zero.
    size->setValueNotifyingHost (size->convertTo0to1 (2.0f));
    EXPECT_EQ (panel.sizeKnob.getIndex(), 2);
    EXPECT_TRUE (TubeTestAccess::readout (panel.tube).isEmpty());
    EXPECT_EQ (TubeTestAccess::readoutTime (panel.tube), 0.0);
}

TEST (KnobReadout, ThePopOutScreenShowsNone)
{
    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, noPictures());
    panel.popOut = std::make_unique<MarviWindow> (processor, panel);

    panel.brightKnob.setIndex (6, true);
    // Shows the turn did make a readout, so the empty pop-out tube below is not just a missing
    // readout.
    EXPECT_TRUE (TubeTestAccess::readout (panel.tube).startsWith ("Bright "));
    // Read only; the accessor just needs a non-const tube.
    auto& popOutTube = const_cast<Tube&> (panel.popOut->getPicture().getTube());
    EXPECT_TRUE (TubeTestAccess::readout (popOutTube).isEmpty());
}
