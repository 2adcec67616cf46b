#pragma once

#include <juce_graphics/juce_graphics.h>

/** Blends a solid colour over a float rectangle of an ARGB image, with the very pixels that
    juce::Graphics::fillRect gives on an untransformed, unclipped context of that image (the
    same edge coverage and the same blend), but without setting up the context's state and a
    bitmap for every call, and blending the rows of the rectangle several pixels at a time. The
    beam paints a couple of thousand small rectangles a frame, where the context's per-call cost
    and a pixel-by-pixel blend would be most of the work.
*/
void fillRectDirect (const juce::Image::BitmapData& data, juce::Rectangle<float> area, juce::Colour colour) noexcept;

/** Blends a colour over the whole image: the same pixels as juce::Graphics::fillAll with it. */
void fillAllDirect (const juce::Image::BitmapData& data, juce::Colour colour) noexcept;
