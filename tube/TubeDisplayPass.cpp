#include "tube/Tube.h"

#include "tube/DisplayPassVectors.h"

#include "kit/CpuClones.h"

#include "processor/MarvistrelProcessor.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define TUBE_DISPLAY_PASS_SSE2 1
#endif

#if TUBE_DISPLAY_PASS_SSE2 && defined(KELVO_TARGET_AVX2)
 #include <immintrin.h>
 #define TUBE_DISPLAY_PASS_AVX2 1
#endif

namespace displaypass
{
bool allowEightLanes = true;
}

namespace
{
// Black level of the lit screen, added after the picture terms.
constexpr float biasRed = 2.5f;
constexpr float biasGreen = 5.0f;
constexpr float biasBlue = 4.5f;

// Colour mask by output column x % 3.
constexpr float maskBlue[3] = { 0.98f, 0.98f, 1.04f };
constexpr float maskGreen[3] = { 0.98f, 1.04f, 0.98f };
constexpr float maskRed[3] = { 1.04f, 0.98f, 0.98f };

inline juce::uint32 packOpaque (int red, int green, int blue) noexcept
{
    return 0xff000000u | ((juce::uint32) red << 16) | ((juce::uint32) green << 8) | (juce::uint32) blue;
}

inline int toByte (float value) noexcept
{
    return (int) std::clamp (value, 0.0f, 255.0f);
}

/** The picture as one 32-bit word per pixel, rows one after another. With fringes, red comes
    from the pixel to the right and blue from the pixel to the left (the row's ends repeat), so
    that each output pixel reads a single word either way. */
const juce::uint32* pictureWords (const juce::Image::BitmapData& source, bool fringes, juce::uint32* fringed)
{
    constexpr int rowBytes = pictureWidth * 4;

    if (! fringes && source.lineStride == rowBytes && source.pixelStride == 4)
        return reinterpret_cast<const juce::uint32*> (source.getLinePointer (0));

    for (int y = 0; y < pictureHeight; ++y)
    {
        const auto* line = reinterpret_cast<const juce::uint32*> (source.getLinePointer (y));
        juce::uint32* out = fringed + y * pictureWidth;

        if (! fringes)
        {
            std::memcpy (out, line, rowBytes);
            continue;
        }

        constexpr juce::uint32 blue = 0x000000ffu, red = 0x00ff0000u, greenAndAlpha = 0xff00ff00u;
        const auto fringe = [&] (int x)
        {
            out[x] = (line[std::max (x - 1, 0)] & blue) | (line[x] & greenAndAlpha)
                   | (line[std::min (x + 1, pictureWidth - 1)] & red);
        };

        int x = 1;
        fringe (0);
#if TUBE_DISPLAY_PASS_SSE2
        const __m128i blueMask = _mm_set1_epi32 ((int) blue);
        const __m128i redMask = _mm_set1_epi32 ((int) red);
        const __m128i centreMask = _mm_set1_epi32 ((int) greenAndAlpha);

        for (; x + 4 < pictureWidth; x += 4)
        {
            const auto load = [line] (int at) { return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (line + at)); };
            const __m128i words = _mm_or_si128 (_mm_or_si128 (_mm_and_si128 (load (x - 1), blueMask),
                                                              _mm_and_si128 (load (x), centreMask)),
                                                _mm_and_si128 (load (x + 1), redMask));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + x), words);
        }
#endif
        for (; x < pictureWidth; ++x)
            fringe (x);
    }

    return fringed;
}

/** The bloom of every cell times its weight, four floats a cell (blue, green, red, 0) so that one
    aligned load fetches a cell. */
void weighBloom (const float* bloom, float w, float* weighted, int cells)
{
    for (int c = 0; c < cells; ++c)
    {
        weighted[c * 4 + 0] = w * bloom[c * 3 + 0];
        weighted[c * 4 + 1] = w * bloom[c * 3 + 1];
        weighted[c * 4 + 2] = w * bloom[c * 3 + 2];
        weighted[c * 4 + 3] = 0.0f;
    }
}

