#pragma once

#include <array>
#include <atomic>
#include <cstdint>

/** The newest input samples of both channels, shared between the audio thread and the drawing.

    One writer (the audio thread, through push), any number of readers (the tubes on the message
    thread, through copyLatest). The count is published with release ordering after a block's
    samples, so a reader that sees a count sees every sample before it.

    No slot is ever written and read at the same time without both sides being atomic, yet the
    writer never waits and keeps its vectorised loop: a reader announces itself in `readers` and
    then waits while a block is being written; the writer raises `writing`, and only when it then
    sees a reader does it write that block slot by slot with relaxed atomic stores (plain moves on
    x86, but no longer vectorised). Readers always load the slots atomically. The sequentially
    consistent flag and counter make sure that a block written with plain stores is finished, and
    published, before any reader looks at it.

    By design a copy close to the whole ring (the hold snapshot always) may hold, at its oldest
    end, a few samples that the writer overwrote while the copy was taken: newer samples in the
    place of the oldest ones. The drawing accepts that; it is not a race, only a torn oldest end.
*/
class CaptureRing
{
public:
    /** Sample pairs the ring holds: the most any reader can copy out, and what every buffer that
        takes a whole copy is sized by. */
    static constexpr int capacity = 1 << 18;
    static constexpr std::uint32_t mask = capacity - 1;

    CaptureRing();

    /** [audio thread only] Writes n >= 1 cleaned sample pairs and advances the count. Never waits. */
    void push (const float* leftIn, const float* rightIn, int n) noexcept;

    /** [any thread but the audio thread] Copies the newest count (0 to capacity) sample pairs,
        oldest first. Waits while a block is being written (a push takes well under a microsecond). */
    void copyLatest (float* outLeft, float* outRight, int count) const noexcept;

    /** A non-finite sample becomes +0, everything else is limited to +-8 (about 18 dB over full scale). */
    static float clean (float x) noexcept;

    /** [written by prepareToPlay, read anywhere] Rate of the captured samples in Hz, as the host
        gave it: readers must guard against rates that are not positive and finite. */
    std::atomic<double> sampleRate { 48000.0 };

    // Written only by push on the audio thread; read only through copyLatest, as described above.
    std::array<float, capacity> left {};
    std::array<float, capacity> right {};

    /** [written by push] Sample pairs written since construction, modulo 2^32. */
    std::atomic<std::uint32_t> writeCount { 0 };

private:
    /** [written by push] True while a block is being written. */
    std::atomic<bool> writing { false };

    /** [written by copyLatest] Number of copies in progress. */
    mutable std::atomic<int> readers { 0 };
};
