/*
 * Deposits the light of the X-Y and Lab figures straight into phosphor bytes. figurePoint maps a
 * sample pair to picture coordinates about the centre (320, 240). Travel::between splits the move
 * from the previous point into dimmed sub-steps. CrossLight works out the light once per point,
 * and depositCross adds it to a six-pixel cross for each sub-step. depositPixel and addLight use
 * the same float steps per byte, clamped then truncated.
 */
#include "tube/FigureBeam.h"

#include <algorithm>
#include <cmath>

#if JUCE_USE_SSE_INTRINSICS
 #include <emmintrin.h>
#endif

namespace figurebeam
{
namespace
{
// Roughly 1 / sqrt(2), the cosine of 45 degrees, which turns side and mid into the X-Y picture.
constexpr float rotation = 0.7071f;
} // namespace

Weights Weights::forFocus (float focus) noexcept
{
    // Focus 0 gives centre 70, near 42 and side 26; focus 1 gives 90, 54 and 8, so a sharper focus
    // gathers the light into the centre pixel.
    const float centre = 70.0f + 20.0f * focus;
    return { centre, 0.6f * centre, 26.0f - 18.0f * focus };
}

void depositPixel (const juce::Image::BitmapData& phosphor, int x, int y, float weight, juce::PixelARGB colour) noexcept
{
    if (x < 0 || x >= phosphor.width || y < 0 || y >= phosphor.height)
        return;

    auto* p = phosphor.getPixelPointer (x, y);
    const auto add = [weight] (juce::uint8& b, juce::uint8 c)
    {
        // The sum is clamped as a float before it is truncated, so a byte of 250 plus 10 becomes
        // 255 instead of wrapping.
        b = (juce::uint8) (int) std::clamp ((float) b + weight * (float) c / 255.0f, 0.0f, 255.0f);
    };

    add (p[0], colour.getBlue());
    add (p[1], colour.getGreen());
    add (p[2], colour.getRed());
    p[3] = 255;
}

juce::Point<float> figurePoint (float left, float right, bool lab, float gain) noexcept
{
    if (lab)
        return { 320.0f + left * gain, 240.0f - right * gain };

    // A mono pair (left = right = 1) gives no horizontal offset and rises 2 x 0.7071 x gain
    // pixels, straight up.
    return { 320.0f + (right - left) * rotation * gain, 240.0f - (right + left) * rotation * gain };
}

float figurePeak (const float* left, const float* right, int count, bool lab) noexcept
{
    float peak = 0.0f;

    if (lab)
    {
        for (int i = 0; i < count; ++i)
            peak = std::max (peak, std::max (std::abs (left[i]), std::abs (right[i])));
    }
    else
    {
        for (int i = 0; i < count; ++i)
            peak = std::max (peak, std::max (std::abs (right[i] - left[i]), std::abs (right[i] + left[i])) * rotation);
    }

    return peak;
}

Travel Travel::between (juce::Point<float> from, juce::Point<float> to, bool first) noexcept
{
    const float distance = first ? 0.0f : std::hypot (to.x - from.x, to.y - from.y);
    // A 10 px move takes ceil(8.33) = 9 steps dimmed by 1/3. The first point has distance 0, so it
    // takes one undimmed step. Moves beyond 28.8 px stay at 24 steps.
    const int steps = std::clamp ((int) std::ceil (distance / 1.2f), 1, 24);
    return { steps, 1.0f / std::sqrt ((float) steps) };
}

namespace
{
// b = int (clamp (b + light, 0, 255)) for blue, green and red, alpha to 255: the same float steps as
// depositPixel, four lanes at once.
inline void addLight (juce::uint8* p, const std::array<float, 4>& light) noexcept
{
#if JUCE_USE_SSE_INTRINSICS
    const auto zero = _mm_setzero_si128();
    auto px = _mm_cvtsi32_si128 ((int) juce::readUnaligned<juce::uint32> (p));
    // Widens the four bytes to 32-bit lanes, so they can become floats and take the light lane by
    // lane.
    px = _mm_unpacklo_epi16 (_mm_unpacklo_epi8 (px, zero), zero);
    auto f = _mm_add_ps (_mm_cvtepi32_ps (px), _mm_loadu_ps (light.data()));
    f = _mm_min_ps (_mm_max_ps (f, _mm_setzero_ps()), _mm_set1_ps (255.0f));
    // Truncates like the scalar (int) cast. The light's fourth lane is 0, and the alpha result is
    // overwritten with 255 below.
    auto bytes = _mm_cvttps_epi32 (f);
    bytes = _mm_packus_epi16 (_mm_packs_epi32 (bytes, bytes), zero);
    juce::writeUnaligned<juce::uint32> (p, (juce::uint32) _mm_cvtsi128_si32 (bytes) | 0xff000000u);
#else
    for (int c = 0; c < 3; ++c)
        p[c] = (juce::uint8) (int) std::clamp ((float) p[c] + light[(size_t) c], 0.0f, 255.0f);
    p[3] = 255;
#endif
}

std::array<float, 4> lightOf (float weight, juce::PixelARGB colour) noexcept
{
    return { weight * (float) colour.getBlue() / 255.0f, weight * (float) colour.getGreen() / 255.0f,
             weight * (float) colour.getRed() / 255.0f, 0.0f };
}
} // namespace

CrossLight::CrossLight (const Weights& weights, float dim, juce::PixelARGB colour) noexcept
    : centre (lightOf (weights.centre * dim, colour)),
      near (lightOf (weights.near * dim, colour)),
      side (lightOf (weights.side * dim, colour))
{
}

void depositCross (const juce::Image::BitmapData& phosphor, juce::Point<float> at, const CrossLight& light) noexcept
{
    // Far-off points are pulled into a band around the picture first, so the conversion stays in range.
    const int u = (int) std::clamp (at.x, -64.0f, 704.0f);
    const int w = (int) std::clamp (at.y, -64.0f, 544.0f);
    const auto stride = phosphor.pixelStride;
    const auto line = phosphor.lineStride;

    // The cross reaches one pixel on each side of (u, w), so a one-pixel border keeps every
    // pointer offset inside the image.
    if (u >= 1 && u + 1 < phosphor.width && w >= 1 && w + 1 < phosphor.height)
    {
        auto* p = phosphor.getPixelPointer (u, w);
        addLight (p, light.centre);
        addLight (p + stride, light.near);
        addLight (p + line, light.near);
        addLight (p - stride, light.side);
        addLight (p - line, light.side);
        addLight (p + stride + line, light.side);
        return;
    }

    // Near or past the edges, each of the six pixels is checked on its own, so the visible part of
    // a cross still lights.
    const auto edge = [&phosphor] (int x, int y, const std::array<float, 4>& l)
    {
        if (x >= 0 && x < phosphor.width && y >= 0 && y < phosphor.height)
            addLight (phosphor.getPixelPointer (x, y), l);
    };

    edge (u, w, light.centre);
    edge (u + 1, w, light.near);
    edge (u, w + 1, light.near);
    edge (u - 1, w, light.side);
    edge (u, w - 1, light.side);
    edge (u + 1, w + 1, light.side);
}

void depositCross (const juce::Image::BitmapData& phosphor, juce::Point<float> at, const Weights& weights,
                   float dim, juce::PixelARGB colour) noexcept
{
    // Works the light out on every call; traceFigure instead builds one CrossLight per plotted
    // point for all its sub-steps.
    depositCross (phosphor, at, CrossLight (weights, dim, colour));
}

} // namespace figurebeam