/** What the display pass reads for every output pixel. */
struct PassInputs
{
    const int* sourceIndex;
    const int* bloomIndex;
    const float* gain;
    const float* glare;
    const juce::uint32* bezel;  // row start in the bezel pixels, or null for the plain bezel colour
    const juce::uint32* words;  // the picture, one word per pixel
    const float* weighted;      // weighted bloom, four floats a cell
    float brightness;
    bool areaSampled;           // sourceIndex holds four taps and their weights, not one pixel
};

// The blend's fixed-point result is 256 times the light: weightOne squared over the 4 it drops.
constexpr float blendScale = 1.0f / 256.0f;
static_assert (ScreenMaps::weightOne * ScreenMaps::weightOne / 4 == 256);


/** Light of one colour channel (byte shift 0, 8 or 16) from four picture pixels (top-left,
    top-right, bottom-left, bottom-right), blended across by rightWeight and down by lowerWeight
    (each 0 to weightOne), in 16-bit fixed point so that eight pixels blend in one vector. */
inline float blendTaps (const juce::uint32* w, int shift, int rightWeight, int lowerWeight) noexcept
{
    constexpr int one = ScreenMaps::weightOne;
    const auto c = [shift] (juce::uint32 word) { return (int) ((word >> shift) & 0xffu); };
    const int top = (c (w[0]) * (one - rightWeight) + c (w[1]) * rightWeight) >> 2;
    const int bottom = (c (w[2]) * (one - rightWeight) + c (w[3]) * rightWeight) >> 2;
    return (float) (top * (one - lowerWeight) + bottom * lowerWeight) * blendScale;
}

inline void blendPixel (const PassInputs& in, int packed, float& blue, float& green, float& red) noexcept
{
    const juce::uint32* w = in.words + ScreenMaps::tapIndex (packed);
    const juce::uint32 taps[4] = { w[0], w[1], w[pictureWidth], w[pictureWidth + 1] };
    const int across = ScreenMaps::rightWeight (packed), down = ScreenMaps::lowerWeight (packed);
    blue = blendTaps (taps, 0, across, down);
    green = blendTaps (taps, 8, across, down);
    red = blendTaps (taps, 16, across, down);
}

/** One output pixel: the light of its picture pixel (byte plus weighted bloom), scaled by its
    gain and the brightness, masked by column, plus the black level and the glare; glass shows
    only its glare, and the outside of the screen the bezel. */
inline juce::uint32 shadePixel (const PassInputs& in, int x) noexcept
{
    const int t = in.sourceIndex[x];

    if (t >= 0)
    {
        const float* cell = in.weighted + in.bloomIndex[x] * 4;
        float blue, green, red;

        if (in.areaSampled)
        {
            blendPixel (in, t, blue, green, red);
            blue += cell[0];
            green += cell[1];
            red += cell[2];
        }
        else
        {
            const juce::uint32 word = in.words[t];
            blue = (float) (word & 0xffu) + cell[0];
            green = (float) ((word >> 8) & 0xffu) + cell[1];
            red = (float) ((word >> 16) & 0xffu) + cell[2];
        }
        const float k = in.brightness * in.gain[x];
        const int m = x % 3;
        return packOpaque (toByte (k * red * maskRed[m] + biasRed + in.glare[x]),
                           toByte (k * green * maskGreen[m] + biasGreen + in.glare[x]),
                           toByte (k * blue * maskBlue[m] + biasBlue + in.glare[x]));
    }

    if (t == ScreenMaps::glassOnly)
    {
        const int grey = toByte (in.glare[x] * in.gain[x]);
        return packOpaque (grey, grey, grey);
    }

    return (in.bezel != nullptr ? in.bezel[x] : ScreenMaps::bezelColour) | 0xff000000u;
}

#if TUBE_DISPLAY_PASS_SSE2
/** The colour mask for four neighbouring columns whose first one has the given phase x % 3. */
struct LaneMasks
{
    __m128 blue[3], green[3], red[3];

