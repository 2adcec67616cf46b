#pragma once

#include <juce_graphics/juce_graphics.h>

/** Vector pieces shared by the controls' drawings without pictures. Both draw in whatever
    coordinate space the caller has set up (the controls work in a space scaled by 1.2). */
namespace controls
{
/** A soft round shadow under a round control body of `radius`, dropped by `drop`. */
void drawSoftShadow (juce::Graphics& g, juce::Point<float> centre, float radius, float drop);

/** The slot and sliding handle of a vertical switch, the handle at `position` (0 = top). */
void drawSwitchBody (juce::Graphics& g, juce::Rectangle<float> area, int position, int positions);

/** A round body of `radius` lit from the upper left: a radial gradient from `light` near the
    top-left to `dark` towards the lower right. */
void drawDomedBody (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour light, juce::Colour dark);

/** The faint white catch-light along the upper-left edge of a round body, at `radius`. */
void drawRimLight (juce::Graphics& g, juce::Point<float> centre, float radius);

/** One label beside a switch in the current font, right-aligned in `box`: amber while its
    position is selected, dim brown otherwise. */
void drawSwitchLabel (juce::Graphics& g, const juce::String& text, bool lit, juce::Rectangle<float> box);
} // namespace controls
