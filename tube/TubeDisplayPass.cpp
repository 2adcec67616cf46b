#include "tube/Tube.h"

#include "tube/DisplayPassVectors.h"

#include "processor/MarvistrelProcessor.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define TUBE_DISPLAY_PASS_SSE2 1
#endif

#if TUBE_DISPLAY_PASS_SSE2 && (defined(__GNUC__) || defined(__clang__))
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
};

/** One output pixel: the light of its picture pixel (byte plus weighted bloom), scaled by its
    gain and the brightness, masked by column, plus the black level and the glare; glass shows
    only its glare, and the outside of the screen the bezel. */
inline juce::uint32 shadePixel (const PassInputs& in, int x) noexcept
{
    const int t = in.sourceIndex[x];

    if (t >= 0)
    {
        const juce::uint32 word = in.words[t];
        const float* cell = in.weighted + in.bloomIndex[x] * 4;
        const float blue = (float) (word & 0xffu) + cell[0];
        const float green = (float) ((word >> 8) & 0xffu) + cell[1];
        const float red = (float) ((word >> 16) & 0xffu) + cell[2];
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
    const __m128i words = _mm_setr_epi32 ((int) in.words[t[0]], (int) in.words[t[1]], (int) in.words[t[2]], (int) in.words[t[3]]);
    const __m128i byteMask = _mm_set1_epi32 (0xff);

    const int* cells = in.bloomIndex + x;
    __m128 bloomBlue = _mm_loadu_ps (in.weighted + cells[0] * 4);
    __m128 bloomGreen = _mm_loadu_ps (in.weighted + cells[1] * 4);
    __m128 bloomRed = _mm_loadu_ps (in.weighted + cells[2] * 4);
    __m128 unused = _mm_loadu_ps (in.weighted + cells[3] * 4);
    _MM_TRANSPOSE4_PS (bloomBlue, bloomGreen, bloomRed, unused);

    const __m128 blue = _mm_add_ps (_mm_cvtepi32_ps (_mm_and_si128 (words, byteMask)), bloomBlue);
    const __m128 green = _mm_add_ps (_mm_cvtepi32_ps (_mm_and_si128 (_mm_srli_epi32 (words, 8), byteMask)), bloomGreen);
    const __m128 red = _mm_add_ps (_mm_cvtepi32_ps (_mm_and_si128 (_mm_srli_epi32 (words, 16), byteMask)), bloomRed);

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
__attribute__ ((target ("avx2"))) inline __m256i shadeChannelEight (__m256 light, __m256 k, __m256 mask, float bias, __m256 glare) noexcept
{
    const __m256 v = _mm256_add_ps (_mm256_add_ps (_mm256_mul_ps (_mm256_mul_ps (k, light), mask), _mm256_set1_ps (bias)), glare);
    return _mm256_cvttps_epi32 (_mm256_min_ps (_mm256_max_ps (v, _mm256_setzero_ps()), _mm256_set1_ps (255.0f)));
}

/** Eight neighbouring output pixels that all show the picture, one lane each, in the same float
    steps as shadePixel (multiplies and adds kept apart: no fused multiply-add). */
__attribute__ ((target ("avx2"))) inline __m256i shadeEight (const PassInputs& in, int x) noexcept
{
    const int* t = in.sourceIndex + x;
    const auto word = [&in, t] (int lane) { return (int) in.words[t[lane]]; };
    const __m256i words = _mm256_setr_epi32 (word (0), word (1), word (2), word (3), word (4), word (5), word (6), word (7));
    const __m256i byteMask = _mm256_set1_epi32 (0xff);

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

    const __m256 blue = _mm256_add_ps (_mm256_cvtepi32_ps (_mm256_and_si256 (words, byteMask)),
                                       _mm256_set_m128 (cellColours[1][0], cellColours[0][0]));
    const __m256 green = _mm256_add_ps (_mm256_cvtepi32_ps (_mm256_and_si256 (_mm256_srli_epi32 (words, 8), byteMask)),
                                        _mm256_set_m128 (cellColours[1][1], cellColours[0][1]));
    const __m256 red = _mm256_add_ps (_mm256_cvtepi32_ps (_mm256_and_si256 (_mm256_srli_epi32 (words, 16), byteMask)),
                                      _mm256_set_m128 (cellColours[1][2], cellColours[0][2]));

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
__attribute__ ((target ("avx2"))) void shadeRowEight (const PassInputs& in, juce::uint32* out, int begin, int end) noexcept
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

bool hasAvx2() noexcept
{
    static const bool available = __builtin_cpu_supports ("avx2");
    return available;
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

#if TUBE_DISPLAY_PASS_SSE2
    static const LaneMasks masks;
#endif

    // Glass and bezel are the same in every frame: once drawn, only the picture's columns are.
    const bool wholeRows = ! glassDrawn;
    glassDrawn = true;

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