    LaneMasks()
    {
        for (int phase = 0; phase < 3; ++phase)
        {
            const auto lanes = [phase] (const float (&mask)[3])
            {
                return _mm_setr_ps (mask[phase % 3], mask[(phase + 1) % 3], mask[(phase + 2) % 3], mask[(phase + 3) % 3]);
            };
            blue[phase] = lanes (maskBlue);
            green[phase] = lanes (maskGreen);
            red[phase] = lanes (maskRed);
        }
    }
};

/** Four neighbouring output pixels that all show the picture, one lane each, in the same float
    steps as shadePixel. */
inline __m128i shadeFour (const PassInputs& in, int x, const LaneMasks& masks) noexcept
{
    const int* t = in.sourceIndex + x;
    const __m128i byteMask = _mm_set1_epi32 (0xff);
    const auto byteChannel = [byteMask] (__m128i words, int shift)
    {
        return _mm_cvtepi32_ps (_mm_and_si128 (_mm_srli_epi32 (words, shift), byteMask));
    };
    __m128 lightBlue, lightGreen, lightRed;

    if (in.areaSampled)
    {
        alignas (16) float blue[4], green[4], red[4];
        for (int lane = 0; lane < 4; ++lane)
            blendPixel (in, t[lane], blue[lane], green[lane], red[lane]);
        lightBlue = _mm_load_ps (blue);
        lightGreen = _mm_load_ps (green);
        lightRed = _mm_load_ps (red);
    }
    else
    {
        const __m128i words = _mm_setr_epi32 ((int) in.words[t[0]], (int) in.words[t[1]], (int) in.words[t[2]], (int) in.words[t[3]]);
        lightBlue = byteChannel (words, 0);
        lightGreen = byteChannel (words, 8);
        lightRed = byteChannel (words, 16);
    }

    const int* cells = in.bloomIndex + x;
    __m128 bloomBlue = _mm_loadu_ps (in.weighted + cells[0] * 4);
    __m128 bloomGreen = _mm_loadu_ps (in.weighted + cells[1] * 4);
    __m128 bloomRed = _mm_loadu_ps (in.weighted + cells[2] * 4);
    __m128 unused = _mm_loadu_ps (in.weighted + cells[3] * 4);
    _MM_TRANSPOSE4_PS (bloomBlue, bloomGreen, bloomRed, unused);

    const __m128 blue = _mm_add_ps (lightBlue, bloomBlue);
    const __m128 green = _mm_add_ps (lightGreen, bloomGreen);
    const __m128 red = _mm_add_ps (lightRed, bloomRed);

    const int phase = x % 3;
    const __m128 k = _mm_mul_ps (_mm_set1_ps (in.brightness), _mm_loadu_ps (in.gain + x));
    const __m128 glow = _mm_loadu_ps (in.glare + x);
    const __m128 zero = _mm_setzero_ps();
    const __m128 top = _mm_set1_ps (255.0f);

    const auto channel = [&] (__m128 light, __m128 mask, float bias)
    {
        const __m128 v = _mm_add_ps (_mm_add_ps (_mm_mul_ps (_mm_mul_ps (k, light), mask), _mm_set1_ps (bias)), glow);
        return _mm_cvttps_epi32 (_mm_min_ps (_mm_max_ps (v, zero), top));
    };

    const __m128i b = channel (blue, masks.blue[phase], biasBlue);
    const __m128i g = channel (green, masks.green[phase], biasGreen);
    const __m128i r = channel (red, masks.red[phase], biasRed);
    return _mm_or_si128 (_mm_or_si128 (b, _mm_slli_epi32 (g, 8)),
                         _mm_or_si128 (_mm_slli_epi32 (r, 16), _mm_set1_epi32 ((int) 0xff000000u)));
}
#endif

#if TUBE_DISPLAY_PASS_AVX2
/** The colour mask for eight neighbouring columns whose first one has the given phase x % 3. */
struct EightColumnMasks
{
    float blue[3][8], green[3][8], red[3][8];

