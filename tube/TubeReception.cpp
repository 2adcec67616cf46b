/*
 * Degrades the picture as weak reception with a strength g taken each call from pictureTime and a
 * random part. The rows are shifted sideways from a clean copy in scratch, then come a faint
 * ghost, a grey haze, a dark band drifting down, noise, and now and then a roll. rollTime carries
 * a roll across calls.
 */
#include "tube/CopyPicture.h"
#include "tube/Reception.h"
#include "tube/RectFill.h"
#include "tube/Tube.h"

#include <cstring>

void Tube::applyReception()
{
    const double seconds = pictureTime;
    const auto t = (float) seconds;

    const double fade = reception::cleanSpellFade (seconds);
    // g ranges from 0.62 to 0.80 scaled by 1 - fade, so a fade near 1 brings it below 0.02.
    const auto g = (float) juce::jlimit (0.0, 1.0, (0.62 + 0.18 * random.nextDouble()) * (1.0 - fade));
    if (g < 0.02f)
        return; // clean picture; a running roll waits for the next interference

    copyPicture (picture, scratch);

    {
        const juce::Image::BitmapData clean (scratch, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
        const juce::PixelARGB black (255, 0, 0, 0);

        // Row jitter: blocks of 12 rows shoved sideways together, plus a slow sideways wobble.
        int blockOffset = 0;
        for (int y = 0; y < pictureHeight; ++y)
        {
            if (y % 12 == 0)
                blockOffset = (int) ((2.0f * random.nextFloat() - 1.0f) * 4.0f * g);
            const int d = blockOffset + (int) (5.0f * g * std::sin (0.045f * (float) y + 9.0f * t));

            auto* out = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));
            const auto* in = reinterpret_cast<const juce::PixelARGB*> (clean.getLinePointer (y));
            // Each row shifts by d clipped to the width. At d = 3, output columns 3 onward take
            // input columns 0 to width - 4, and columns 0 to 2 turn black.
            const int shift = juce::jlimit (-pictureWidth, pictureWidth, d);
            if (shift >= 0)
            {
                std::memcpy (out + shift, in, sizeof (juce::PixelARGB) * (size_t) (pictureWidth - shift));
                std::fill (out, out + shift, black);
            }
            else
            {
                std::memcpy (out, in - shift, sizeof (juce::PixelARGB) * (size_t) (pictureWidth + shift));
                std::fill (out + pictureWidth + shift, out + pictureWidth, black);
            }
        }

        // Ghost: the clean picture again, faint and 18 px to the right.
        const int weight = reception::ghostWeight (g);
        for (int y = 0; y < pictureHeight; ++y)
            reception::blendGhost (reinterpret_cast<juce::uint32*> (pixels.getLinePointer (y)) + 18,
                                   reinterpret_cast<const juce::uint32*> (clean.getLinePointer (y)),
                                   pictureWidth - 18, weight);
    }

    {
        // The same pixels as juce::Graphics::fillAll and fillRect on the picture, without their
        // pixel-by-pixel blend.
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
        fillAllDirect (pixels, juce::Colour ((juce::uint8) 0x80, (juce::uint8) 0x80, (juce::uint8) 0x80, (juce::uint8) reception::alphaByte (0.1f * g)));
        // The band moves 40 px per second and wraps every 14 s. At t = 2 s it sits at 0, so the
        // dark rectangle covers rows 15 to 64.
        const float band = std::fmod (40.0f * t, 560.0f) - 80.0f;
        fillRectDirect (pixels, juce::Rectangle<float> (0.0f, band + 15.0f, (float) pictureWidth, 50.0f),
                        juce::Colour ((juce::uint8) 0, (juce::uint8) 0, (juce::uint8) 0, (juce::uint8) reception::alphaByte (0.18f * g)));
    }

    addNoise (0.1f + 0.28f * g);

    // A roll starts only when g is above 0.5 and no roll is running; it counts down by
    // frameSeconds each call.
    if (g > 0.5f && rollTime <= 0.0 && random.nextFloat() < reception::rollChance)
        rollTime = reception::rollDuration;

    if (rollTime > 0.0)
    {
        rollTime -= frameSeconds;
        rollPicture (reception::rollOffset (rollTime), 14, true);
    }
}
