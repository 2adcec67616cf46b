#pragma once

#include <juce_graphics/juce_graphics.h>

/** Size of the tube's output image for the scale it is shown at, and where each output pixel sits
    on the tube.

    Shown scaled (the editor's zoom, a display's scale), a tube whose output had its own size in
    units would be resampled by every paint, a cost that dwarfs the display pass. So the output is
    made at the physical pixel size instead and lands one to one on device pixels. It gets one
    extra pixel on every side, so that it still covers all the device pixels that the tube touches
    when its edges fall between them and the drawing rounds its position to whole pixels. The
    display pass then samples the picture by the area each output pixel covers, so thin lines stay
    unbroken when the picture is shrunk and sharp when it is enlarged.

    At a scale of 1 the output keeps the tube's own size. Past largestPhysicalArea (a pop-out
    picture blown up to a very large display) the output stops growing: it is made at the largest
    scale within that area and the paint enlarges it the rest of the way.
*/
struct OutputLayout
{
    int width = 0;               // output image size in pixels
    int height = 0;
    int margin = 0;              // output pixels beyond each edge of the tube
    float pixelsPerUnitX = 1.0f; // output pixels per tube unit, across and down
    float pixelsPerUnitY = 1.0f;

    // The zoom-1.6 editor on a screen at twice the pixel density, with room for its margin.
    static constexpr int largestPhysicalArea = 2080 * 1568;

    /** The layout for a tube of tubeWidth x tubeHeight units drawn at scale device pixels per unit. */
    static OutputLayout forScale (int tubeWidth, int tubeHeight, float scale) noexcept;

    /** True when the output has the tube's own size (no margin, one pixel per unit); the display
        pass then takes the nearest picture pixel, otherwise the area an output pixel covers. */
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
