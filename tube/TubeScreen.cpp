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

            for (int cx = 0; cx < bloomWidth; ++cx)
            {
                __m128i total = zero;

                for (int row = 0; row < 4; ++row)
                {
                    const __m128i pixels = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (lines[row] + cx * 16));
                    const __m128i pairs = _mm_add_epi16 (_mm_unpacklo_epi8 (pixels, zero), _mm_unpackhi_epi8 (pixels, zero));
                    total = _mm_add_epi16 (total, _mm_add_epi16 (pairs, _mm_srli_si128 (pairs, 8)));
                }

                alignas (16) float channelSums[4];
                _mm_store_ps (channelSums, _mm_mul_ps (_mm_cvtepi32_ps (_mm_unpacklo_epi16 (total, zero)), _mm_set1_ps (0.0625f)));
                cells[cx * 3 + 0] = channelSums[0];
                cells[cx * 3 + 1] = channelSums[1];
                cells[cx * 3 + 2] = channelSums[2];
            }
#else
            int sums[rowFloats] = {};

            for (const auto* p : lines)
                for (int cx = 0; cx < bloomWidth; ++cx, p += 16)
                {
                    sums[cx * 3 + 0] += p[0] + p[4] + p[8] + p[12];
                    sums[cx * 3 + 1] += p[1] + p[5] + p[9] + p[13];
                    sums[cx * 3 + 2] += p[2] + p[6] + p[10] + p[14];
                }

            for (int k = 0; k < rowFloats; ++k)
                cells[k] = (float) sums[k] * 0.0625f;
#endif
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
/** Light of every picture pixel before the per-pixel gain: the picture byte plus the weighted
    bloom of its cell, as four floats (blue, green, red, unused) in the output's byte order. Red
    and blue come from one column aside when the beam is out of focus. The same sums the display
    pass would form per output pixel, formed once per picture pixel instead. */
inline void pictureLightAt (const juce::uint8* line, const float* cellRow, float w, bool fringes, int x, float* out)
{
    constexpr int width = 640;
    const float* cell = cellRow + (x >> 2) * 3;
    const int redColumn = fringes ? std::min (x + 1, width - 1) : x;
    const int blueColumn = fringes ? std::max (x - 1, 0) : x;
    out[0] = (float) line[blueColumn * 4 + 0] + w * cell[0];
    out[1] = (float) line[x * 4 + 1] + w * cell[1];
    out[2] = (float) line[redColumn * 4 + 2] + w * cell[2];
    out[3] = 0.0f;
}

#if defined(__SSE2__) || defined(_M_X64)
/** The four pixels of 16 picture bytes as float vectors (blue, green, red, alpha). */
inline void bytesToFloats (__m128i pixels, __m128 (&out)[4]) noexcept
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_unpacklo_epi8 (pixels, zero);
    const __m128i high = _mm_unpackhi_epi8 (pixels, zero);
    out[0] = _mm_cvtepi32_ps (_mm_unpacklo_epi16 (low, zero));
    out[1] = _mm_cvtepi32_ps (_mm_unpackhi_epi16 (low, zero));
    out[2] = _mm_cvtepi32_ps (_mm_unpacklo_epi16 (high, zero));
    out[3] = _mm_cvtepi32_ps (_mm_unpackhi_epi16 (high, zero));
}
#endif

