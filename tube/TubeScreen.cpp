#include "tube/Tube.h"

#include "processor/MarvistrelProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr juce::uint32 bezelColour = 0xff0a0a09;
constexpr juce::uint32 opaqueBlack = 0xff000000;
constexpr int outsideScreen = -2;
constexpr int glassOnly = -1;

// Rounded screen corners: quarter ellipses of these radii, at every size.
constexpr float cornerRadiusX = 30.0f;
constexpr float cornerRadiusY = 26.0f;

// Black level of the lit screen, added after the picture terms.
constexpr float biasRed = 2.5f;
constexpr float biasGreen = 5.0f;
constexpr float biasBlue = 4.5f;

inline juce::uint32 packOpaque (int red, int green, int blue) noexcept
{
    return 0xff000000u | ((juce::uint32) red << 16) | ((juce::uint32) green << 8) | (juce::uint32) blue;
}

inline int toByte (float value) noexcept
{
    return (int) std::clamp (value, 0.0f, 255.0f);
}

// Row-major output pixel access as 32-bit words (memory order blue, green, red, alpha).
inline juce::uint32* outputRow (juce::Image::BitmapData& data, int y) noexcept
{
    return reinterpret_cast<juce::uint32*> (data.getLinePointer (y));
}
} // namespace

void Tube::rebuildScreenMaps()
{
    const int width = getWidth();
    const int height = getHeight();

    if (width <= 0 || height <= 0)
        return;

    output = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());

    const auto count = (size_t) width * (size_t) height;
    screenMaps.sourceIndex.assign (count, glassOnly);
    screenMaps.bloomIndex.assign (count, 0);
    screenMaps.gain.assign (count, 0.0f);
    screenMaps.glare.assign (count, 0.0f);

    const float w = (float) width;
    const float h = (float) height;
    const float glareX = 0.28f * w;
    const float glareY = 0.1f * h;
    const float glareRadiusX = 0.3f * w;
    const float glareRadiusY = 0.3f * w * 0.55f;
    const float vignetteRadius = 0.62f * w;

    for (int y = 0; y < height; ++y)
    {
        const float scan = (y % 2 == 1) ? 0.8f : 1.0f;
        const float py = (float) y + 0.5f;
        const float dy = py < cornerRadiusY ? cornerRadiusY - py
                       : (py > h - cornerRadiusY ? py - (h - cornerRadiusY) : 0.0f);
        const float b = py / h * 2.0f - 1.0f;

        for (int x = 0; x < width; ++x)
        {
            const auto i = (size_t) y * (size_t) width + (size_t) x;
            const float px = (float) x + 0.5f;
            const float dx = px < cornerRadiusX ? cornerRadiusX - px
                           : (px > w - cornerRadiusX ? px - (w - cornerRadiusX) : 0.0f);

            if (dx > 0.0f && dy > 0.0f
                && dx * dx / (cornerRadiusX * cornerRadiusX) + dy * dy / (cornerRadiusY * cornerRadiusY) > 1.0f)
            {
                screenMaps.sourceIndex[i] = outsideScreen;
                continue;
            }

            const float a = px / w * 2.0f - 1.0f;
            const float u = ((b * b * 0.1f + 1.0f) * a + 1.0f) * 0.5f;

            screenMaps.glare[i] = std::max (0.0f, 1.0f - std::hypot ((px - glareX) / glareRadiusX,
                                                                     (py - glareY) / glareRadiusY))
                                  * 0.09f * 255.0f;

            const float vignette = 1.0f - 0.5f * std::min (std::hypot (px - 0.5f * w, py - 0.5f * h) / vignetteRadius, 1.0f);
            screenMaps.gain[i] = vignette;

            if (u < 0.0f || u >= 1.0f)
                continue;

            const float v = ((a * a * 0.14f + 1.0f) * b + 1.0f) * 0.5f;

            if (v < 0.0f || v >= 1.0f)
                continue;

            const int sx = (int) (u * (float) pictureWidth);
            const int sy = (int) (v * (float) pictureHeight);
            screenMaps.sourceIndex[i] = sy * pictureWidth + sx;
            screenMaps.bloomIndex[i] = (sy / 4) * bloomWidth + sx / 4;
            screenMaps.gain[i] = std::pow (16.0f * u * v * (1.0f - u) * (1.0f - v), 0.28f) * scan * vignette;
        }
    }

    bezelPixels.clear();

    if (backdrop.isValid() && backdrop.getWidth() == width && backdrop.getHeight() == height)
    {
        bezelPixels.assign (count, bezelColour);
        const juce::Image::BitmapData source (backdrop, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto i = (size_t) y * (size_t) width + (size_t) x;

                if (screenMaps.sourceIndex[i] == outsideScreen)
                    bezelPixels[i] = source.getPixelColour (x, y).getARGB();
            }
    }
}

