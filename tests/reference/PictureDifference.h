#pragma once

#include <juce_graphics/juce_graphics.h>

/** How far one picture is from another, over the red, green and blue bytes of every pixel. */
struct PictureDifference
{
    bool sameSize = false;
    double mean = 0.0;  // mean absolute difference per colour byte
    int largest = 0;    // largest absolute difference of any colour byte
    juce::Image picture; // the differences, eight times brighter, for people to look at

    static PictureDifference between (const juce::Image& actual, const juce::Image& expected);

    /** Equal but for a stray rounding step: the pictures come out byte for byte the same on
        every run and through either width of the display pass's vector code, so a grid line
        moved by a pixel or a colour shifted by a few steps fails. */
    bool withinTolerance() const { return sameSize && mean <= maxMean && largest <= maxLargest; }

    static constexpr double maxMean = 0.02;
    static constexpr int maxLargest = 2;
};
