#include "panel/PictureScaling.h"

#include <array>
#include <vector>

namespace
{
/** Which source pixels one target pixel covers along one direction, and how much of each. */
struct Span
{
    int first = 0;
    std::vector<float> weights;
};

std::vector<Span> coverage (int from, int to)
{
    std::vector<Span> spans ((size_t) to);
    const double step = (double) from / (double) to;
    for (int t = 0; t < to; ++t)
    {
        const double start = t * step;
        const double end = std::min ((t + 1) * step, (double) from);
        auto& span = spans[(size_t) t];
        span.first = (int) start;
        for (int s = span.first; s < end; ++s)
            span.weights.push_back ((float) ((std::min (end, s + 1.0) - std::max (start, (double) s)) / step));
    }
    return spans;
}

/** Every target pixel the average of the source area it covers (premultiplied pixels average
    byte by byte), one target row at a time. */
juce::Image averaged (const juce::Image& picture, int width, int height)
{
    juce::Image result (picture.getFormat(), width, height, false);
    const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData target (result, juce::Image::BitmapData::writeOnly);
    const int stride = source.pixelStride;
    jassert (target.pixelStride == stride && stride <= 4);

    const auto columns = coverage (picture.getWidth(), width);
    const auto rows = coverage (picture.getHeight(), height);
    std::vector<float> line ((size_t) (picture.getWidth() * stride));

    for (int y = 0; y < height; ++y)
    {
        std::fill (line.begin(), line.end(), 0.0f);
        const auto& row = rows[(size_t) y];
        for (size_t k = 0; k < row.weights.size(); ++k)
        {
            const auto* in = source.getLinePointer (row.first + (int) k);
            const auto weight = row.weights[k];
            for (size_t i = 0; i < line.size(); ++i)
                line[i] += weight * (float) in[i];
        }

        auto* out = target.getLinePointer (y);
        for (int x = 0; x < width; ++x)
        {
            const auto& column = columns[(size_t) x];
            std::array<float, 4> sum {};
            const auto* pixel = line.data() + column.first * stride;
            for (const auto weight : column.weights)
            {
                for (int b = 0; b < stride; ++b)
                    sum[(size_t) b] += weight * pixel[b];
                pixel += stride;
            }
            for (int b = 0; b < stride; ++b)
                out[x * stride + b] = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (sum[(size_t) b]));
        }
    }
    return result;
}
} // namespace

juce::Image shrinkSmoothly (const juce::Image& picture, int width, int height)
{
    if (! picture.isValid() || width <= 0 || height <= 0)
        return {};
    if (width == picture.getWidth() && height == picture.getHeight())
        return picture;

    // JUCE's high-quality resampling blends the 2 x 2 source pixels nearest each target pixel.
    // Shrinking by more than half that way skips source pixels, and even halving first leaves the
    // last step (less than half) weighting pixels unevenly: fine print comes out striped or in
    // jagged fragments. Averaging the area each target pixel covers keeps every pixel in, evenly.
    if (width <= picture.getWidth() && height <= picture.getHeight())
        return averaged (picture, width, height);

    return picture.rescaled (width, height, juce::Graphics::highResamplingQuality);
}
