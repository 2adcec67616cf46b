#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The four service messages of channel U, shown in turn for 3.5 s each. */
extern const std::array<const char*, 4> interruptionMessages;

/** Timing and layout of the living channel-U picture; t is seconds since channel U came up. */
namespace testpicture
{
constexpr int headFrames = 40;

/** Head-sheet frame for time t: head tilt with a sine, chalk arm, antenna lamp and blink. */
int headFrameIndex (float t);

/** Index into interruptionMessages for time t. */
int messageIndex (float t);

/** Left edge of a dot-text line of the given length (dot size 2) centred on x = 320. */
float messageLeft (int characters);

/** Draws frame `frame` of the head sheet unscaled at card (120, 67); nothing for a null sheet. */
void drawHeadFrame (juce::Graphics& g, const juce::Image& sheet, int frame);

/** Samples per half of the Wave inset's fetch (it fetches twice this many) at a sample rate. */
int waveInsetLength (double sampleRate);

/** Samples of the X-Y and Lab insets at a sample rate, and the step between drawn points. */
int figureInsetLength (double sampleRate);
int figureInsetStep (int length);

/** Start of the Wave inset's window within the 2 n fetched mono values m: the last rising zero
    crossing at or before n (searching down to index 1), else n itself. */
int waveInsetStart (const float* left, const float* right, int n);
} // namespace testpicture
