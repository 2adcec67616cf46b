#pragma once

#include <juce_graphics/juce_graphics.h>

/** Blends a solid colour over a float rectangle of an ARGB image, with the very pixels that
    juce::Graphics::fillRect gives on an untransformed, unclipped context of that image (the
    same edge coverage and the same blend), but without setting up the context's state and a
    bitmap for every call. The beam paints a few thousand small rectangles a frame, where that
    per-call cost would be most of the work.
*/
void fillRectDirect (const juce::Image::BitmapData& data, juce::Rectangle<float> area, juce::Colour colour) noexcept;