void buildPictureLight (const juce::Image::BitmapData& source, const float* cells, float w, bool fringes,
                        float* __restrict light)
{
    constexpr int width = 640;
    constexpr int height = 480;

    for (int y = 0; y < height; ++y)
    {
        const juce::uint8* line = source.getLinePointer (y);
        const float* cellRow = cells + (y >> 2) * 160 * 3;
        float* out = light + (size_t) y * width * 4;

#if defined(__SSE2__) || defined(_M_X64)
        // Four pixels at a time: they share one bloom cell. The alpha lane carries a value the
        // display pass masks off.
        const int first = fringes ? 4 : 0;
        const int end = fringes ? width - 4 : width;
        const __m128 blueLane = _mm_castsi128_ps (_mm_setr_epi32 (-1, 0, 0, 0));
        const __m128 greenLane = _mm_castsi128_ps (_mm_setr_epi32 (0, -1, 0, -1));
        const __m128 redLane = _mm_castsi128_ps (_mm_setr_epi32 (0, 0, -1, 0));

        for (int x = first; x < end; x += 4)
        {
            const float* cell = cellRow + (x >> 2) * 3;
            const __m128 bloomTerm = _mm_mul_ps (_mm_set1_ps (w), _mm_setr_ps (cell[0], cell[1], cell[2], 0.0f));
            __m128 centre[4];
            bytesToFloats (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (line + x * 4)), centre);

            if (fringes)
            {
                __m128 left[4], right[4];
                bytesToFloats (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (line + (x - 1) * 4)), left);
                bytesToFloats (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (line + (x + 1) * 4)), right);

                for (int i = 0; i < 4; ++i)
                    centre[i] = _mm_or_ps (_mm_or_ps (_mm_and_ps (blueLane, left[i]), _mm_and_ps (greenLane, centre[i])),
                                           _mm_and_ps (redLane, right[i]));
            }

            for (int i = 0; i < 4; ++i)
                _mm_storeu_ps (out + (x + i) * 4, _mm_add_ps (centre[i], bloomTerm));
        }

        if (fringes)
            for (const int x : { 0, 1, 2, 3, width - 4, width - 3, width - 2, width - 1 })
                pictureLightAt (line, cellRow, w, true, x, out + x * 4);
#else
        for (int x = 0; x < width; ++x)
            pictureLightAt (line, cellRow, w, fringes, x, out + x * 4);
#endif
    }
}

#if defined(__SSE2__) || defined(_M_X64)
/** out = clamp ((k * light) * mask + bias + glare) per channel, truncated to bytes, alpha 255. */
inline juce::uint32 shade (const float* light, float k, __m128 mask, __m128 bias, float glare) noexcept
{
    __m128 v = _mm_mul_ps (_mm_mul_ps (_mm_set1_ps (k), _mm_loadu_ps (light)), mask);
    v = _mm_add_ps (_mm_add_ps (v, bias), _mm_set1_ps (glare));
    v = _mm_min_ps (_mm_max_ps (v, _mm_setzero_ps()), _mm_set1_ps (255.0f));
    const __m128i bytes32 = _mm_cvttps_epi32 (v);
    const __m128i bytes16 = _mm_packs_epi32 (bytes32, bytes32);
    return (juce::uint32) _mm_cvtsi128_si32 (_mm_packus_epi16 (bytes16, bytes16)) | 0xff000000u;
}
#endif
} // namespace

