#pragma once

#include <vector>

/** Where each output pixel of the tube looks in the picture (PictureSize.h) and how bright it is.

    Four parallel vectors, one entry per output pixel, row-major at the component's width
    (entry y * width + x). Built on a resize or a new backdrop; a frame only reads them.
*/
struct ScreenMaps
{
    static constexpr int glassOnly = -1;
    static constexpr int outsideScreen = -2;
    /** Colour of the pixels outside the screen when there is no backdrop. */
    static constexpr unsigned int bezelColour = 0xff0a0a09;

    /** Picture pixel shown here (sy * pictureWidth + sx), -1 for glass without picture, -2 outside the screen.

        An output made at another size than the tube's own samples the picture by area instead:
        the index is then that of the top-left of four picture pixels (sx, sy), (sx + 1, sy),
        (sx, sy + 1), (sx + 1, sy + 1), and the bits above it hold how much of the right column
        and of the lower row the output pixel takes, in steps of 1 / weightOne. */
    std::vector<int> sourceIndex;

    static constexpr int indexBits = 19; // 640 x 480 pixels fit below 2^19
    static constexpr int weightBits = 6;
    static constexpr int weightOne = 32;
    static constexpr int indexMask = (1 << indexBits) - 1;
    static constexpr int weightMask = (1 << weightBits) - 1;

    static constexpr int packTaps (int index, int rightWeight, int lowerWeight) noexcept
    {
        return index | rightWeight << indexBits | lowerWeight << (indexBits + weightBits);
    }
    static constexpr int tapIndex (int packed) noexcept { return packed & indexMask; }
    static constexpr int rightWeight (int packed) noexcept { return (packed >> indexBits) & weightMask; }
    static constexpr int lowerWeight (int packed) noexcept { return (packed >> (indexBits + weightBits)) & weightMask; }
    /** Bloom cell of that picture pixel, (sy / 4) * 160 + sx / 4; 0 where sourceIndex is negative. */
    std::vector<int> bloomIndex;
    /** Brightness factor: barrel fall-off, scanline and vignette (0 outside the screen). */
    std::vector<float> gain;
    /** Additive glare level on the 0..255 scale (0 outside the screen). */
    std::vector<float> glare;

    /** Per output row, the columns from the first to one past the last that show the picture
        (begin = end when none does). Outside them a row is glass and bezel, which no frame
        changes. */
    struct Span
    {
        int begin = 0, end = 0;
    };
    std::vector<Span> pictureSpans;
};
