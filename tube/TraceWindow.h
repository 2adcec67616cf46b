#pragma once

#include <array>

/** Window lengths of the sweep steps 0..8 in milliseconds: ten divisions of the per-division
    times the sweep knob shows (0.2 to 100 ms/div). Steps 6 to 8 roll instead of triggering. */
inline constexpr std::array<int, 9> sweepMilliseconds { 2, 5, 10, 20, 50, 100, 200, 500, 1000 };

/** First sweep step that rolls instead of triggering. */
inline constexpr int firstRollStep = 6;

/** The sweep step a raw parameter value selects, truncated and kept within the table. */
int sweepStepOf (float sweepValue) noexcept;

/** Where the Wave display looks in the fetched samples for one sweep step and sample rate. */
struct WaveWindow
{
    int length = 0;      // samples shown across the picture's columns
    bool rolling = false;
    int pre = 0;         // samples between the window's start and its trigger crossing
    int margin = 0;      // samples fetched beyond the window, room to move back for a steadier trigger
    int fetched = 0;     // samples fetched in all: length + margin (just length while rolling)
    int searchFrom = 0;  // first sample of the first crossing search (triggered only)
};

WaveWindow waveWindowFor (int sweepStep, double sampleRate) noexcept;

/** Samples shown by the X-Y and Lab figures: at least 40 ms, at least 64, at most a whole ring. */
int figureWindowLength (int sweepStep, double sampleRate) noexcept;

/** Opacity of the black wash over the phosphor at the start of a trace frame: a full clear for
    held or rolling pictures, otherwise a fade whose half-life grows with the bright step 0..7. */
float phosphorDecayOpacity (int brightStep, double frameSeconds, bool fullClear) noexcept;

/** Vertical gain of the size step 0..8: a factor of 2 every two steps, 1 at step 4. */
float sizeGain (int sizeStep) noexcept;
