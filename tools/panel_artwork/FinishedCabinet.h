#pragma once

#include <juce_graphics/juce_graphics.h>

/** The television cabinet as a finished object: the vector cabinet's layout dressed in walnut,
    bakelite, chrome and brushed metal, lit from the upper left. Draws in panel units into a
    context scaled by `scale` (the picture's pixels per panel unit). Controls are not drawn. */
void drawFinishedCabinet (juce::Graphics& g, float scale, const juce::Image& wordmark,
                          const juce::Typeface::Ptr& titleTypeface);
