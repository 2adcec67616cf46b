#pragma once

#include <juce_graphics/juce_graphics.h>

/** Copies the rows of ARGB pixels of a whole picture (PictureSize.h) from source into destination,
    each row through its own image's line stride. The source must be a picture-sized ARGB image;
    a null destination is first made one, otherwise it must be one. */
void copyPicture (const juce::Image& source, juce::Image& destination);
