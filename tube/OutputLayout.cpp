/*
 * Sizes the tube's output image for the scale it is shown at. At scale 1, or for invalid input,
 * forScale keeps the tube's own size. Otherwise it rounds the size to physical pixels, adds a
 * one-pixel margin and caps the area. toTube and landsOneToOne then use the pixels per unit that
 * forScale stored.
 */
#include "tube/OutputLayout.h"

#include <cmath>

namespace
{
// JUCE copies an image without resampling when the final transform's scale is within 0.002 of 1.
constexpr float oneToOneTolerance = 0.0015f;
} // namespace

OutputLayout OutputLayout::forScale (int tubeWidth, int tubeHeight, float scale) noexcept
{
    OutputLayout layout;
    layout.width = tubeWidth;
    layout.height = tubeHeight;

    // Such cases return the logical layout: the tube's size, no margin and one pixel per unit.
    if (tubeWidth <= 0 || tubeHeight <= 0 || ! std::isfinite (scale) || scale <= 0.0f
        || std::abs (scale - 1.0f) < oneToOneTolerance)
        return layout;

    // Past the largest area the scale shrinks until the output (margin included) fits it.
    const auto area = [=] (float s)
    {
        // The area counts the two-pixel margin. The 64-bit product keeps large scales from
        // overflowing.
        return (juce::int64) (juce::roundToInt ((float) tubeWidth * s) + 2)
             * (juce::int64) (juce::roundToInt ((float) tubeHeight * s) + 2);
    };
    auto madeScale = scale;
    if (area (madeScale) > (juce::int64) largestPhysicalArea)
    {
        // The square-root shrink lands close, but rounding can leave the area just over the limit,
        // so the loop trims 0.1% at a time.
        madeScale *= std::sqrt ((float) largestPhysicalArea / (float) area (madeScale));
        while (madeScale > 0.0f && area (madeScale) > (juce::int64) largestPhysicalArea)
            madeScale *= 0.999f;
    }

    // A 640 x 480 tube at scale 1.5 gives 960 x 720, an output of 962 x 722 and 1.5 pixels per
    // unit on each axis.
    const auto physicalWidth = juce::roundToInt ((float) tubeWidth * madeScale);
    const auto physicalHeight = juce::roundToInt ((float) tubeHeight * madeScale);

    if (physicalWidth <= 0 || physicalHeight <= 0)
        return layout;

    layout.margin = 1;
    layout.width = physicalWidth + 2;
    layout.height = physicalHeight + 2;
    // Taken from the rounded sizes, so these can differ slightly from scale and from each other.
    layout.pixelsPerUnitX = (float) physicalWidth / (float) tubeWidth;
    layout.pixelsPerUnitY = (float) physicalHeight / (float) tubeHeight;
    return layout;
}

juce::AffineTransform OutputLayout::toTube() const noexcept
{
    // The margin is removed before dividing, so output pixel (1, 1) maps to tube point (0, 0).
    return juce::AffineTransform::translation ((float) -margin, (float) -margin)
        .scaled (1.0f / pixelsPerUnitX, 1.0f / pixelsPerUnitY);
}

bool OutputLayout::landsOneToOne (float scale) const noexcept
{
    return std::abs (scale / pixelsPerUnitX - 1.0f) < oneToOneTolerance
        && std::abs (scale / pixelsPerUnitY - 1.0f) < oneToOneTolerance;
}
