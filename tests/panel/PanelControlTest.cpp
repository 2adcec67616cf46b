/*
 * Ties the `panelControls` table to the processor and the panel. Each entry sits at the index of
 * its own id, names an existing parameter with a matching frame count and label, and has a
 * parameter of its own. `control(id)` returns the very member that draws that entry.
 */
#include "PanelFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace panelfixture;

TEST (PanelControl, EachEntryIsItsOwnIndexAndHasAFrameForEveryValueOfItsParameter)
{
    MarvistrelProcessor processor;
    std::set<std::string> parameters;

    for (size_t i = 0; i < panelControls.size(); ++i)
    {
        const auto& control = panelControls[i];
        // Id equals position, so the table and the picture strips can be indexed by id, as
        // PanelFixture's helpers do.
        EXPECT_EQ ((size_t) control.id, i);

        const auto* parameter = processor.apvts.getParameter (control.parameter);
        ASSERT_NE (parameter, nullptr) << control.parameter;
        // A strip needs one frame per parameter step.
        EXPECT_EQ (control.frames, parameter->getNumSteps()) << control.parameter;
        EXPECT_EQ (juce::String (control.label), parameter->getName (100)) << control.parameter;
        parameters.insert (control.parameter);
    }

    // The set drops repeats, so equal sizes mean no two entries share a parameter.
    EXPECT_EQ (parameters.size(), panelControls.size()); // one control per parameter
}

TEST (PanelControl, EveryEntryNamesThePanelMemberThatIsThatControl)
{
    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, noPictures());

    const struct { PanelControl::Id id; juce::Component* member; } cases[] = {
        { PanelControl::power, &panel.powerLever },   { PanelControl::size, &panel.sizeKnob },
        { PanelControl::sweep, &panel.sweepKnob },    { PanelControl::bright, &panel.brightKnob },
        { PanelControl::focus, &panel.focusKnob },    { PanelControl::hold, &panel.holdLever },
        { PanelControl::channel, &panel.channelDial }, { PanelControl::display, &panel.displaySwitch },
    };

    for (const auto& c : cases)
    {
        const auto control = panel.control (c.id);
        EXPECT_EQ (&control.component, c.member) << panelControls[c.id].parameter;
        // The pictured part must be the same object as the member, seen through its
        // `controls::Pictured` base.
        EXPECT_EQ (dynamic_cast<controls::Pictured*> (c.member), &control.pictured) << panelControls[c.id].parameter;
    }
}
