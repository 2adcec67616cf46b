#include "tube/Reception.h"

#include "tube/PictureSize.h"

#include <juce_core/juce_core.h>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
#endif

namespace reception
{
double cleanSpellFade (double seconds)
{
    if (seconds < 1.0)
        return 0.0; // channel U always comes up through interference

    // Each 9 s cycle has one clean spell, placed by a generator seeded with the cycle's number.
    const auto cycle = (int) std::floor (seconds / 9.0);
    juce::Random spell ((juce::int64) cycle * 7919 + 58);
    const double begins = 3.5 + 3.0 * spell.nextDouble();
    const double elapsed = seconds - 9.0 * cycle - begins;
    if (elapsed <= 0.0)
        return 0.0;

    const double length = 1.2 + 1.2 * spell.nextDouble();
    if (elapsed >= length)
        return 0.0;

    return juce::jmin (juce::jmin (length - elapsed, elapsed) / 0.35, 1.0);
}

int ghostWeight (float g)
{
    return (int) (g * 0.32f * 256.0f);
}

void blendGhost (std::uint32_t* destination, const std::uint32_t* source, int count, int weight)
{
    const auto add = (std::uint32_t) weight;
    const auto keep = 256 - add;
    int x = 0;

#if defined(__SSE2__) || defined(_M_X64)
    // Four pixels at a time, every byte in a 16-bit lane: a byte times keep plus a byte times add
    // stays within 255 * 256, so the sums are exact and the shift gives the scalar bytes.
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepLanes = _mm_set1_epi16 ((short) keep);
    const __m128i addLanes = _mm_set1_epi16 ((short) add);
    const __m128i alpha = _mm_set1_epi32 ((int) 0xff000000u);
    const auto mix = [&] (__m128i a, __m128i b)
    {
        return _mm_srli_epi16 (_mm_add_epi16 (_mm_mullo_epi16 (a, keepLanes), _mm_mullo_epi16 (b, addLanes)), 8);
    };

    for (; x + 4 <= count; x += 4)
    {
        const __m128i a = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (destination + x));
        const __m128i b = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (source + x));
        const __m128i mixed = _mm_packus_epi16 (mix (_mm_unpacklo_epi8 (a, zero), _mm_unpacklo_epi8 (b, zero)),
                                                mix (_mm_unpackhi_epi8 (a, zero), _mm_unpackhi_epi8 (b, zero)));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (destination + x),
                          _mm_or_si128 (_mm_and_si128 (a, alpha), _mm_andnot_si128 (alpha, mixed)));
    }
#endif

    // Blue and red share one multiply: each lane holds at most 255 * 256, so neither spills into
    // the other.
    for (; x < count; ++x)
    {
        const auto a = destination[x], b = source[x];
        const auto blueRed = (((a & 0x00ff00ffu) * keep + (b & 0x00ff00ffu) * add) >> 8) & 0x00ff00ffu;
        const auto green = (((a >> 8) & 0xffu) * keep + ((b >> 8) & 0xffu) * add) >> 8;
        destination[x] = (a & 0xff000000u) | blueRed | (green << 8);
    }
}

int alphaByte (float alpha)
{
    if (alpha <= 0.0f)
        return 0;
    if (alpha >= 1.0f)
        return 255;
    return juce::roundToInt (alpha * 255.0f);
}

int rollOffset (double rollTime)
{
    return (int) (juce::jmax (rollTime, 0.0) / rollDuration * (double) pictureHeight * 0.6);
}
} // namespace reception
