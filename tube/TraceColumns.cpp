/*
 * Turns a block of stereo samples into one vertical stroke per picture column and paints those
 * strokes as a glowing beam. measureTraceColumns either follows the interpolated curve from
 * monoSampleAt or takes each column's min/max. It stretches each stroke to the level the previous
 * one ended at. paintBeamColumn draws three stacked blended rectangles whose size and opacity come
 * from BeamShape::forFocus.
 */
#include "tube/TraceColumns.h"

#include "tube/RectFill.h"

#include <algorithm>

float monoSampleAt (const float* left, const float* right, int end, double position) noexcept
{
    int i = (int) position;
    // Clamping to end - 2 keeps i + 1 inside the block, so end must be at least 2. Past the end,
    // position - i exceeds 1 and the line extrapolates. For example, position 3.25 gives a point a
    // quarter of the way from mono sample 3 to 4.
    i = i < 0 ? 0 : std::min (i, end - 2);
    const float m0 = (left[i] + right[i]) * 0.5f;
    const float m1 = (left[i + 1] + right[i + 1]) * 0.5f;
    return m0 + (m1 - m0) * (float) (position - i);
}

void measureTraceColumns (const float* left, const float* right, int end, int start, int length,
                          float scale, TraceColumns& columns, int firstReal) noexcept
{
    // A mono value of 1 at scale 200 lands at row 40; 0 lands on the middle row.
    const auto screenY = [scale] (float v) { return 240.0f - v * scale; };
    const double perColumn = (double) length / (double) traceColumnCount;
    bool joined = start >= firstReal;
    float carried = joined ? screenY (monoSampleAt (left, right, end, start)) : 0.0f;

    for (int x = 0; x < traceColumnCount; ++x)
    {
        float yTop, yBottom, next;

        if (perColumn < 1.0)
        {
            // Fewer samples than columns: follow the interpolated curve, where both of the
            // samples it passes between are real.
            const double position = start + (x + 1) * perColumn;
            // Column x reads the curve at its right edge; it shows nothing when the left sample of
            // that pair is not real.
            if (std::min ((int) position, end - 2) < firstReal)
            {
                columns[(size_t) x] = {};
                continue;
            }
            yTop = yBottom = next = screenY (monoSampleAt (left, right, end, position));
        }
        else
        {
            int a = start + (int) (x * perColumn);
            // Each column takes samples [a, b), always at least one and capped at end. For
            // example, length 1280 gives perColumn 2, so column x reads start + 2x and start + 2x
            // + 1.
            const int b = std::min (std::max (a + 1, start + (int) ((x + 1) * perColumn)), end);
            if (b <= firstReal)
            {
                columns[(size_t) x] = {};
                continue;
            }
            // A span that straddles firstReal keeps only its real samples.
            a = std::max (a, firstReal);
            float vmax = (left[a] + right[a]) * 0.5f;
            float vmin = vmax;

            for (int i = a + 1; i < b; ++i)
            {
                const float v = (left[i] + right[i]) * 0.5f;
                vmax = std::max (vmax, v);
                vmin = std::min (vmin, v);
            }

            yTop = screenY (vmax);
            yBottom = screenY (vmin);
            // The next column joins from the middle of this one's range rather than from its last
            // sample.
            next = (yTop + yBottom) / 2.0f;
        }

        const float top = joined ? std::min (carried, yTop) : yTop;
        const float bottom = joined ? std::max (carried, yBottom) : yBottom;
        // After a skipped column, joined keeps its earlier value. It is false only when the window
        // starts before firstReal, so the first real column starts afresh.
        joined = true;
        // A flat column with top = bottom = 100 becomes a 1.2 px stroke from 99.4.
        const float height = std::max (1.2f, bottom - top);
        columns[(size_t) x] = { (top + bottom) / 2.0f - height / 2.0f, height };
        carried = next;
    }
}

BeamShape BeamShape::forFocus (float focus) noexcept
{
    // Focus 0 gives a 5 px halo at 0.16 and a 2.4 px body at 0.45; focus 1 narrows these to 2.6 px
    // at 0.04 and 1.6 px at 0.3.
    return { 5.0f - 2.4f * focus, 0.16f - 0.12f * focus, 2.4f - 0.8f * focus, 0.45f - 0.15f * focus };
}

void paintBeamColumn (const juce::Image::BitmapData& phosphor, int x, TraceColumn stroke,
                      juce::Colour colour, const BeamShape& shape) noexcept
{
    const float centre = (float) x + 0.5f;
    const float hw = shape.haloWidth, bw = shape.bodyWidth;

    // The layers go widest first, so the body and then the 1 px core blend over the halo. The halo
    // reaches hw/2 beyond the stroke at each end and the body 0.3·bw.
    fillRectDirect (phosphor, { centre - hw / 2.0f, stroke.top - hw / 2.0f, hw, stroke.height + hw },
                    colour.withAlpha (shape.haloOpacity));
    fillRectDirect (phosphor, { centre - bw / 2.0f, stroke.top - 0.3f * bw, bw, stroke.height + 0.6f * bw },
                    colour.withAlpha (shape.bodyOpacity));
    fillRectDirect (phosphor, { (float) x, stroke.top, 1.0f, stroke.height },
                    colour.interpolatedWith (juce::Colours::white, 0.3f).withAlpha (0.95f));
}
