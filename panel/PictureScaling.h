#pragma once

#include <juce_graphics/juce_graphics.h>

/** A high-quality copy of `picture` at width x height pixels that keeps fine detail at any
    shrink: each pixel is the average of the picture's area it covers. Enlarging goes through
    JUCE's high-quality resampling. The picture itself comes back when it already has that size;
    an invalid picture or an empty size gives an invalid image. */
juce::Image shrinkSmoothly (const juce::Image& picture, int width, int height);
