// The renderer's own edge coverage and solid-colour filler, so the pixels match it exactly.
#define JUCE_GRAPHICS_INCLUDE_RENDERING_HELPERS 1
#include "tube/RectFill.h"

#include "kit/CpuClones.h"

#include <array>
#include <cstring>

#if JUCE_USE_SSE_INTRINSICS
 #include <emmintrin.h>
#endif

#if JUCE_USE_SSE_INTRINSICS && defined(KELVO_TARGET_AVX2)
 #include <immintrin.h>
 #define RECT_FILL_AVX2 1
#else
 #define RECT_FILL_AVX2 0
#endif

namespace
{
using juce::PixelARGB;
using juce::RenderingHelpers::FloatRectangleRasterisingInfo;
using Filler = juce::RenderingHelpers::EdgeTableFillers::SolidColour<PixelARGB, false>;

/** Up to eight neighbouring pixels of a row, each with its own source-over blend:
    d = s + round (d x (255 - alpha of s) / 255) per byte, which is PixelARGB::blend exactly. */
class SpanBlend
{
public:
    static constexpr int lanes = 8;

    SpanBlend()
    {
        for (int i = 0; i < lanes; ++i)
            set (i, PixelARGB (0, 0, 0, 0));   // leaves the pixel as it is
    }

    void set (int lane, PixelARGB source) noexcept
    {
        const auto inverse = (juce::uint16) (255 - source.getAlpha());
        const auto* bytes = reinterpret_cast<const juce::uint8*> (&source);

        for (int b = 0; b < 4; ++b)
        {
            src[(size_t) (lane * 4 + b)] = bytes[b];
            inv[(size_t) (lane * 4 + b)] = inverse;
        }
    }

    /** Blends four (quads 1) or eight (quads 2) pixels from p, all of which must lie in the image. */
    void applyQuads (juce::uint8* p, int quads) const noexcept
    {
#if JUCE_USE_SSE_INTRINSICS
        const auto zero = _mm_setzero_si128();
        const auto half = _mm_set1_epi16 (0x80);

        for (int half4 = 0; half4 < quads; ++half4)
        {
            auto* q = p + 16 * half4;
            const auto d = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (q));
            __m128i out[2];

            for (int k = 0; k < 2; ++k)
            {
                const auto lane = (size_t) (half4 * 16 + k * 8);
                const auto d16 = k == 0 ? _mm_unpacklo_epi8 (d, zero) : _mm_unpackhi_epi8 (d, zero);
                auto t = _mm_mullo_epi16 (d16, _mm_loadu_si128 (reinterpret_cast<const __m128i*> (inv.data() + lane)));
                t = _mm_srli_epi16 (_mm_add_epi16 (_mm_add_epi16 (t, _mm_srli_epi16 (t, 8)), half), 8);
                out[k] = _mm_add_epi16 (t, _mm_loadu_si128 (reinterpret_cast<const __m128i*> (src.data() + lane)));
            }

            _mm_storeu_si128 (reinterpret_cast<__m128i*> (q), _mm_packus_epi16 (out[0], out[1]));
        }
#else
        for (size_t i = 0; i < (size_t) quads * 16; ++i)
        {
            const auto t = (juce::uint32) p[i] * inv[i];
            p[i] = (juce::uint8) (src[i] + ((t + (t >> 8) + 0x80) >> 8));
        }
#endif
    }

    /** Blends the first count (at most eight) pixels from p, touching nothing after them.
        roomAfter: pixels of the row from p on. */
    void apply (juce::uint8* p, int count, int roomAfter) const noexcept
    {
        const int quads = count > 4 ? 2 : 1;

        if (roomAfter >= quads * 4)
        {
            applyQuads (p, quads);   // the lanes past count leave their pixels as they were
            return;
        }

        std::array<juce::uint8, lanes * 4> buffer;
        std::memcpy (buffer.data(), p, (size_t) count * 4);
        applyQuads (buffer.data(), quads);
        std::memcpy (p, buffer.data(), (size_t) count * 4);
    }

private:
    alignas (16) std::array<juce::uint16, lanes * 4> src {}, inv {};
};

#if RECT_FILL_AVX2
/** The whole-image blend eight pixels a step in one 256-bit vector: the same sums per byte as
    SpanBlend. The pixels past the last whole eight of each row are left for the caller. */
