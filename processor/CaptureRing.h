#pragma once

#include <array>
#include <atomic>
#include <cstdint>

/** The newest input samples of both channels, shared between the audio thread and the drawing.

    One writer (the audio thread, through push), any number of readers (the tubes on the message
    thread, through copyLatest). The count is published with release ordering after a block's
    samples, so a reader that sees a count sees every sample before it. Slots carry no ordering of
    their own: a copy close to the whole ring may hold a few samples that were being overwritten
    at its oldest end, which the drawing accepts.
*/
class CaptureRing
{
public:
    /** Sample pairs the ring holds: the most any reader can copy out, and what every buffer that
        takes a whole copy is sized by. */
    static constexpr int capacity = 1 << 18;
    static constexpr std::uint32_t mask = capacity - 1;

    CaptureRing();

    /** [audio thread only] Writes n >= 1 cleaned sample pairs and advances the count. */
    void push (const float* leftIn, const float* rightIn, int n) noexcept;

    /** [any thread] Copies the newest count (0 to capacity) sample pairs, oldest first. */
    void copyLatest (float* outLeft, float* outRight, int count) const noexcept;

    /** A non-finite sample becomes +0, everything else is limited to +-8 (about 18 dB over full scale). */
    static float clean (float x) noexcept;

    /** [written by prepareToPlay, read anywhere] Rate of the captured samples in Hz. */
    std::atomic<double> sampleRate { 48000.0 };

    // Written only by push on the audio thread; read only through copyLatest.
    std::array<float, capacity> left {};
    std::array<float, capacity> right {};

    /** [written by push] Sample pairs written since construction, modulo 2^32. */
    std::atomic<std::uint32_t> writeCount { 0 };
};
