#pragma once

#include <juce_graphics/juce_graphics.h>

/** The two embedded pictures of channel U, decoded once per process and shared by every tube.

    scene: the 416 x 416 card picture. sheet: the robot's head in 40 poses of 216 x 232, stacked
    top to bottom; each frame repeats the scene's region at (8, 43) with the head posed. Either is
    a null image when its bytes do not decode, and the tube then simply draws without it.
*/
struct TestPictures
{
    juce::Image scene;
    juce::Image sheet;
};

/** The module's one record, built on the first call (message thread) and only read afterwards. */
const TestPictures& testPictures();