    EightColumnMasks()
    {
        for (int phase = 0; phase < 3; ++phase)
            for (int lane = 0; lane < 8; ++lane)
            {
                blue[phase][lane] = maskBlue[(phase + lane) % 3];
                green[phase][lane] = maskGreen[(phase + lane) % 3];
                red[phase][lane] = maskRed[(phase + lane) % 3];
            }
    }
};

const EightColumnMasks eightColumnMasks;

/** clamp ((k * light) * mask + bias + glare), truncated. */
KELVO_TARGET_AVX2 inline __m256i shadeChannelEight (__m256 light, __m256 k, __m256 mask, float bias, __m256 glare) noexcept
{
    const __m256 v = _mm256_add_ps (_mm256_add_ps (_mm256_mul_ps (_mm256_mul_ps (k, light), mask), _mm256_set1_ps (bias)), glare);
    return _mm256_cvttps_epi32 (_mm256_min_ps (_mm256_max_ps (v, _mm256_setzero_ps()), _mm256_set1_ps (255.0f)));
}

/** Eight neighbouring output pixels that all show the picture, one lane each, in the same float
    steps as shadePixel (multiplies and adds kept apart: no fused multiply-add). */
KELVO_TARGET_AVX2 inline __m256 channelEight (__m256i words, int shift) noexcept
{
    return _mm256_cvtepi32_ps (_mm256_and_si256 (_mm256_srli_epi32 (words, shift), _mm256_set1_epi32 (0xff)));
}

#define TUBE_AVX2 KELVO_TARGET_AVX2 inline

/** A weight in both 16-bit halves of its lane. */
TUBE_AVX2 __m256i bothHalves (__m256i weight) noexcept
{
    return _mm256_or_si256 (weight, _mm256_slli_epi32 (weight, 16));
}

/** The picture pixels at the eight indices and the ones right of them: each pair is read as one
    64-bit word (plain loads: vector gathers are slow where microcode guards them), then the pairs
    part into their left and right pixels. */
TUBE_AVX2 void gatherPairs (const juce::uint32* row, const int* packedTaps, __m256i& leftWords, __m256i& rightWords) noexcept
{
    const auto pair = [row, packedTaps] (int lane)
    {
        long long word;
        std::memcpy (&word, row + ScreenMaps::tapIndex (packedTaps[lane]), sizeof (word));
        return word;
    };
    const __m256 low = _mm256_castsi256_ps (_mm256_setr_epi64x (pair (0), pair (1), pair (2), pair (3)));
    const __m256 high = _mm256_castsi256_ps (_mm256_setr_epi64x (pair (4), pair (5), pair (6), pair (7)));
    leftWords = _mm256_permute4x64_epi64 (_mm256_castps_si256 (_mm256_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0))), _MM_SHUFFLE (3, 1, 2, 0));
    rightWords = _mm256_permute4x64_epi64 (_mm256_castps_si256 (_mm256_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1))), _MM_SHUFFLE (3, 1, 2, 0));
}

/** Two bytes per lane (shift 0: blue and red, 8: green and alpha) blended across, over 4. */
TUBE_AVX2 __m256i blendAcross (__m256i a, __m256i b, int shift, __m256i left, __m256i right) noexcept
{
    const __m256i fields = _mm256_set1_epi32 (0x00ff00ff);
    const __m256i fa = _mm256_and_si256 (_mm256_srli_epi32 (a, shift), fields);
    const __m256i fb = _mm256_and_si256 (_mm256_srli_epi32 (b, shift), fields);
    return _mm256_srli_epi16 (_mm256_add_epi16 (_mm256_mullo_epi16 (fa, left), _mm256_mullo_epi16 (fb, right)), 2);
}

TUBE_AVX2 __m256i blendDown (__m256i top, __m256i bottom, __m256i upper, __m256i lower) noexcept
{
    return _mm256_add_epi16 (_mm256_mullo_epi16 (top, upper), _mm256_mullo_epi16 (bottom, lower));
}

