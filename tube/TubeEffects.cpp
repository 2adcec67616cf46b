/*
 * Rebuilds the picture in place for the tube's disturbances: grey noise blended in, bright
 * streaks, a vertical roll with a black bar, torn sideways bands, and a collapse toward the centre
 * with a glow. The roll, tear and collapse first copy picture into scratch and then redraw picture
 * from that copy. copyShifted moves the rows and takes both images as the same size at 4 bytes per
 * pixel. Random values come from the tube's shared generator.
 */
#include "tube/CopyPicture.h"
#include "tube/Tube.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
#endif

namespace
{
/** Copies scratch rows onto the picture moved by (dx, dy) whole pixels, as drawing the opaque
    scratch image at that integer offset would; what the copy does not reach is left alone. */
void copyShifted (const juce::Image& from, juce::Image& to, int dx, int dy, int firstRow, int endRow)
{
    const juce::Image::BitmapData source (from, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData target (to, juce::Image::BitmapData::readWrite);

    const int width = from.getWidth();
    const int height = from.getHeight();
    // With dx = 10 and width W, target columns 10 to W-1 take source columns 0 to W-11. With dx =
    // -10, target columns 0 to W-11 take source columns 10 to W-1.
    const int firstColumn = std::max (0, dx);
    const int endColumn = std::min (width, width + dx);

    if (endColumn <= firstColumn)
        return;

    // Target rows are firstRow to endRow moved by dy. A row is kept only where both the target row
    // and its source row, row - dy, lie inside the image.
    for (int row = std::max ({ firstRow + dy, dy, 0 }); row < std::min ({ endRow + dy, height + dy, height }); ++row)
        std::memcpy (target.getLinePointer (row) + firstColumn * 4,
                     source.getLinePointer (row - dy) + (firstColumn - dx) * 4,
                     (size_t) (endColumn - firstColumn) * 4);
}
} // namespace

void Tube::addNoise (float amount)
{
    {
        juce::Image::BitmapData noise (noiseImage, juce::Image::BitmapData::readWrite);

        // One random byte per 4x4 picture block, stored in each noise pixel's first byte. The
        // blend below uses it for all three colour bytes, so the noise is grey.
        for (int y = 0; y < bloomHeight; ++y)
        {
            juce::uint8* p = noise.getLinePointer (y);

            for (int x = 0; x < bloomWidth; ++x)
                p[x * 4] = (juce::uint8) ((juce::uint32) random.nextInt() >> 24);
        }
    }

    // The weights sum to 256. Amount 0.25 gives c = 64 and k = 192, so noise 200 over a byte of
    // 100 gives (12800 + 19200) >> 8 = 125. Amount 1 or more gives the noise byte alone.
    const int c = std::clamp ((int) (amount * 256.0f), 0, 256);
    const int k = 256 - c;

    const juce::Image::BitmapData noise (noiseImage, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < pictureHeight; ++y)
    {
        const juce::uint8* n = noise.getLinePointer (y / 4);
        juce::uint8* p = pixels.getLinePointer (y);
        int x = 0;

#if defined(__SSE2__) || defined(_M_X64)
        // Four pixels (one noise block wide) at a time in 16-bit lanes: c x n + k x b stays
        // below 65536 because c + k = 256. Alpha bytes are put back untouched.
        const __m128i zero = _mm_setzero_si128();
        const __m128i keep = _mm_set1_epi16 ((short) k);
        const __m128i alphaBytes = _mm_set1_epi32 ((int) 0xff000000u);

        for (; x < pictureWidth; x += 4)
        {
            auto* block = reinterpret_cast<__m128i*> (p + x * 4);
            const __m128i original = _mm_loadu_si128 (block);
            const __m128i snow = _mm_set1_epi16 ((short) (c * n[(x / 4) * 4]));
            const __m128i low = _mm_srli_epi16 (_mm_add_epi16 (snow, _mm_mullo_epi16 (_mm_unpacklo_epi8 (original, zero), keep)), 8);
            const __m128i high = _mm_srli_epi16 (_mm_add_epi16 (snow, _mm_mullo_epi16 (_mm_unpackhi_epi8 (original, zero), keep)), 8);
            const __m128i mixed = _mm_packus_epi16 (low, high);
            _mm_storeu_si128 (block, _mm_or_si128 (_mm_andnot_si128 (alphaBytes, mixed), _mm_and_si128 (alphaBytes, original)));
        }
#endif

        for (p += x * 4; x < pictureWidth; ++x, p += 4)
        {
            const int snow = c * n[(x / 4) * 4];
            p[0] = (juce::uint8) ((snow + k * p[0]) >> 8);
            p[1] = (juce::uint8) ((snow + k * p[1]) >> 8);
            p[2] = (juce::uint8) ((snow + k * p[2]) >> 8);
        }
    }
}

void Tube::drawNoiseStreaks (juce::Graphics& g)
{
    const int count = 3 + random.nextInt (5);

    for (int i = 0; i < count; ++i)
    {
        const float f1 = random.nextFloat();
        const float f2 = random.nextFloat();
        const float f3 = random.nextFloat();
        const float f4 = random.nextFloat();
        const float f5 = random.nextFloat();
        const float f6 = random.nextFloat();

        const float top = (float) pictureHeight * f1;
        const float height = f2 < 0.3f ? 6.0f + 18.0f * f3 : 1.0f + 3.0f * f3;
        const float width = (0.6f + 0.8f * f5) * (float) pictureWidth;
        const float left = (float) pictureWidth * 0.4f * f6 - 128.0f;

        g.setColour (juce::Colours::white.withAlpha (0.35f + 0.6f * f4));
        g.fillRect (juce::Rectangle<float> (left, top, width, height));
    }
}

void Tube::rollPicture (int offset, int barHeight, bool edgeLine)
{
    copyPicture (picture, scratch);

    // The two copies of the moved picture tile it, wrapping at the bottom.
    copyShifted (scratch, picture, 0, offset, 0, pictureHeight);
    // With offset 100 and height H, the first copy puts scratch rows 0 to H-101 at rows 100 to
    // H-1, and this one puts rows H-100 to H-1 at rows 0 to 99. At offset 0 this copy finds no
    // rows.
    copyShifted (scratch, picture, 0, offset - pictureHeight, 0, pictureHeight);

    juce::Graphics g (picture);
    g.setColour (juce::Colour (0xff000000));
    g.fillRect (juce::Rectangle<int> (0, offset - barHeight + 2, pictureWidth, barHeight));

    if (edgeLine)
    {
        g.setColour (juce::Colour (0x2effffff));
        g.fillRect (juce::Rectangle<int> (0, offset + 2, pictureWidth, 2));
    }
}

void Tube::tearPicture (float amount)
{
    copyPicture (picture, scratch);
    // Cleared to black so that the columns a band's shift leaves uncovered stay black.
    picture.clear (picture.getBounds(), juce::Colour (0xff000000));

    juce::Graphics g (picture);

    for (int row = 0; row < pictureHeight;)
    {
        const int bandHeight = 6 + random.nextInt (40);
        const float f = random.nextFloat();
        // Bands are 6 to 45 rows high, each moved either way by up to 0.35 x amount x
        // pictureWidth. copyShifted drops the rows of a last band that run past the bottom.
        const int shift = (int) ((2.0f * f - 1.0f) * amount * (float) pictureWidth * 0.35f);

        copyShifted (scratch, picture, shift, 0, row, row + bandHeight);

        const float p = random.nextFloat();

        if (p < 0.05f + 0.35f * amount)
        {
            g.setColour (juce::Colours::white.withAlpha (0.25f + 0.5f * amount));
            const float q = random.nextFloat();
            g.fillRect (juce::Rectangle<float> (0.0f, (float) row, (float) pictureWidth, 1.0f + 2.0f * q));
        }

        row += bandHeight;
    }

    g.setColour (juce::Colour (0x99000000));

    // At amount 0.5 this gives 3 dark bars, and each band above gets its white line with chance
    // 0.05 + 0.35 x 0.5 = 0.225.
    for (int bar = (int) (amount * 6.0f); --bar >= 0;)
    {
        const float a = random.nextFloat();
        const float b = random.nextFloat();
        g.fillRect (juce::Rectangle<float> (0.0f, (float) pictureHeight * b, (float) pictureWidth, 2.0f + 6.0f * a));
    }
}

void Tube::collapsePicture (float scaleX, float scaleY, float glow)
{
    copyPicture (picture, scratch);

    juce::Graphics g (picture);
    g.fillAll (juce::Colour (0xff000000));
    // x' = scaleX x + (1 - scaleX) 320 keeps x = 320 fixed, and the same holds for y = 240.
    g.drawImageTransformed (scratch, juce::AffineTransform (scaleX, 0.0f, (1.0f - scaleX) * 320.0f,
                                                            0.0f, scaleY, (1.0f - scaleY) * 240.0f));

    if (glow > 0.0f)
    {
        const float rx = scaleX * (float) pictureWidth * 0.5f + 5.0f;
        const float ry = scaleY * (float) pictureHeight * 0.5f + 5.0f;

        g.setGradientFill (juce::ColourGradient (juce::Colour::fromFloatRGBA (0.95f, 1.0f, 0.97f, glow), 320.0f, 240.0f,
                                                 juce::Colour (0x00ffffff), 320.0f + rx, 240.0f, true));
        // Squashes the circular gradient of radius rx by ry / rx about y = 240 into an ellipse. At
        // scaleY 0, ry is 5 and the glow is 10 px tall around the collapsed line.
        g.addTransform (juce::AffineTransform (1.0f, 0.0f, 0.0f, 0.0f, ry / rx, (1.0f - ry / rx) * 240.0f));
        g.fillEllipse (320.0f - rx, 240.0f - rx, 2.0f * rx, 2.0f * rx);
    }
}
