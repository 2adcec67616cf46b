/*
 * Draws the channel-U test card in card pixels and gives it a warm, grainy grade. draw paints in
 * layers: ground, grid and two stripe blocks, then the scene, colour bars and grey steps inside a
 * clip to circle(), then the circle's outline and the mark over everything. makeGrain builds the
 * fixed noise table, gradeSpan gives the columns of a row that lie inside a circle, and gradeRun
 * grades such a run with its grain values, in SSE2 steps of four pixels where available and pixel
 * by pixel for the rest.
 */
#include "tube/TestCard.h"

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
#endif

#include "tube/DotText.h"

namespace testcard
{
juce::Path circle()
{
    juce::Path p;
    p.addEllipse (circleX - circleRadius, circleY - circleRadius, circleRadius * 2.0f, circleRadius * 2.0f);
    return p;
}

namespace
{
void drawStripeBlock (juce::Graphics& g, int x0)
{
    // Five rows of ever finer black-and-white stripes: a sharpness test for the viewer's set.
    for (int row = 0; row < 5; ++row)
    {
        // Row k's bars start at y = 76 + 62k and are 50 tall. Stripe width w runs from 6 down to
        // 2, and each loop step draws a white and a dark stripe. For example, row 2 (w = 4) steps
        // s through 0, 8, 16 and 24, which is four pairs over 32 px; wider rows can run a few
        // pixels past 32 because their last pair starts below it.
        const int y = 76 + 62 * row;
        const int w = 6 - row;
        for (int s = 0; s < 32; s += 2 * w)
        {
            g.setColour (juce::Colour (0xffffffff));
            g.fillRect (x0 + s, y, w, 50);
            g.setColour (juce::Colour (0xff111111));
            g.fillRect (x0 + s + w, y, w, 50);
        }
    }
}
} // namespace

void draw (juce::Graphics& g, const TestPictures& pictures)
{
    g.fillAll (juce::Colour (0xff7d7f80));

    g.setColour (juce::Colour (0xffe9e9e9));
    // Sixteen 2 px vertical lines at x = 19, 59, …, 619 and twelve horizontal ones at y = 21, 61,
    // …, 461 give a 40 px grid.
    for (int k = 0; k < 16; ++k)
        g.fillRect (19 + 40 * k, 0, 2, pictureHeight);
    for (int k = 0; k < 12; ++k)
        g.fillRect (0, 21 + 40 * k, pictureWidth, 2);

    drawStripeBlock (g, 28);
    drawStripeBlock (g, 580);

    {
        // The circle clip is lifted again at the end of this block, so the outline and the mark
        // can draw outside the circle.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (circle());
        const juce::Rectangle<float> square (circleX - circleRadius, circleY - circleRadius, circleRadius * 2.0f, circleRadius * 2.0f);
        // With a null scene the circle keeps the ground and grid under the bars and steps.
        if (pictures.scene.isValid())
            g.drawImage (pictures.scene, square, juce::RectanglePlacement::stretchToFit);
        drawColourBars (g, circleX, circleY, circleRadius);

        // Six grey steps from black to white; each one pixel wider than its pitch so no seam shows.
        for (int i = 0; i < 6; ++i)
        {
            // Levels 51·i give 0, 51, …, 255. The pitch of 416/6 makes the six steps span x =
            // 112…528, the circle's full diameter, and the clip rounds off their ends.
            g.setColour (juce::Colour ((juce::uint8) (51 * i), (juce::uint8) (51 * i), (juce::uint8) (51 * i)));
            g.fillRect (juce::Rectangle<float> (112.0f + 69.333336f * (float) i, 388.0f, 70.333336f, 52.0f));
        }
    }

    g.setColour (juce::Colours::white);
    g.drawEllipse (circleX - circleRadius, circleY - circleRadius, circleRadius * 2.0f, circleRadius * 2.0f, 3.0f);

    // The mark is drawn last, as dot text of dot size 3 on a dark plate.
    g.setColour (juce::Colour (0xff111111));
    g.fillRect (40, 18, 58, 34);
    g.setColour (juce::Colour (0xfff3b13d));
    drawDotText (g, "58", 52.0f, 25.0f, 3.0f);
}

std::vector<juce::int8> makeGrain()
{
    // A fixed seed: every tube and every run shows the same grain, only shifted per frame.
    juce::Random generator (1977);
    std::vector<juce::int8> table ((size_t) grainSize);
    for (auto& value : table)
        value = (juce::int8) (generator.nextInt (41) - 20);
    return table;
}

void gradeRun (juce::uint8* pixels, const juce::int8* grain, int count) noexcept
{
    int i = 0;

#if defined(__SSE2__) || defined(_M_X64)
    // Four pixels at a time, one lane each, in the float steps of gradePixel.
    const __m128i byteMask = _mm_set1_epi32 (0xff);
    const __m128 zero = _mm_setzero_ps();
    const __m128 top = _mm_set1_ps (255.0f);
    // The lambda uses the same operations in the same order as gradePixel: move a quarter of the
    // way to luma, then fade, lift and add grain. It clamps to 0..255 and truncates, which matches
    // gradePixel's clamped byte cast.
    const auto grade = [&] (__m128 value, __m128 luma, float fade, float lift, __m128 noise)
    {
        __m128 v = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (luma, value), _mm_set1_ps (0.25f)), value);
        v = _mm_add_ps (_mm_add_ps (_mm_mul_ps (v, _mm_set1_ps (fade)), _mm_set1_ps (lift)), noise);
        return _mm_cvttps_epi32 (_mm_min_ps (_mm_max_ps (v, zero), top));
    };

    // For example, with count = 10 this loop grades pixels 0–7 in two steps and the scalar loop
    // below grades 8 and 9; with count below 4 the whole run is scalar.
    for (; i + 4 <= count; i += 4)
    {
        auto* p = pixels + 4 * i;
        const __m128i words = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p));
        // In each 32-bit word, blue is the low byte, then green, then red, then alpha.
        const __m128 blue = _mm_cvtepi32_ps (_mm_and_si128 (words, byteMask));
        const __m128 green = _mm_cvtepi32_ps (_mm_and_si128 (_mm_srli_epi32 (words, 8), byteMask));
        const __m128 red = _mm_cvtepi32_ps (_mm_and_si128 (_mm_srli_epi32 (words, 16), byteMask));
        const __m128 luma = _mm_add_ps (_mm_add_ps (_mm_mul_ps (_mm_set1_ps (0.3f), red), _mm_mul_ps (_mm_set1_ps (0.59f), green)),
                                        _mm_mul_ps (_mm_set1_ps (0.11f), blue));
        const __m128 noise = _mm_setr_ps (grain[i], grain[i + 1], grain[i + 2], grain[i + 3]);

        const __m128i r = grade (red, luma, 0.86f, 22.0f, noise);
        const __m128i g = grade (green, luma, 0.84f, 16.0f, noise);
        const __m128i b = grade (blue, luma, 0.78f, 10.0f, noise);
        // Alpha is masked out of the source word and ORed back unchanged.
        const __m128i alpha = _mm_and_si128 (words, _mm_set1_epi32 ((int) 0xff000000u));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (p),
                          _mm_or_si128 (_mm_or_si128 (alpha, _mm_slli_epi32 (r, 16)), _mm_or_si128 (_mm_slli_epi32 (g, 8), b)));
    }