void Tube::drawToScreen (float brightness)
{
    const int width = output.getWidth();
    const int height = output.getHeight();
    const int bright = (int) processor.brightValue->load();

    const float bloomWeight = pictureMode ? 0.1f
                                          : (1.0f - 0.8f * focusAmount) * ((float) bright / 7.0f * 0.9f + 0.35f);
    const bool fringes = focusAmount <= 0.5f; // low focus takes red and blue one column aside

    {
        const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
        buildPictureLight (source, bloom.data(), bloomWeight, fringes, pictureLight.data());
    }

    // Colour mask by output column x % 3, in (blue, green, red) order.
    static constexpr float maskBlue[3] = { 0.98f, 0.98f, 1.04f };
    static constexpr float maskGreen[3] = { 0.98f, 1.04f, 0.98f };
    static constexpr float maskRed[3] = { 1.04f, 0.98f, 0.98f };

    juce::Image::BitmapData target (output, juce::Image::BitmapData::writeOnly);
    const float* light = pictureLight.data();
    const juce::uint32* bezel = bezelPixels.empty() ? nullptr : bezelPixels.data();

#if defined(__SSE2__) || defined(_M_X64)
    const __m128 masks[3] = { _mm_setr_ps (maskBlue[0], maskGreen[0], maskRed[0], 0.0f),
                              _mm_setr_ps (maskBlue[1], maskGreen[1], maskRed[1], 0.0f),
                              _mm_setr_ps (maskBlue[2], maskGreen[2], maskRed[2], 0.0f) };
    const __m128 bias = _mm_setr_ps (biasBlue, biasGreen, biasRed, 0.0f);

    // The same mask for four pixels side by side starting at a column of each phase x % 3:
    // [phase][blue, green, red], one lane per pixel.
    __m128 laneMasks[3][3];
    for (int phase = 0; phase < 3; ++phase)
    {
        const auto lanes = [phase] (const float (&mask)[3])
        {
            return _mm_setr_ps (mask[phase % 3], mask[(phase + 1) % 3], mask[(phase + 2) % 3], mask[(phase + 3) % 3]);
        };
        laneMasks[phase][0] = lanes (maskBlue);
        laneMasks[phase][1] = lanes (maskGreen);
        laneMasks[phase][2] = lanes (maskRed);
    }
#endif

    for (int y = 0; y < height; ++y)
    {
        const auto rowStart = (size_t) y * (size_t) width;
        const int* sourceIndex = screenMaps.sourceIndex.data() + rowStart;
        const float* gain = screenMaps.gain.data() + rowStart;
        const float* glare = screenMaps.glare.data() + rowStart;
        juce::uint32* out = outputRow (target, y);
        const auto shadeOne = [&] (int x)
        {
            const int t = sourceIndex[x];
            const int m = x % 3;

            if (t >= 0)
            {
                const float* p = light + (size_t) t * 4;
                const float k = brightness * gain[x];
#if defined(__SSE2__) || defined(_M_X64)
                out[x] = shade (p, k, masks[m], bias, glare[x]);
#else
                out[x] = packOpaque (toByte (k * p[2] * maskRed[m] + biasRed + glare[x]),
                                     toByte (k * p[1] * maskGreen[m] + biasGreen + glare[x]),
                                     toByte (k * p[0] * maskBlue[m] + biasBlue + glare[x]));
#endif
            }
            else if (t == glassOnly)
            {
                const int grey = toByte (glare[x] * gain[x]);
                out[x] = packOpaque (grey, grey, grey);
            }
            else
            {
                out[x] = (bezel != nullptr ? bezel[rowStart + (size_t) x] : bezelColour) | 0xff000000u;
            }
        };

        int x = 0;

#if defined(__SSE2__) || defined(_M_X64)
        // Four neighbouring picture pixels at a time, channel by channel: their light vectors
        // are turned into one vector per channel, so each lane is one pixel.
        for (; x + 4 <= width; x += 4)
        {
            const __m128i indices = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (sourceIndex + x));

            if (_mm_movemask_ps (_mm_castsi128_ps (indices)) != 0)
            {
                for (int i = 0; i < 4; ++i)
                    shadeOne (x + i);
                continue;
            }

            __m128 blue = _mm_loadu_ps (light + (size_t) sourceIndex[x] * 4);
            __m128 green = _mm_loadu_ps (light + (size_t) sourceIndex[x + 1] * 4);
            __m128 red = _mm_loadu_ps (light + (size_t) sourceIndex[x + 2] * 4);
            __m128 unused = _mm_loadu_ps (light + (size_t) sourceIndex[x + 3] * 4);
            _MM_TRANSPOSE4_PS (blue, green, red, unused);

            const int phase = x % 3;
            const __m128 k = _mm_mul_ps (_mm_set1_ps (brightness), _mm_loadu_ps (gain + x));
            const __m128 glow = _mm_loadu_ps (glare + x);
            const __m128 zero = _mm_setzero_ps();
            const __m128 top = _mm_set1_ps (255.0f);

            const auto shadeChannel = [&] (__m128 value, __m128 mask, float channelBias)
            {
                __m128 v = _mm_add_ps (_mm_add_ps (_mm_mul_ps (_mm_mul_ps (k, value), mask), _mm_set1_ps (channelBias)), glow);
                return _mm_cvttps_epi32 (_mm_min_ps (_mm_max_ps (v, zero), top));
            };

            const __m128i b = shadeChannel (blue, laneMasks[phase][0], biasBlue);
            const __m128i g = shadeChannel (green, laneMasks[phase][1], biasGreen);
            const __m128i r = shadeChannel (red, laneMasks[phase][2], biasRed);
            const __m128i pixels = _mm_or_si128 (_mm_or_si128 (b, _mm_slli_epi32 (g, 8)),
                                                 _mm_or_si128 (_mm_slli_epi32 (r, 16), _mm_set1_epi32 ((int) 0xff000000u)));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + x), pixels);
        }
#endif

        for (; x < width; ++x)
            shadeOne (x);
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
