/*
 * Maps the seconds since channel U came up to the living picture's head pose and service message,
 * and places and draws them. It also sizes the scope insets through samplesIn and picks where the
 * Wave inset's window starts.
 */
#include "tube/TestPicture.h"

#include "tube/TraceWindow.h"

const std::array<const char*, 4> interruptionMessages { "PLEASE DO NOT ADJUST YOUR SET",
                                                        "NORMAL SERVICE WILL BE RESUMED SHORTLY",
                                                        "VORRA HAS PUT THE KETTLE ON",
                                                        "SORRY FOR THE INTERRUPTION" };

namespace testpicture
{
namespace
{
bool isOdd (float value) { return (((int) std::floor (value)) & 1) != 0; }
} // namespace

int headFrameIndex (float t)
{
    // std::round takes halves away from zero, which keeps the five tilts symmetric.
    const int tilt = (int) std::round (2.0f * std::sin (2.0f * t)) + 2;
    const int arm = isOdd (1.5f * t) ? 1 : 0;
    const int lamp = isOdd (2.0f * t) ? 1 : 0;
    const int blink = std::fmod (t, 3.7f) < 0.12f ? 1 : 0;
    return 8 * tilt + 4 * arm + 2 * lamp + blink;
}

int messageIndex (float t)
{
    // The four messages cycle every 14 s; for example, t = 8 gives 8 / 3.5 → 2.
    return ((int) (t / 3.5f)) % (int) interruptionMessages.size();
}

float messageLeft (int characters)
{
    // Width is taken as 12 px per character less 2. For a 29-character line that is 346 px, which
    // puts the left edge at 147.
    return 320.0f - (float) (12 * characters - 2) / 2.0f;
}

void drawHeadFrame (juce::Graphics& g, const juce::Image& sheet, int frame)
{
    if (! sheet.isValid())
        return;

    const int width = sheet.getWidth();
    // Frame k is the k-th of headFrames equal bands stacked down the sheet, with source y = k ·
    // height.
    const int height = sheet.getHeight() / headFrames;
    g.drawImage (sheet, 120, 67, width, height, 0, height * frame, width, height);
}

int waveInsetLength (double sampleRate)
{
    // At 48 kHz this is 576 samples; the figure insets take 1440, drawn every second point.
    return samplesIn (0.012, sampleRate, 64, 8192, SampleRounding::down);
}

int figureInsetLength (double sampleRate)
{
    return samplesIn (0.03, sampleRate, 64, 16384, SampleRounding::down);
}

int figureInsetStep (int length)
{
    return juce::jmax (length / 600, 1);
}

int waveInsetStart (const float* left, const float* right, int n)
{
    // A pair sum has the same sign as the mono mean, so no halving is needed. The scan reads index
    // n, so the buffers must hold more than n values. Index 0 is never tested as the earlier
    // sample of a pair.
    for (int a = n; a >= 2; --a)
        if (left[a - 1] + right[a - 1] < 0.0f && left[a] + right[a] >= 0.0f)
            return a;
    return n;
}
} // namespace testpicture
