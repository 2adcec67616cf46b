// The renderer's own edge coverage and solid-colour filler, so the pixels match it exactly.
#define JUCE_GRAPHICS_INCLUDE_RENDERING_HELPERS 1
#include "tube/RectFill.h"

namespace
{
using juce::RenderingHelpers::FloatRectangleRasterisingInfo;
using Filler = juce::RenderingHelpers::EdgeTableFillers::SolidColour<juce::PixelARGB, false>;

// The renderer's walk over an anti-aliased rectangle inside one clip rectangle (the image bounds):
// partial edges and corners first at their coverage, then the solid middle.
void walk (Filler& r, const FloatRectangleRasterisingInfo& f, int clipRight, int clipBottom) noexcept
{
    constexpr int clipLeft = 0, clipTop = 0;

    if (! (f.totalBottom > clipTop && f.totalTop < clipBottom && f.totalRight > clipLeft && f.totalLeft < clipRight))
        return;

    if (f.isOnePixelWide())
    {
        if (f.topAlpha != 0 && f.totalTop >= clipTop)
        {
            r.setEdgeTableYPos (f.totalTop);
            r.handleEdgeTablePixel (f.left, f.topAlpha);
        }

        const auto h = std::min (f.bottom, clipBottom) - std::max (clipTop, f.top);

        if (h > 0)
            r.handleEdgeTableRectangleFull (f.left, std::max (clipTop, f.top), 1, h);

        if (f.bottomAlpha != 0 && f.bottom < clipBottom)
        {
            r.setEdgeTableYPos (f.bottom);
            r.handleEdgeTablePixel (f.left, f.bottomAlpha);
        }

        return;
    }

    const auto clippedLeft = std::max (f.left, clipLeft);
    const auto clippedWidth = std::min (f.right, clipRight) - clippedLeft;
    const bool doLeftAlpha = f.leftAlpha != 0 && f.totalLeft >= clipLeft;
    const bool doRightAlpha = f.rightAlpha != 0 && f.right < clipRight;

    if (f.topAlpha != 0 && f.totalTop >= clipTop)
    {
        r.setEdgeTableYPos (f.totalTop);
        if (doLeftAlpha)      r.handleEdgeTablePixel (f.totalLeft, f.getTopLeftCornerAlpha());
        if (clippedWidth > 0) r.handleEdgeTableLine (clippedLeft, clippedWidth, f.topAlpha);
        if (doRightAlpha)     r.handleEdgeTablePixel (f.right, f.getTopRightCornerAlpha());
    }

    const auto y1 = std::max (clipTop, f.top);
    const auto h = std::min (f.bottom, clipBottom) - y1;

    if (h == 1)
    {
        r.setEdgeTableYPos (y1);
        if (doLeftAlpha)      r.handleEdgeTablePixel (f.totalLeft, f.leftAlpha);
        if (clippedWidth > 0) r.handleEdgeTableLineFull (clippedLeft, clippedWidth);
        if (doRightAlpha)     r.handleEdgeTablePixel (f.right, f.rightAlpha);
    }
    else if (h > 1)
    {
        if (doLeftAlpha)      r.handleEdgeTableRectangle (f.totalLeft, y1, 1, h, f.leftAlpha);
        if (clippedWidth > 0) r.handleEdgeTableRectangleFull (clippedLeft, y1, clippedWidth, h);
        if (doRightAlpha)     r.handleEdgeTableRectangle (f.right, y1, 1, h, f.rightAlpha);
    }

    if (f.bottomAlpha != 0 && f.bottom < clipBottom)
    {
        r.setEdgeTableYPos (f.bottom);
        if (doLeftAlpha)      r.handleEdgeTablePixel (f.totalLeft, f.getBottomLeftCornerAlpha());
        if (clippedWidth > 0) r.handleEdgeTableLine (clippedLeft, clippedWidth, f.bottomAlpha);
        if (doRightAlpha)     r.handleEdgeTablePixel (f.right, f.getBottomRightCornerAlpha());
    }
}
} // namespace

void fillRectDirect (const juce::Image::BitmapData& data, juce::Rectangle<float> area, juce::Colour colour) noexcept
{
    jassert (data.pixelFormat == juce::Image::ARGB);

    if (area.isEmpty())
        return;

    Filler filler (data, colour.getPixelARGB());
    const FloatRectangleRasterisingInfo info (area);
    walk (filler, info, data.width, data.height);
}
