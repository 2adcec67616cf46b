#pragma once

#include <juce_graphics/juce_graphics.h>

/** Copies the 480 rows of 640 ARGB pixels of source into destination, each row through its own
    image's line stride. The source must be 640 x 480 ARGB;
    a null destination is first made a 640 x 480 ARGB image, otherwise it must be one. */
void copyPicture (const juce::Image& source, juce::Image& destination);