KELVO_TARGET_AVX2 void blendWholeEights (const juce::Image::BitmapData& data, PixelARGB pixel,
                                                        bool skipOpaqueBlack) noexcept
{
    const auto inverse = (long long) (255 - pixel.getAlpha());
    const auto* bytes = reinterpret_cast<const juce::uint8*> (&pixel);
    const auto src = _mm256_set1_epi64x ((long long) bytes[0] | ((long long) bytes[1] << 16)
                                         | ((long long) bytes[2] << 32) | ((long long) bytes[3] << 48));
    const auto inv = _mm256_set1_epi64x (inverse | (inverse << 16) | (inverse << 32) | (inverse << 48));
    const auto zero = _mm256_setzero_si256();
    const auto half = _mm256_set1_epi16 (0x80);
    const auto opaqueBlack = _mm256_set1_epi32 ((int) 0xff000000u);

    for (int y = 0; y < data.height; ++y)
    {
        auto* row = data.getLinePointer (y);

        for (int x = 0; x + 8 <= data.width; x += 8)
        {
            auto* p = reinterpret_cast<__m256i*> (row + 4 * x);
            const auto d = _mm256_loadu_si256 (p);

            if (skipOpaqueBlack && _mm256_movemask_epi8 (_mm256_cmpeq_epi32 (d, opaqueBlack)) == -1)
                continue;

            auto low = _mm256_mullo_epi16 (_mm256_unpacklo_epi8 (d, zero), inv);
            auto high = _mm256_mullo_epi16 (_mm256_unpackhi_epi8 (d, zero), inv);
            low = _mm256_srli_epi16 (_mm256_add_epi16 (_mm256_add_epi16 (low, _mm256_srli_epi16 (low, 8)), half), 8);
            high = _mm256_srli_epi16 (_mm256_add_epi16 (_mm256_add_epi16 (high, _mm256_srli_epi16 (high, 8)), half), 8);
            _mm256_storeu_si256 (p, _mm256_packus_epi16 (_mm256_add_epi16 (low, src), _mm256_add_epi16 (high, src)));
        }
    }
}

#endif

PixelARGB withCoverage (PixelARGB colour, int alpha) noexcept
{
    colour.multiplyAlpha (alpha);   // as the renderer scales whole lines and rectangles
    return colour;
}

// The renderer's walk over an anti-aliased rectangle inside one clip rectangle (the image bounds):
// partial edges and corners first at their coverage, then the solid middle. The rows of the
// middle, with their partial left and right pixels, are blended as one span per row.
void walk (Filler& r, const juce::Image::BitmapData& data, PixelARGB colour, const FloatRectangleRasterisingInfo& f) noexcept
{
    constexpr int clipLeft = 0, clipTop = 0;
    const int clipRight = data.width, clipBottom = data.height;

    if (! (f.totalBottom > clipTop && f.totalTop < clipBottom && f.totalRight > clipLeft && f.totalLeft < clipRight))
        return;

    if (f.isOnePixelWide())
    {
        if (f.topAlpha != 0 && f.totalTop >= clipTop)
        {
            r.setEdgeTableYPos (f.totalTop);
            r.handleEdgeTablePixel (f.left, f.topAlpha);
        }

        const auto h = std::min (f.bottom, clipBottom) - std::max (clipTop, f.top);

        if (h > 0)
            r.handleEdgeTableRectangleFull (f.left, std::max (clipTop, f.top), 1, h);

        if (f.bottomAlpha != 0 && f.bottom < clipBottom)
        {
            r.setEdgeTableYPos (f.bottom);
            r.handleEdgeTablePixel (f.left, f.bottomAlpha);
        }

        return;
    }

    const auto clippedLeft = std::max (f.left, clipLeft);
    const auto clippedWidth = std::min (f.right, clipRight) - clippedLeft;
    const bool doLeftAlpha = f.leftAlpha != 0 && f.totalLeft >= clipLeft;
    const bool doRightAlpha = f.rightAlpha != 0 && f.right < clipRight;

    if (f.topAlpha != 0 && f.totalTop >= clipTop)
    {
        r.setEdgeTableYPos (f.totalTop);
        if (doLeftAlpha)      r.handleEdgeTablePixel (f.totalLeft, f.getTopLeftCornerAlpha());
        if (clippedWidth > 0) r.handleEdgeTableLine (clippedLeft, clippedWidth, f.topAlpha);
        if (doRightAlpha)     r.handleEdgeTablePixel (f.right, f.getTopRightCornerAlpha());
    }

    const auto y1 = std::max (clipTop, f.top);
    const auto h = std::min (f.bottom, clipBottom) - y1;
    const int spanStart = doLeftAlpha ? f.totalLeft : clippedLeft;
    const int spanCount = (doLeftAlpha ? 1 : 0) + std::max (clippedWidth, 0) + (doRightAlpha ? 1 : 0);

    if (h == 1)
    {
        r.setEdgeTableYPos (y1);
        if (doLeftAlpha)      r.handleEdgeTablePixel (f.totalLeft, f.leftAlpha);
        if (clippedWidth > 0) r.handleEdgeTableLineFull (clippedLeft, clippedWidth);
        if (doRightAlpha)     r.handleEdgeTablePixel (f.right, f.rightAlpha);
    }
    else if (h > 1 && spanCount <= SpanBlend::lanes)
    {
        SpanBlend span;
        int lane = 0;
        if (doLeftAlpha)
            span.set (lane++, withCoverage (colour, f.leftAlpha));
        for (int i = 0; i < clippedWidth; ++i)
            span.set (lane++, withCoverage (colour, 255));
        if (doRightAlpha)
            span.set (lane++, withCoverage (colour, f.rightAlpha));

        for (int y = y1; y < y1 + h; ++y)
            span.apply (data.getPixelPointer (spanStart, y), spanCount, data.width - spanStart);
    }
    else if (h > 1)
    {
        if (doLeftAlpha)      r.handleEdgeTableRectangle (f.totalLeft, y1, 1, h, f.leftAlpha);
        if (clippedWidth > 0) r.handleEdgeTableRectangleFull (clippedLeft, y1, clippedWidth, h);
        if (doRightAlpha)     r.handleEdgeTableRectangle (f.right, y1, 1, h, f.rightAlpha);
    }

    if (f.bottomAlpha != 0 && f.bottom < clipBottom)
    {
        r.setEdgeTableYPos (f.bottom);
        if (doLeftAlpha)      r.handleEdgeTablePixel (f.totalLeft, f.getBottomLeftCornerAlpha());
        if (clippedWidth > 0) r.handleEdgeTableLine (clippedLeft, clippedWidth, f.bottomAlpha);
        if (doRightAlpha)     r.handleEdgeTablePixel (f.right, f.getBottomRightCornerAlpha());
    }
}
} // namespace

