#pragma once

#include <juce_graphics/juce_graphics.h>

namespace controls
{
/** One control's picture: its frames stacked top to bottom (frame 0 at the top) at three times
    the control's logical size, and where the control sits on the 760 x 680 panel. */
struct PictureStrip
{
    juce::Image image;
    juce::Rectangle<int> bounds;
    int frames = 1;
};
} // namespace controls
