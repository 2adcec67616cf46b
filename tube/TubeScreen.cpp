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

    // Five-tap box blur, indices beyond an end taking the end cell. Each sum is taken in full,
    // left to right: a running sum would leave rounding residue (even below zero) in dark cells,
    // which shows as speckled black level once the display pass truncates.
    const auto blurAcross = [] (const float* in, float* out)
    {
        constexpr int n = bloomWidth * 3;
        const auto cell = [in] (int index, int colour) { return in[std::clamp (index, 0, bloomWidth - 1) * 3 + colour]; };
        const auto edge = [&] (int j)
        {
            const int c = j / 3, colour = j % 3;
            out[j] = 0.2f * (cell (c - 2, colour) + cell (c - 1, colour) + cell (c, colour) + cell (c + 1, colour) + cell (c + 2, colour));
        };

        for (int j = 0; j < 6; ++j)
            edge (j);

        for (int j = 6; j < n - 6; ++j)
            out[j] = 0.2f * (in[j - 6] + in[j - 3] + in[j] + in[j + 3] + in[j + 6]);

        for (int j = n - 6; j < n; ++j)
            edge (j);
    };

    const auto blurDown = [] (const float* in, float* out)
    {
        constexpr int n = bloomWidth * 3;

        for (int cy = 0; cy < bloomHeight; ++cy)
        {
            const float* r[5];
            for (int k = 0; k < 5; ++k)
                r[k] = in + std::clamp (cy + k - 2, 0, bloomHeight - 1) * n;

            float* o = out + cy * n;
            for (int j = 0; j < n; ++j)
                o[j] = 0.2f * (r[0][j] + r[1][j] + r[2][j] + r[3][j] + r[4][j]);
        }
    };

    for (int iteration = 0; iteration < 2; ++iteration)
    {
        for (int cy = 0; cy < bloomHeight; ++cy)
            blurAcross (bloom.data() + cy * rowFloats, bloomTemp.data() + cy * rowFloats);

        blurDown (bloomTemp.data(), bloom.data());
    }
}

namespace
{
/** What one display pass needs per pixel besides the maps. */
struct DisplayPass
{
    const juce::uint8* picture;
    int pictureStride;
    const float* cells;
    float bloomWeight;
    float brightness;
    const juce::uint32* bezel; // null without a backdrop of the output's size
};

/** One output row. The source column decides the fringe taps and, with the source row, the
    bloom cell (the same cell as the bloom map holds, derived here to read less memory). */
template <bool fringes>
void displayRow (const DisplayPass& pass, const int* __restrict sourceIndex, const float* __restrict gain,
                 const float* __restrict glare, const juce::uint32* bezelRow, juce::uint32* __restrict out, int width)
{
    // Colour mask by output column: the stripe that favours each primary.
    static constexpr float maskRed[3] = { 1.04f, 0.98f, 0.98f };
    static constexpr float maskGreen[3] = { 0.98f, 1.04f, 0.98f };
    static constexpr float maskBlue[3] = { 0.98f, 0.98f, 1.04f };
    constexpr int width640 = 640;

    int m = 0;

    for (int x = 0; x < width; ++x, m = (m == 2 ? 0 : m + 1))
    {
        const int t = sourceIndex[x];

        if (t >= 0)
        {
            const int row = t / width640;
            const int col = t - row * width640;
            const juce::uint8* line = pass.picture + row * pass.pictureStride;
            const juce::uint8* here = line + col * 4;
            const float redByte = fringes ? line[std::min (col + 1, width640 - 1) * 4 + 2] : here[2];
            const float greenByte = here[1];
            const float blueByte = fringes ? line[std::max (col - 1, 0) * 4] : here[0];
            const float* cell = pass.cells + ((row >> 2) * 160 + (col >> 2)) * 3;
            const float k = pass.brightness * gain[x];
            const float w = pass.bloomWeight;

            out[x] = packOpaque (toByte (k * (redByte + w * cell[2]) * maskRed[m] + biasRed + glare[x]),
                                 toByte (k * (greenByte + w * cell[1]) * maskGreen[m] + biasGreen + glare[x]),
                                 toByte (k * (blueByte + w * cell[0]) * maskBlue[m] + biasBlue + glare[x]));
        }
        else if (t == glassOnly)
        {
            const int grey = toByte (glare[x] * gain[x]);
            out[x] = packOpaque (grey, grey, grey);
        }
        else
        {
            out[x] = (bezelRow != nullptr ? bezelRow[x] : bezelColour) | 0xff000000u;
        }
    }
}
} // namespace

void Tube::drawToScreen (float brightness)
{
    const int width = output.getWidth();
    const int height = output.getHeight();
    const int bright = (int) processor.brightValue->load();

    const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData target (output, juce::Image::BitmapData::writeOnly);

    DisplayPass pass;
    pass.picture = source.data;
    pass.pictureStride = source.lineStride;
    pass.cells = bloom.data();
    pass.bloomWeight = pictureMode ? 0.1f : (1.0f - 0.8f * focusAmount) * ((float) bright / 7.0f * 0.9f + 0.35f);
    pass.brightness = brightness;
    pass.bezel = bezelPixels.empty() ? nullptr : bezelPixels.data();

    const bool fringes = focusAmount <= 0.5f; // low focus takes red and blue one column aside

    for (int y = 0; y < height; ++y)
    {
        const auto rowStart = (size_t) y * (size_t) width;
        const int* sourceIndex = screenMaps.sourceIndex.data() + rowStart;
        const float* gain = screenMaps.gain.data() + rowStart;
        const float* glare = screenMaps.glare.data() + rowStart;
        const juce::uint32* bezelRow = pass.bezel != nullptr ? pass.bezel + rowStart : nullptr;
        juce::uint32* out = outputRow (target, y);

        if (fringes)
            displayRow<true> (pass, sourceIndex, gain, glare, bezelRow, out, width);
        else
            displayRow<false> (pass, sourceIndex, gain, glare, bezelRow, out, width);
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