void fillRectDirect (const juce::Image::BitmapData& data, juce::Rectangle<float> area, juce::Colour colour) noexcept
{
    jassert (data.pixelFormat == juce::Image::ARGB && data.pixelStride == 4);

    if (area.isEmpty())
        return;

    const auto pixel = colour.getPixelARGB();
    Filler filler (data, pixel);
    walk (filler, data, pixel, FloatRectangleRasterisingInfo (area));
}

void fillAllDirect (const juce::Image::BitmapData& data, juce::Colour colour) noexcept
{
    jassert (data.pixelFormat == juce::Image::ARGB && data.pixelStride == 4);

    if (colour.isTransparent())
        return;

    const auto pixel = colour.getPixelARGB();
    SpanBlend span;
    for (int lane = 0; lane < SpanBlend::lanes; ++lane)
        span.set (lane, pixel);

#if JUCE_USE_SSE_INTRINSICS
    // Black at any opacity over opaque black gives opaque black again (the alpha byte comes out
    // as alpha + (255 - alpha) exactly), so the dark parts of a fading image are left as they are.
    const bool blackStaysBlack = (pixel.getNativeARGB() & 0x00ffffffu) == 0;
    const auto opaqueBlack = _mm_set1_epi32 ((int) 0xff000000u);
    const auto isOpaqueBlack = [opaqueBlack] (const juce::uint8* p)
    {
        const auto a = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p));
        const auto b = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p + 16));
        return _mm_movemask_epi8 (_mm_and_si128 (_mm_cmpeq_epi32 (a, opaqueBlack), _mm_cmpeq_epi32 (b, opaqueBlack))) == 0xffff;
    };
#endif

#if RECT_FILL_AVX2
    const bool eightAtOnce = hasAvx2();
    if (eightAtOnce)
        blendWholeEights (data, pixel, blackStaysBlack);
#else
    constexpr bool eightAtOnce = false;
#endif

    for (int y = 0; y < data.height; ++y)
    {
        auto* row = data.getLinePointer (y);
        int x = eightAtOnce ? data.width / SpanBlend::lanes * SpanBlend::lanes : 0;

        for (; x + SpanBlend::lanes <= data.width; x += SpanBlend::lanes)
        {
#if JUCE_USE_SSE_INTRINSICS
            if (blackStaysBlack && isOpaqueBlack (row + 4 * x))
                continue;
#endif
            span.applyQuads (row + 4 * x, 2);
        }

        if (x < data.width)
            span.apply (row + 4 * x, data.width - x, data.width - x);
    }
}
