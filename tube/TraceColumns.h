#pragma once

#include "tube/PictureSize.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The vertical stroke of the trace in one picture column, in picture pixels; a height of 0 is a
    column without trace. */
struct TraceColumn
{
    float top = 0.0f;
    float height = 0.0f;
};

/** Picture columns of the Wave display: one per column of the picture. */
inline constexpr int traceColumnCount = pictureWidth;

using TraceColumns = std::array<TraceColumn, traceColumnCount>;

/** Mono value (left + right) / 2 at a fractional sample position of a block of end samples,
    interpolated between neighbours; beyond the last sample it extrapolates along the last pair. */
float monoSampleAt (const float* left, const float* right, int end, double position) noexcept;

/** Strokes of the window of length samples from start, for a block of end samples; scale is the
    height in pixels of a mono value of 1 (the zero line is the middle row, 240). Every stroke joins
    its column to the level the previous one ended on, so steep edges stay unbroken; a stroke is at
    least 1.2 px high, centred on its level when shorter. Samples before firstReal stand for pairs
    the capture ring could not deliver: they give no trace, and the first column after them starts
    afresh instead of joining them. */
void measureTraceColumns (const float* left, const float* right, int end, int start, int length,
                          float scale, TraceColumns& columns, int firstReal = 0) noexcept;

/** Widths and opacities of the beam's three layers (halo, body, core) at a focus of 0..1. */
struct BeamShape
{
    float haloWidth, haloOpacity, bodyWidth, bodyOpacity;

    static BeamShape forFocus (float focus) noexcept;
};

/** Paints one column's stroke as halo, body and a whitened core, blended over what is there. */
void paintBeamColumn (const juce::Image::BitmapData& phosphor, int x, TraceColumn stroke,
                      juce::Colour colour, const BeamShape& shape) noexcept;
