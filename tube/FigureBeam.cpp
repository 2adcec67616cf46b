#include "tube/FigureBeam.h"

#include <algorithm>
#include <cmath>

namespace figurebeam
{
namespace
{
constexpr float rotation = 0.7071f;
} // namespace

Weights Weights::forFocus (float focus) noexcept
{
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
    const int steps = std::clamp ((int) std::ceil (distance / 1.2f), 1, 24);
    return { steps, 1.0f / std::sqrt ((float) steps) };
}

void depositCross (const juce::Image::BitmapData& phosphor, juce::Point<float> at, const Weights& weights,
                   float dim, juce::PixelARGB colour) noexcept
{
    // Far-off points are pulled into a band around the picture first, so the conversion stays in range.
    const int u = (int) std::clamp (at.x, -64.0f, 704.0f);
    const int w = (int) std::clamp (at.y, -64.0f, 544.0f);
    const float centre = weights.centre * dim, near = weights.near * dim, side = weights.side * dim;

    depositPixel (phosphor, u, w, centre, colour);
    depositPixel (phosphor, u + 1, w, near, colour);
    depositPixel (phosphor, u, w + 1, near, colour);
    depositPixel (phosphor, u - 1, w, side, colour);
    depositPixel (phosphor, u, w - 1, side, colour);
    depositPixel (phosphor, u + 1, w + 1, side, colour);
}
} // namespace figurebeam
