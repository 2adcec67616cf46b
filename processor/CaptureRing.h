#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

/** The newest input samples of both channels, shared between the audio thread and the drawing.

    One writer (the audio thread, through push), any number of readers (the tubes on the message
    thread, through copyLatest). The count is published with release ordering after a block's
    samples, so a reader that sees a count sees every sample before it.

    No slot is ever written and read at the same time without both sides being atomic, yet the
    writer never waits and keeps its vectorised loop: a reader announces itself in `readers` and
    then waits until the block being written, if any, is published; the writer raises `writing`,
    and only when it then sees a reader does it write that block slot by slot with release stores
    (plain moves on x86, but no longer vectorised). Readers always load the slots with acquire
    loads, so a reader that sees a sample of a block also sees that block's `writeEnd`. The
    sequentially consistent flag and counter make sure that a block written with plain stores is
    finished, and published, before any reader looks at it.

    A copy never holds a torn pair, nor a sample newer than the ones it reports, at any speed of
    the writer. A host that renders faster than real time (an offline bounce) can lap the ring
    while a whole-ring copy is taken, overwriting its oldest slots before they were read. The
    writer therefore announces, in `writeEnd`, the count a block will reach before storing its
    first sample, and the reader looks at it after each stretch it reads: a position that a block
    announced by then can have reached may hold a newer sample, and is dropped with everything
    older; the rest was read before the writer came. What is dropped reads as silence (both
    channels zero) and is left out of the count copyLatest returns.

    The writer takes the copy's slots from the oldest up, so the reader begins there: it reads the
    oldest stretch first, and when a block was announced meanwhile it waits for that block to be
    published, moves the copy on to end with it and reads the stretch again (three times at most).
    Then it reads the rest from the newest down, which the writer reaches only once it is a whole
    stretch past where the copy began; should it get there, the copy keeps what lies above the
    meeting point. A copy short by less than a stretch is returned as it is; one short by a
    stretch or more is taken again, three passes at most.

    At real-time speed blocks arrive a block period apart (83 us for 16 samples at 192 kHz), and
    one stretch takes a few microseconds to read. A block arriving while the oldest stretch is read
    costs that stretch's second read, no pair. Beyond that, the writer reaches a slot still to be
    read only if the reader stalls: for about a block's time during a read of the oldest stretch,
    for the time of a whole stretch of samples (21 ms at 192 kHz) during the rest, and the next
    try is whole.
*/
class CaptureRing
{
public:
    /** Sample pairs the ring holds: the most any reader can copy out, and what every buffer that
        takes a whole copy is sized by. */
    static constexpr int capacity = 1 << 18;
    static constexpr std::uint32_t mask = capacity - 1;

    /** Pairs a reader copies between two looks at how far the writer has come. */
    static constexpr int stretch = 4096;

    CaptureRing();

    /** [audio thread only] Writes n >= 1 cleaned sample pairs and advances the count. Never waits. */
    void push (const float* leftIn, const float* rightIn, int n) noexcept;

    /** [any thread but the audio thread] Copies the newest count (0 to capacity) sample pairs,
        oldest first, and returns how many of them, counted from the newest, are real: count,
        unless the writer overwrote the oldest ones during the copy (see above); those
        count - result oldest pairs are zeros. Waits until a block being written is published (a
        push takes well under a microsecond), also behind a block that arrives while the oldest
        stretch is read; reads that stretch at most four times and the whole copy at most three. */
    int copyLatest (float* outLeft, float* outRight, int count) const noexcept;

    /** What one copy went through, for tests and benchmarks: never used by the plug-in. */
    struct CopyProbe
    {
        /** Run after each stretch of the copy is read and before the reader looks at how far the
            writer has come: a test pushes blocks from here to land them at a chosen moment. */
        std::function<void()> afterStretch;
        /** Passes over the whole copy. */
        int tries = 0;
        /** Reads of the oldest stretch repeated behind a block that arrived during one. */
        int rereads = 0;
    };

    /** copyLatest, reporting through probe. The plain copyLatest pays nothing for it. */
    int copyLatestProbed (float* outLeft, float* outRight, int count, CopyProbe& probe) const noexcept;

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
    template <typename Probe>
    int copyWith (float* outLeft, float* outRight, int count, Probe& probe) const noexcept;

    struct Pass
    {
        int kept = 0;               // newest pairs read before the writer reached them
        std::uint32_t writeEnd = 0; // the last announcement seen
    };

    /** One pass over the copy of the count pairs before count w (moved on if the oldest stretch
        is read again). */
    template <typename Probe>
    Pass copyPass (float* outLeft, float* outRight, int count, std::uint32_t w, Probe& probe) const noexcept;

    /** Waits until the count reaches end, and returns it (acquire). */
    std::uint32_t publishedCountFrom (std::uint32_t end) const noexcept;

    /** [written by push] The count the block being written will reach, stored before its first
        sample; equal to writeCount between blocks. */
    std::atomic<std::uint32_t> writeEnd { 0 };

    /** [written by push] True while a block is being written. */
    std::atomic<bool> writing { false };

    /** [written by copyLatest] Number of copies in progress. */
    mutable std::atomic<int> readers { 0 };
};
