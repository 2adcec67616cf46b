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

    /** Draws frame `index` of `pictures` stretched onto `area`; indices outside the strip draw its
        first or last frame, and an invalid image draws nothing. */
    void drawFrame (const PictureStrip& pictures, juce::Graphics& g, int index, juce::Rectangle<int> area);

    /** The strip shrunk to the size its frames last had on the device, every frame on whole
        pixels. Only the latest size is kept: a control is shown at one size at a time, and a
        copy per zoom step would pile up. Empty while the frames are drawn from the strip itself
        (at 3 x and above, where nothing is lost). */
    struct ScaledStrip
    {
        juce::Image source;
        int frames = 0;
        juce::Rectangle<int> frameSize;
        juce::Image image;
    };
    ScaledStrip scaled;

private:
    const juce::Image& imageFor (const PictureStrip& pictures, int frames, int width, int height);
};
} // namespace controls
