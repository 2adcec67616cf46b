#pragma once

#include "panel/PictureStrip.h"

namespace controls
{
/** What the panel's controls share about their pictures: the strip the panel handed them (null
    until it does, and then the control draws itself with vectors). The strip belongs to the
    shared picture table, never to the control. */
class Pictured
{
public:
    const PictureStrip* strip = nullptr;

    /** Draws frame `index` of the strip stretched onto `area`; indices outside the strip draw its
        first or last frame, and an invalid image draws nothing. */
    static void drawFrame (const PictureStrip& strip, juce::Graphics& g, int index, juce::Rectangle<int> area);
};
} // namespace controls