#endif

    for (; i < count; ++i)
        gradePixel (pixels + 4 * i, grain[i]);
}

juce::Range<int> gradeSpan (float cx, float cy, float r, int y)
{
    // dy is measured at the row's centre. For the card circle at y = 232, dy = 0.5, h ≈ 207.9994,
    // and the span is [112, 527).
    const float dy = (float) y + 0.5f - cy;
    const float h = std::sqrt (juce::jmax (r * r - dy * dy, 0.0f));
    const int start = juce::jmax ((int) (cx - h), 0);
    const int end = juce::jmin ((int) (cx + h), pictureWidth);
    // A row outside the circle has h = 0 and gives an empty range. A circle lying past the
    // picture's right edge makes start exceed end, and jmax collapses that to empty too.
    return { start, juce::jmax (start, end) };
}
} // namespace testcard

void drawColourBars (juce::Graphics& g, float cx, float cy, float r)
{
    static constexpr juce::uint32 colours[] = { 0xffffffff, 0xffffff00, 0xff00ffff, 0xff00ff00,
                                                0xffff00ff, 0xffff0000, 0xff0000ff, 0xff000000 };
    // Eight bars at a pitch of r/4 cover the whole diameter from cx - r; with r = 208 each bar is
    // 52 px.
    const float b = r / 4.0f;
    for (int k = 0; k < 8; ++k)
    {
        g.setColour (juce::Colour (colours[k]));
        // One pixel wider than the pitch, so no seam shows between neighbours.
        g.fillRect (juce::Rectangle<float> (cx - r + (float) k * b, cy - r, b + 1.0f, 50.0f));
    }
}
