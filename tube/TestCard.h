#pragma once

#include "tube/PictureSize.h"
#include "tube/TestPictures.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Drawing pieces of the channel-U test card, in card pixels (the picture's size, origin top left). */
namespace testcard
{
constexpr float circleX = 320.0f, circleY = 232.0f, circleRadius = 208.0f;
constexpr int grainSize = pictureWidth * pictureHeight;

/** The picture circle as a path, for clipping. */
juce::Path circle();

/** Draws the whole card: ground, grid, stripe blocks, the scene with bars and grey steps inside
    the circle, the circle's outline and the maker's mark. Without a scene the circle keeps the
    ground and grid. */
void draw (juce::Graphics& g, const TestPictures& pictures);

/** The fixed grain pattern: one value in -20..20 per card pixel, the same in every tube and run. */
std::vector<juce::int8> makeGrain();

/** Columns of row y that lie inside the circle of centre (cx, cy) and radius r, limited to the
    picture's columns: start inclusive, end exclusive (empty outside the circle). */
juce::Range<int> gradeSpan (float cx, float cy, float r, int y);

/** One pixel of the warm grade: blue, green and red bytes in place, n the grain value. Colours
    move a quarter of the way to grey and turn warm and faded: black becomes (22, 16, 10). */
inline void gradePixel (juce::uint8* bgr, int n)
{
    const float blue = bgr[0], green = bgr[1], red = bgr[2];
    const float luma = 0.3f * red + 0.59f * green + 0.11f * blue;
    const auto grain = (float) n;
    auto toByte = [] (float v) { return (juce::uint8) juce::jlimit (0.0f, 255.0f, v); };
    bgr[2] = toByte (((luma - red) * 0.25f + red) * 0.86f + 22.0f + grain);
    bgr[1] = toByte (((luma - green) * 0.25f + green) * 0.84f + 16.0f + grain);
    bgr[0] = toByte (((luma - blue) * 0.25f + blue) * 0.78f + 10.0f + grain);
}
/** gradePixel over count neighbouring pixels (4 bytes each, alpha untouched) with their grain
    values, several at a time where the processor allows; the same bytes as one by one. */
void gradeRun (juce::uint8* pixels, const juce::int8* grain, int count) noexcept;
} // namespace testcard

/** Eight colour bars (white, yellow, cyan, green, magenta, red, blue, black) across the top of the
    circle of the given centre and radius, each a quarter radius apart and 50 px tall. */
void drawColourBars (juce::Graphics& g, float centreX, float centreY, float radius);
