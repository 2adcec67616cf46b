#pragma once

#include "TubeFixture.h"

#include <functional>
#include <vector>

/** Feeding signals into a tube's processor and reading back what a drawing stage left. */
namespace stagehelpers
{
inline constexpr double twoPi = 2.0 * juce::MathConstants<double>::pi;

/** Pushes count sample pairs, left and right given by sample index, as the audio thread would. */
inline void push (MarvistrelProcessor& p, int count, const std::function<float (int)>& left,
                  const std::function<float (int)>& right, int firstIndex = 0)
{
    std::vector<float> l ((size_t) count), r ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        l[(size_t) i] = left (firstIndex + i);
        r[(size_t) i] = right (firstIndex + i);
    }
    p.capture.push (l.data(), r.data(), count);
}

/** Pushes the same signal into both channels. */
inline void pushMono (MarvistrelProcessor& p, int count, const std::function<float (int)>& mono, int firstIndex = 0)
{
    push (p, count, mono, mono, firstIndex);
}

inline void fillBlack (juce::Image& image)
{
    image.clear (image.getBounds(), juce::Colours::black);
}

/** Sum of the colour bytes of a pixel. */
inline int lightAt (const juce::Image& image, int x, int y)
{
    const auto c = image.getPixelAt (x, y);
    return c.getRed() + c.getGreen() + c.getBlue();
}

/** Smallest rectangle holding every pixel with more than threshold light (empty if none). */
inline juce::Rectangle<int> litBounds (const juce::Image& image, int threshold = 0)
{
    int x0 = image.getWidth(), y0 = image.getHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (lightAt (image, x, y) > threshold)
            {
                x0 = std::min (x0, x); y0 = std::min (y0, y);
                x1 = std::max (x1, x); y1 = std::max (y1, y);
            }
    return x1 < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (x0, y0, x1 + 1, y1 + 1);
}

/** Light-weighted mean row of one column (-1 where the column is dark). */
inline float traceRow (const juce::Image& image, int x, int threshold = 0)
{
    double sum = 0.0, weight = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        if (const auto light = lightAt (image, x, y); light > threshold)
        {
            sum += light * (y + 0.5);
            weight += light;
        }
    return weight > 0.0 ? (float) (sum / weight) : -1.0f;
}
} // namespace stagehelpers
