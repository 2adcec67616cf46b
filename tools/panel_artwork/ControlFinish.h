#pragma once

#include "panel/PanelControl.h"

#include <juce_graphics/juce_graphics.h>

/** The finish that the panel artwork adds around a control's own vector drawing: what goes under
    it (contact shadows) and over it (knurling, specular glints, lamp glass and glow). Both draw
    in the control's logical space, width x height units. */
namespace controlfinish
{
using Kind = PanelControl::Kind;

void under (juce::Graphics& g, Kind kind, float width, float height, int state, int states);
void over (juce::Graphics& g, Kind kind, float width, float height, int state, int states);
} // namespace controlfinish
