/*
 * Builds each frame's picture and passes it to the display pass. renderFrame takes noise, the test
 * picture, or the trace summed with the graticule by composeFrame, then applies roll, tear,
 * captions, dimming and collapse in that order. It skips the screen pass when outputAlreadyShows
 * finds the fingerprint and settings unchanged. shown carries that record between frames, and the
 * powered-off screen is drawn once.
 */
#include "tube/Tube.h"

#include "kit/CpuClones.h"
#include "processor/MarvistrelProcessor.h"
#include "processor/ParameterSet.h"
#include "tube/FramePlan.h"
#include "tube/RectFill.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
#endif

#if (defined(__SSE2__) || defined(_M_X64)) && defined(KELVO_TARGET_AVX2)
 #include <immintrin.h>
 #define TUBE_COMPOSE_AVX2 1
#else
 #define TUBE_COMPOSE_AVX2 0
#endif

namespace
{
// Channel U's picture is dimmed as a whole, captions included.
constexpr juce::uint32 pictureDimming = 0x38000000;

#if TUBE_COMPOSE_AVX2
/** The saturating byte-wise sums of a row, eight pixels a step; returns the bytes done. */
KELVO_TARGET_AVX2 int addRowEights (const juce::uint8* a, const juce::uint8* b, juce::uint8* o, int bytes) noexcept
{
    // Sets the top byte of each pixel word (alpha) to 255 after the add.
    const __m256i alpha = _mm256_set1_epi32 ((int) 0xff000000u);
    int i = 0;

    // Stops before a partial 32-byte block and leaves the rest to the caller: 400 bytes leaves 16.
    for (; i + 32 <= bytes; i += 32)
    {
        const __m256i sum = _mm256_adds_epu8 (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (a + i)),
                                              _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (b + i)));
        _mm256_storeu_si256 (reinterpret_cast<__m256i*> (o + i), _mm256_or_si256 (sum, alpha));
    }

    return i;
}

#endif
} // namespace

// Returns true only when the output image was painted this frame.
bool Tube::renderFrame()
{
    if (! output.isValid())
        return false;

    if (! on)
    {
        // Once the powered-off screen is shown, later frames while off paint nothing.
        if (shown.poweredOff)
            return false;

        drawPoweredOff();
        return true;
    }

    const auto effects = FramePlan::switchEffectsAt (switchTime, longSwitch);

    // The graticule is redrawn only when channel differs from graticuleChannel.
    if (channel != graticuleChannel)
        drawGraticule();

    if (effects.noise)
    {
        addNoise (1.0f);
        // The streaks are painted over the noise that addNoise has just put into picture.
        juce::Graphics g (picture);
        drawNoiseStreaks (g);
    }
    else if (pictureMode)
    {
        {
            // The inner scope ends this Graphics before applyReception works on the picture.
            juce::Graphics g (picture);
            drawTestPicture (g);
        }
        applyReception();
    }
    else
    {
        // The beam colour is passed to the trace drawing as fractions from 0 to 1.
        const auto colour = traceColour (0.5f);
        const float red = colour.getRed() / 255.0f;
        const float green = colour.getGreen() / 255.0f;
        const float blue = colour.getBlue() / 255.0f;

        if ((int) processor.displayValue->load() == ParameterSet::displays::wave)
            drawWave (red, green, blue);
        else
            drawFigure (red, green, blue);

        composeFrame();
    }

    if (effects.rollOffset >= 0)
        rollPicture (effects.rollOffset, effects.rollBar, effects.rollEdgeLine);

    if (effects.tear >= 0.0f)
        tearPicture (effects.tear);

    {
        juce::Graphics g (picture);
        // Captions come after roll and tear, so they stay still while the picture moves, and
        // before the dimming, so channel U's captions are dimmed too.
        drawCaptions (g);
    }

    // What juce::Graphics::fillAll with the dimming colour gives, without its pixel-by-pixel blend.
    if (pictureMode)
        fillAllDirect (juce::Image::BitmapData (picture, juce::Image::BitmapData::readWrite), juce::Colour (pictureDimming));

    const auto collapse = FramePlan::collapseAt (powerLevel, powerDirection);

    if (collapse.active)
        collapsePicture (collapse.scaleX, collapse.scaleY, collapse.glow);

    const float brightness = FramePlan::brightnessAt (powerLevel, powerDirection);
    // Drawn on every frame, even a skipped one; it scales brightness between 0.97 and just under
    // 1.0.
    const float flicker = random.nextFloat();

    // A still picture (silence, HOLD, a settled trace) is not mapped and painted again; it keeps
    // the flicker of the frame that made it.
    if (outputAlreadyShows (sumBloomCells(), brightness))
        return false;

    blurBloom();
    drawToScreen ((0.97f + 0.03f * flicker) * brightness);
    return true;
}

// Always overwrites shown with this frame, so each call compares against the previous one. Returns
// true only if that record was valid and the fingerprint, brightness, bright setting, focus and
// mode all match exactly.
bool Tube::outputAlreadyShows (juce::uint64 fingerprint, float brightness)
{
    const int bright = (int) processor.brightValue->load();
    const bool same = shown.valid && shown.fingerprint == fingerprint && juce::exactlyEqual (shown.brightness, brightness)
                   && shown.bright == bright && juce::exactlyEqual (shown.focus, focusAmount) && shown.pictureMode == pictureMode;

    shown = { fingerprint, brightness, bright, focusAmount, pictureMode, true, false };
    return same;
}

// Adds phosphor and graticule byte by byte with saturation into picture (200 + 100 gives 255),
// alpha forced to 255.
void Tube::composeFrame()
{
    const juce::Image::BitmapData beam (phosphor, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData grid (graticule, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out (picture, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < pictureHeight; ++y)
    {
        const juce::uint8* a = beam.getLinePointer (y);
        const juce::uint8* b = grid.getLinePointer (y);
        juce::uint8* o = out.getLinePointer (y);
        // i carries over: AVX2 eight pixels a step, then SSE2 four, then single pixels, each
        // continuing where the last stopped. At width 100 (400 bytes), AVX2 does 384 and SSE2 the
        // last 16.
        int i = 0;

#if TUBE_COMPOSE_AVX2
        if (hasAvx2())
            i = addRowEights (a, b, o, pictureWidth * 4);
#endif

#if defined(__SSE2__) || defined(_M_X64)
        // Byte-wise saturating adds, sixteen bytes (four pixels) at a time; alpha forced to 255.
        const __m128i alpha = _mm_set1_epi32 ((int) 0xff000000u);

        for (; i + 16 <= pictureWidth * 4; i += 16)
        {
            const __m128i sum = _mm_adds_epu8 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (a + i)),
                                               _mm_loadu_si128 (reinterpret_cast<const __m128i*> (b + i)));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (o + i), _mm_or_si128 (sum, alpha));
        }
#endif

        // The leftover pixels, or the whole row when no vector path ran.
        for (; i < pictureWidth * 4; i += 4)
        {
            o[i + 0] = (juce::uint8) std::min (a[i + 0] + b[i + 0], 255);
            o[i + 1] = (juce::uint8) std::min (a[i + 1] + b[i + 1], 255);
            o[i + 2] = (juce::uint8) std::min (a[i + 2] + b[i + 2], 255);
            o[i + 3] = 255;
        }
    }
}
