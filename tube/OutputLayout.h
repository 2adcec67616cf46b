#pragma once

#include <juce_graphics/juce_graphics.h>

/** Size of the tube's output image for the scale it is shown at, and where each output pixel sits
    on the tube.

    Shown scaled (the editor's zoom, a display's scale), a tube whose output had its own size in
    units would be resampled by every paint, a cost that dwarfs the display pass. So the output is
    made at the physical pixel size instead and lands one to one on device pixels. It gets one
    extra pixel on every side, so that it still covers all the device pixels that the tube touches
    when its edges fall between them and the drawing rounds its position to whole pixels.

    At a scale of 1, or when the physical size would exceed the 1024 x 768 that the display pass
    is budgeted for (a pop-out picture blown up to a large display), the output keeps the tube's
    own size and is scaled by the paint. So it does when shrunk below 0.8: the display pass takes
    one picture pixel per output pixel, and shrunk that far it would skip too many of the thin
    lines (grid, trace edges) that resampling averages in.
*/
struct OutputLayout
{
    int width = 0;               // output image size in pixels
    int height = 0;
    int margin = 0;              // output pixels beyond each edge of the tube
    float pixelsPerUnitX = 1.0f; // output pixels per tube unit, across and down
    float pixelsPerUnitY = 1.0f;

    static constexpr int largestPhysicalArea = 1024 * 768;
    static constexpr float smallestPhysicalScale = 0.8f;

    /** The layout for a tube of tubeWidth x tubeHeight units drawn at scale device pixels per unit. */
    static OutputLayout forScale (int tubeWidth, int tubeHeight, float scale) noexcept;

    /** True when the output has the tube's own size (no margin, one pixel per unit). */
    bool isLogical() const noexcept { return margin == 0; }

    /** Tube coordinates of the centre of output column x and row y. */
    float unitX (int x) const noexcept { return ((float) (x - margin) + 0.5f) / pixelsPerUnitX; }
    float unitY (int y) const noexcept { return ((float) (y - margin) + 0.5f) / pixelsPerUnitY; }

    /** Maps output pixels onto tube coordinates. */
    juce::AffineTransform toTube() const noexcept;

    /** True when, drawn through toTube() into a context of this scale, the output lands within a
        small fraction of a pixel of one to one, so a plain copy (rounded to whole pixels) shows it. */
    bool landsOneToOne (float scale) const noexcept;
};
