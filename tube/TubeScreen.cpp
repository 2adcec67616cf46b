#include "tube/Tube.h"

#include "processor/MarvistrelProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
#endif

namespace
{
constexpr juce::uint32 bezelColour = ScreenMaps::bezelColour;
constexpr juce::uint32 opaqueBlack = 0xff000000;
constexpr int outsideScreen = ScreenMaps::outsideScreen;
constexpr int glassOnly = ScreenMaps::glassOnly;

// Rounded screen corners: quarter ellipses of these radii, at every size.
constexpr float cornerRadiusX = 30.0f;
constexpr float cornerRadiusY = 26.0f;

/** The two picture pixels along one axis that an output pixel centred at picture coordinate
    centre takes light from, and how much of the second one, for an output pixel that covers
    footprint picture pixels along that axis. Covering less than one picture pixel (enlarged), the
    weight moves from one to the other over the output pixel's width, so picture pixels keep hard
    edges; covering more (shrunk), neither neighbour drops below a third, so a line one picture
    pixel wide that falls between two output pixels still shows in both. */
struct AxisTaps
{
    int first;
    int weight; // of first + 1, 0 to ScreenMaps::weightOne
};

AxisTaps axisTaps (float centre, float footprint, int size) noexcept
{
    const float left = std::floor (centre - 0.5f);
    const float between = centre - 0.5f - left;
    auto first = (int) left;
    auto weight = std::clamp ((between - 0.5f) / footprint + 0.5f, 0.0f, 1.0f);

    if (first < 0)
    {
        first = 0;
        weight = 0.0f;
    }
    else if (first >= size - 1)
    {
        first = size - 2;
        weight = 1.0f;
    }

    return { first, juce::roundToInt (weight * (float) ScreenMaps::weightOne) };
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

    // The geometry is worked out in tube units, so the screen looks the same at every scale; only
    // the scanlines and the colour mask follow the output's own rows and columns.
    outputLayout = OutputLayout::forScale (width, height, displayScale);
    const auto& layout = outputLayout;
    const int outputWidth = layout.width;
    const int outputHeight = layout.height;

    output = juce::Image (juce::Image::ARGB, outputWidth, outputHeight, true, juce::SoftwareImageType());

    const auto count = (size_t) outputWidth * (size_t) outputHeight;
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

    for (int y = 0; y < outputHeight; ++y)
    {
        const float scan = ((y - layout.margin) & 1) != 0 ? 0.8f : 1.0f;
        const float py = layout.unitY (y);
        const float dy = py < cornerRadiusY ? cornerRadiusY - py
                       : (py > h - cornerRadiusY ? py - (h - cornerRadiusY) : 0.0f);
        const float b = py / h * 2.0f - 1.0f;

        for (int x = 0; x < outputWidth; ++x)
        {
            const auto i = (size_t) y * (size_t) outputWidth + (size_t) x;
            const float px = layout.unitX (x);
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

            if (! layout.isLogical())
            {
                // How many picture pixels one output pixel spans here, across and down.
                const float spanX = (float) pictureWidth * (b * b * 0.1f + 1.0f) / (w * layout.pixelsPerUnitX);
                const float spanY = (float) pictureHeight * (a * a * 0.14f + 1.0f) / (h * layout.pixelsPerUnitY);
                const auto across = axisTaps (u * (float) pictureWidth, spanX, pictureWidth);
                const auto down = axisTaps (v * (float) pictureHeight, spanY, pictureHeight);
                screenMaps.sourceIndex[i] = ScreenMaps::packTaps (down.first * pictureWidth + across.first,
                                                                  across.weight, down.weight);
            }

            screenMaps.bloomIndex[i] = (sy / 4) * bloomWidth + sx / 4;
            screenMaps.gain[i] = std::pow (16.0f * u * v * (1.0f - u) * (1.0f - v), 0.28f) * scan * vignette;
        }
    }

    screenMaps.pictureSpans.assign ((size_t) outputHeight, {});

    for (int y = 0; y < outputHeight; ++y)
    {
        const int* row = screenMaps.sourceIndex.data() + (size_t) y * (size_t) outputWidth;
        int begin = 0, end = outputWidth;
        while (begin < end && row[begin] < 0)
            ++begin;
        while (end > begin && row[end - 1] < 0)
            --end;
        screenMaps.pictureSpans[(size_t) y] = { begin, end };
    }

    glassDrawn = false;
    shown.valid = false;
    shown.poweredOff = false;
    bezelPixels.clear();

    if (backdrop.isValid() && backdrop.getWidth() == width && backdrop.getHeight() == height)
    {
        // At another scale the backdrop is resampled once here, like the panel's own picture
        // around the screen; the margin takes the nearest edge pixel.
        const auto source = layout.isLogical() ? backdrop
                                               : backdrop.rescaled (outputWidth - 2 * layout.margin,
                                                                    outputHeight - 2 * layout.margin,
                                                                    juce::Graphics::highResamplingQuality);
        const juce::Image::BitmapData pixels (source, juce::Image::BitmapData::readOnly);
        bezelPixels.assign (count, bezelColour);

        for (int y = 0; y < outputHeight; ++y)
            for (int x = 0; x < outputWidth; ++x)
            {
                const auto i = (size_t) y * (size_t) outputWidth + (size_t) x;

                if (screenMaps.sourceIndex[i] == outsideScreen)
                    bezelPixels[i] = pixels.getPixelColour (std::clamp (x - layout.margin, 0, pixels.width - 1),
                                                            std::clamp (y - layout.margin, 0, pixels.height - 1)).getARGB();
            }
    }
}

void Tube::updateBloom()
{
    sumBloomCells();
    blurBloom();
}

juce::uint64 Tube::sumBloomCells()
{
    constexpr int rowFloats = bloomWidth * 3;

    // The picture's fingerprint comes with the sums, from the same loads: per row of a cell row,
    // two 64-bit lanes, each multiplied by 33 and mixed with the next pixel pair by exclusive or.
    // Every step is a bijection, so a change of one pixel pair always changes its lane. The four
    // rows run as chains of their own, so that the multiply-and-mix of one pixel pair does not wait
    // for that of the row above.
    juce::uint64 fingerprint = 0;

    {
        const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);

        for (int cy = 0; cy < bloomHeight; ++cy)
        {
            const juce::uint8* lines[4];
            for (int row = 0; row < 4; ++row)
                lines[row] = source.getLinePointer (cy * 4 + row);

            float* cells = bloom.data() + cy * rowFloats;

#if defined(__SSE2__) || defined(_M_X64)
            // Per cell: the four pixels of each row widened to 16 bits and folded, so lanes 0 to 2
            // hold that row's blue, green and red sums; four rows stay below 16 x 255.
            const __m128i zero = _mm_setzero_si128();
            __m128i mix[4];
            for (int row = 0; row < 4; ++row)
                mix[row] = _mm_set_epi64x ((long long) (fingerprint + (juce::uint64) row), (long long) (fingerprint >> 1));

            for (int cx = 0; cx < bloomWidth; ++cx)
            {
                __m128i total = zero;

                for (int row = 0; row < 4; ++row)
                {
                    const __m128i pixels = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (lines[row] + cx * 16));
                    mix[row] = _mm_xor_si128 (_mm_add_epi64 (_mm_slli_epi64 (mix[row], 5), mix[row]), pixels);
                    const __m128i pairs = _mm_add_epi16 (_mm_unpacklo_epi8 (pixels, zero), _mm_unpackhi_epi8 (pixels, zero));
                    total = _mm_add_epi16 (total, _mm_add_epi16 (pairs, _mm_srli_si128 (pairs, 8)));
                }

                alignas (16) float channelSums[4];
                _mm_store_ps (channelSums, _mm_mul_ps (_mm_cvtepi32_ps (_mm_unpacklo_epi16 (total, zero)), _mm_set1_ps (0.0625f)));
                cells[cx * 3 + 0] = channelSums[0];
                cells[cx * 3 + 1] = channelSums[1];
                cells[cx * 3 + 2] = channelSums[2];
            }

            for (int row = 0; row < 4; ++row)
            {
                alignas (16) juce::uint64 lanes[2];
                _mm_store_si128 (reinterpret_cast<__m128i*> (lanes), mix[row]);
                fingerprint = (fingerprint * 31 + lanes[0]) * 31 + lanes[1];
            }
#else
            int sums[rowFloats] = {};

            for (const auto* p : lines)
                for (int cx = 0; cx < bloomWidth; ++cx, p += 16)
                {
                    for (int pair = 0; pair < 2; ++pair)
                    {
                        juce::uint64 word;
                        std::memcpy (&word, p + pair * 8, sizeof (word));
                        fingerprint = (fingerprint * 33) ^ word;
                    }
                    sums[cx * 3 + 0] += p[0] + p[4] + p[8] + p[12];
                    sums[cx * 3 + 1] += p[1] + p[5] + p[9] + p[13];
                    sums[cx * 3 + 2] += p[2] + p[6] + p[10] + p[14];
                }

            for (int k = 0; k < rowFloats; ++k)
                cells[k] = (float) sums[k] * 0.0625f;
#endif
        }
    }

    return fingerprint;
}

void Tube::blurBloom()
{
    constexpr int rowFloats = bloomWidth * 3;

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

void Tube::drawPoweredOff()
{
    const int width = output.getWidth();
    const int height = output.getHeight();
    const bool haveBezel = ! bezelPixels.empty();
    juce::Image::BitmapData target (output, juce::Image::BitmapData::writeOnly);
    glassDrawn = false;
    shown.valid = false;
    shown.poweredOff = true;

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