/** blendTaps for eight pixels, one lane each: blue and red blend side by side in the two 16-bit
    halves of a lane, green (beside alpha) in another vector. */
struct EightBlends
{
    __m256 blue, green, red;
};

TUBE_AVX2 EightBlends blendEight (const PassInputs& in, const int* packedTaps) noexcept
{
    const __m256i packed = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (packedTaps));
    const __m256i weightMask = _mm256_set1_epi32 (ScreenMaps::weightMask);
    const __m256i one = _mm256_set1_epi16 (ScreenMaps::weightOne);
    const __m256i right = bothHalves (_mm256_and_si256 (_mm256_srli_epi32 (packed, ScreenMaps::indexBits), weightMask));
    const __m256i lower = bothHalves (_mm256_and_si256 (_mm256_srli_epi32 (packed, ScreenMaps::indexBits + ScreenMaps::weightBits), weightMask));
    const __m256i left = _mm256_sub_epi16 (one, right);
    const __m256i upper = _mm256_sub_epi16 (one, lower);

    __m256i topLeft, topRight, bottomLeft, bottomRight;
    gatherPairs (in.words, packedTaps, topLeft, topRight);
    gatherPairs (in.words + pictureWidth, packedTaps, bottomLeft, bottomRight);

    const __m256i blueRed = blendDown (blendAcross (topLeft, topRight, 0, left, right),
                                       blendAcross (bottomLeft, bottomRight, 0, left, right), upper, lower);
    const __m256i greenAlpha = blendDown (blendAcross (topLeft, topRight, 8, left, right),
                                          blendAcross (bottomLeft, bottomRight, 8, left, right), upper, lower);
    const __m256i lowHalf = _mm256_set1_epi32 (0xffff);
    const __m256 scale = _mm256_set1_ps (blendScale);

    return { _mm256_mul_ps (_mm256_cvtepi32_ps (_mm256_and_si256 (blueRed, lowHalf)), scale),
             _mm256_mul_ps (_mm256_cvtepi32_ps (_mm256_and_si256 (greenAlpha, lowHalf)), scale),
             _mm256_mul_ps (_mm256_cvtepi32_ps (_mm256_srli_epi32 (blueRed, 16)), scale) };
}

KELVO_TARGET_AVX2 inline __m256i shadeEight (const PassInputs& in, int x) noexcept
{
    const int* t = in.sourceIndex + x;
    __m256 lightBlue, lightGreen, lightRed;

    if (in.areaSampled)
    {
        const auto light = blendEight (in, t);
        lightBlue = light.blue;
        lightGreen = light.green;
        lightRed = light.red;
    }
    else
    {
        const auto word = [&in, t] (int lane) { return (int) in.words[t[lane]]; };
        const __m256i words = _mm256_setr_epi32 (word (0), word (1), word (2), word (3), word (4), word (5), word (6), word (7));
        lightBlue = channelEight (words, 0);
        lightGreen = channelEight (words, 8);
        lightRed = channelEight (words, 16);
    }

    // The weighted bloom cells of the eight pixels, four at a time turned from one cell per
    // vector into one colour per vector.
    const int* cells = in.bloomIndex + x;
    __m128 cellColours[2][4];
    for (int half = 0; half < 2; ++half)
    {
        auto& c = cellColours[half];
        for (int lane = 0; lane < 4; ++lane)
            c[lane] = _mm_loadu_ps (in.weighted + cells[half * 4 + lane] * 4);
        _MM_TRANSPOSE4_PS (c[0], c[1], c[2], c[3]);
    }

    const __m256 blue = _mm256_add_ps (lightBlue, _mm256_set_m128 (cellColours[1][0], cellColours[0][0]));
    const __m256 green = _mm256_add_ps (lightGreen, _mm256_set_m128 (cellColours[1][1], cellColours[0][1]));
    const __m256 red = _mm256_add_ps (lightRed, _mm256_set_m128 (cellColours[1][2], cellColours[0][2]));

    const int phase = x % 3;
    const __m256 k = _mm256_mul_ps (_mm256_set1_ps (in.brightness), _mm256_loadu_ps (in.gain + x));
    const __m256 glow = _mm256_loadu_ps (in.glare + x);

    const __m256i b = shadeChannelEight (blue, k, _mm256_loadu_ps (eightColumnMasks.blue[phase]), biasBlue, glow);
    const __m256i g = shadeChannelEight (green, k, _mm256_loadu_ps (eightColumnMasks.green[phase]), biasGreen, glow);
    const __m256i r = shadeChannelEight (red, k, _mm256_loadu_ps (eightColumnMasks.red[phase]), biasRed, glow);
    return _mm256_or_si256 (_mm256_or_si256 (b, _mm256_slli_epi32 (g, 8)),
                            _mm256_or_si256 (_mm256_slli_epi32 (r, 16), _mm256_set1_epi32 ((int) 0xff000000u)));
}