void Tube::updateBloom()
{
    constexpr int rowFloats = bloomWidth * 3;

    {
        const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
        int sums[rowFloats];

        for (int cy = 0; cy < bloomHeight; ++cy)
        {
            std::fill (std::begin (sums), std::end (sums), 0);

            for (int row = 0; row < 4; ++row)
            {
                const juce::uint8* p = source.getLinePointer (cy * 4 + row);

                for (int cx = 0; cx < bloomWidth; ++cx, p += 16)
                {
                    sums[cx * 3 + 0] += p[0] + p[4] + p[8] + p[12];
                    sums[cx * 3 + 1] += p[1] + p[5] + p[9] + p[13];
                    sums[cx * 3 + 2] += p[2] + p[6] + p[10] + p[14];
                }
            }

            float* cells = bloom.data() + cy * rowFloats;

            for (int k = 0; k < rowFloats; ++k)
                cells[k] = (float) sums[k] * 0.0625f;
        }
    }

    // Five-tap box blur as running sums, indices beyond an end taking the end cell.
    const auto blurLine = [] (const float* in, float* out, int length, int stride)
    {
        const auto at = [&] (int index) { return in[std::clamp (index, 0, length - 1) * stride]; };
        float sum = at (-2) + at (-1) + at (0) + at (1) + at (2);

        for (int k = 0; k < length; ++k)
        {
            out[k * stride] = 0.2f * sum;
            sum += at (k + 3) - at (k - 2);
        }
    };

    for (int iteration = 0; iteration < 2; ++iteration)
    {
        for (int cy = 0; cy < bloomHeight; ++cy)
            for (int colour = 0; colour < 3; ++colour)
                blurLine (bloom.data() + cy * rowFloats + colour, bloomTemp.data() + cy * rowFloats + colour, bloomWidth, 3);

        for (int cx = 0; cx < bloomWidth; ++cx)
            for (int colour = 0; colour < 3; ++colour)
                blurLine (bloomTemp.data() + cx * 3 + colour, bloom.data() + cx * 3 + colour, bloomHeight, rowFloats);
    }
}

void Tube::drawToScreen (float brightness)
{
    const int width = output.getWidth();
    const int height = output.getHeight();
    const int bright = (int) processor.brightValue->load();

    const float bloomWeight = pictureMode ? 0.1f
                                          : (1.0f - 0.8f * focusAmount) * ((float) bright / 7.0f * 0.9f + 0.35f);
    const int shift = focusAmount > 0.5f ? 0 : 1;

    // Colour mask by output column: the stripe that favours each primary.
    static constexpr float maskRed[3] = { 1.04f, 0.98f, 0.98f };
    static constexpr float maskGreen[3] = { 0.98f, 1.04f, 0.98f };
    static constexpr float maskBlue[3] = { 0.98f, 0.98f, 1.04f };

    const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData target (output, juce::Image::BitmapData::writeOnly);

    const juce::uint8* pictureBytes = source.data;
    const int pictureStride = source.lineStride;
    const float* cells = bloom.data();
    const bool haveBezel = ! bezelPixels.empty();

    for (int y = 0; y < height; ++y)
    {
        juce::uint32* out = outputRow (target, y);
        const auto rowStart = (size_t) y * (size_t) width;
        const int* sourceIndex = screenMaps.sourceIndex.data() + rowStart;
        const int* bloomIndex = screenMaps.bloomIndex.data() + rowStart;
        const float* gain = screenMaps.gain.data() + rowStart;
        const float* glare = screenMaps.glare.data() + rowStart;

        for (int x = 0; x < width; ++x)
        {
            const int t = sourceIndex[x];

            if (t >= 0)
            {
                const int row = t / pictureWidth;
                const int col = t - row * pictureWidth;
                const juce::uint8* line = pictureBytes + row * pictureStride;
                const float redByte = line[std::min (col + shift, pictureWidth - 1) * 4 + 2];
                const float greenByte = line[col * 4 + 1];
                const float blueByte = line[std::max (col - shift, 0) * 4 + 0];
                const float* cell = cells + bloomIndex[x] * 3;
                const float k = brightness * gain[x];
                const int m = x % 3;

                out[x] = packOpaque (toByte (k * (redByte + bloomWeight * cell[2]) * maskRed[m] + biasRed + glare[x]),
                                     toByte (k * (greenByte + bloomWeight * cell[1]) * maskGreen[m] + biasGreen + glare[x]),
                                     toByte (k * (blueByte + bloomWeight * cell[0]) * maskBlue[m] + biasBlue + glare[x]));
            }
            else if (t == glassOnly)
            {
                const int grey = toByte (glare[x] * gain[x]);
                out[x] = packOpaque (grey, grey, grey);
            }
            else
            {
                out[x] = (haveBezel ? bezelPixels[rowStart + (size_t) x] : bezelColour) | 0xff000000u;
            }
        }
    }
}

void Tube::drawPoweredOff()
{
    const int width = output.getWidth();
    const int height = output.getHeight();
    const bool haveBezel = ! bezelPixels.empty();
    juce::Image::BitmapData target (output, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        juce::uint32* out = outputRow (target, y);
        const auto rowStart = (size_t) y * (size_t) width;

        for (int x = 0; x < width; ++x)
        {
            const auto i = rowStart + (size_t) x;
            out[x] = (haveBezel && screenMaps.sourceIndex[i] == outsideScreen) ? (bezelPixels[i] | 0xff000000u)
                                                                               : opaqueBlack;
        }
    }
}