/** Columns begin to end of one row, eight pixels a step where all eight show the picture; the
    rest one by one. */
KELVO_TARGET_AVX2 void shadeRowEight (const PassInputs& in, juce::uint32* out, int begin, int end) noexcept
{
    int x = begin;

    for (; x + 8 <= end; x += 8)
    {
        const __m256i indices = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (in.sourceIndex + x));

        if (_mm256_movemask_ps (_mm256_castsi256_ps (indices)) == 0)
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (out + x), shadeEight (in, x));
        else
            for (int i = x; i < x + 8; ++i)
                out[i] = shadePixel (in, i);
    }

    for (; x < end; ++x)
        out[x] = shadePixel (in, x);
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

    weighBloom (bloom.data(), bloomWeight, weightedBloom.data(), bloomWidth * bloomHeight);

    const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData target (output, juce::Image::BitmapData::writeOnly);

    PassInputs in {};
    // The fringed copy is needed only out of focus (or for a padded picture): made on first need.
    if (fringes || source.lineStride != pictureWidth * 4 || source.pixelStride != 4)
        fringedPicture.resize ((size_t) pictureWidth * pictureHeight, 0u);

    in.words = pictureWords (source, fringes, fringedPicture.data());
    in.weighted = weightedBloom.data();
    in.brightness = brightness;
    in.areaSampled = ! outputLayout.isLogical();

#if TUBE_DISPLAY_PASS_SSE2
    static const LaneMasks masks;
#endif

    // Glass and bezel are the same in every frame: once drawn, only the picture's columns are.
    const bool wholeRows = ! glassDrawn;
    glassDrawn = true;
    shown.poweredOff = false;

    for (int y = 0; y < height; ++y)
    {
        const auto span = screenMaps.pictureSpans[(size_t) y];
        const int begin = wholeRows ? 0 : span.begin;
        const int end = wholeRows ? width : span.end;
        const auto rowStart = (size_t) y * (size_t) width;
        in.sourceIndex = screenMaps.sourceIndex.data() + rowStart;
        in.bloomIndex = screenMaps.bloomIndex.data() + rowStart;
        in.gain = screenMaps.gain.data() + rowStart;
        in.glare = screenMaps.glare.data() + rowStart;
        in.bezel = bezelPixels.empty() ? nullptr : bezelPixels.data() + rowStart;
        auto* out = reinterpret_cast<juce::uint32*> (target.getLinePointer (y));

#if TUBE_DISPLAY_PASS_AVX2
        if (displaypass::allowEightLanes && hasAvx2())
        {
            shadeRowEight (in, out, begin, end);
            continue;
        }
#endif

        int x = begin;
#if TUBE_DISPLAY_PASS_SSE2
        for (; x + 4 <= end; x += 4)
        {
            const __m128i indices = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (in.sourceIndex + x));

            if (_mm_movemask_ps (_mm_castsi128_ps (indices)) == 0)
            {
                _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + x), shadeFour (in, x, masks));
            }
            else
            {
                for (int i = x; i < x + 4; ++i)
                    out[i] = shadePixel (in, i);
            }
        }
#endif
        for (; x < end; ++x)
            out[x] = shadePixel (in, x);
    }
}
