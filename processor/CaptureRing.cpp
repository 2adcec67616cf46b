#include "processor/CaptureRing.h"

#include "kit/CpuClones.h"

#include <algorithm>
#include <bit>
#include <thread>

CaptureRing::CaptureRing()
{
    left.fill (0.0f);
    right.fill (0.0f);
}

float CaptureRing::clean (float x) noexcept
{
    // Test the exponent bits rather than std::isfinite: the latter may be folded away under
    // fast-math, and this must hold for every build. The comparisons are written in the form that
    // maps onto the processor's min/max instructions, so the loop below vectorises without branches.
    const auto bits = std::bit_cast<std::uint32_t> (x);
    const float low = x > -8.0f ? x : -8.0f;
    const float limited = low < 8.0f ? low : 8.0f;
    return (bits & 0x7f800000u) == 0x7f800000u ? 0.0f : limited;
}

namespace
{
// One contiguous run while no reader is looking: plain stores, eight samples per instruction on
// machines with AVX2.
KELVO_CLONES_AVX2
void cleanRun (float* __restrict destLeft, float* __restrict destRight,
               const float* __restrict srcLeft, const float* __restrict srcRight, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        destLeft[i] = CaptureRing::clean (srcLeft[i]);
    for (int i = 0; i < n; ++i)
        destRight[i] = CaptureRing::clean (srcRight[i]);
}

// The same while a reader copies: every slot stored atomically, with release so that a reader
// who loads the sample also sees the block's writeEnd.
void cleanRunShared (float* destLeft, float* destRight, const float* srcLeft, const float* srcRight, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        std::atomic_ref<float> (destLeft[i]).store (CaptureRing::clean (srcLeft[i]), std::memory_order_release);
        std::atomic_ref<float> (destRight[i]).store (CaptureRing::clean (srcRight[i]), std::memory_order_release);
    }
}

constexpr int stretch = CaptureRing::stretch;

// Tries of a copy that the writer overtook, before the rest is given up as silence.
constexpr int tries = 3;
} // namespace

void CaptureRing::push (const float* leftIn, const float* rightIn, int n) noexcept
{
    const auto w = writeCount.load (std::memory_order_relaxed);
    const auto end = w + (std::uint32_t) n;
    writeEnd.store (end, std::memory_order_relaxed);

    writing.store (true, std::memory_order_seq_cst);
    const auto run = readers.load (std::memory_order_seq_cst) == 0 ? cleanRun : cleanRunShared;

    // Runs of contiguous slots; a block longer than the ring simply wraps more than once.
    for (int done = 0; done < n;)
    {
        const auto slot = (int) ((w + (std::uint32_t) done) & mask);
        const auto length = std::min (n - done, capacity - slot);
        run (left.data() + slot, right.data() + slot, leftIn + done, rightIn + done, length);
        done += length;
    }

    writeCount.store (end, std::memory_order_release);
    writing.store (false, std::memory_order_release);
}

namespace
{
struct Unwatched
{
    void tried() noexcept {}
    void stretchRead() noexcept {}
};

struct Watched
{
    CaptureRing::CopyProbe& probe;
    void tried() noexcept { ++probe.tries; }
    void stretchRead() noexcept
    {
        if (probe.afterStretch)
            probe.afterStretch();
    }
};
} // namespace

int CaptureRing::copyLatest (float* outLeft, float* outRight, int count) const noexcept
{
    Unwatched probe;
    return copyWith (outLeft, outRight, count, probe);
}

int CaptureRing::copyLatestProbed (float* outLeft, float* outRight, int count, CopyProbe& probe) const noexcept
{
    Watched watched { probe };
    return copyWith (outLeft, outRight, count, watched);
}

template <typename Probe>
int CaptureRing::copyWith (float* outLeft, float* outRight, int count, Probe& probe) const noexcept
{
    readers.fetch_add (1, std::memory_order_seq_cst);
    // A block the writer began before it could see this reader is written with plain stores;
    // wait until it is published. Every later block sees the reader and stores atomically. Waiting
    // for `writing` to fall instead could starve while the writer pushes block after block.
    if (writing.load (std::memory_order_seq_cst))
    {
        const auto blockEnd = writeEnd.load (std::memory_order_relaxed);
        while ((std::int32_t) (writeCount.load (std::memory_order_acquire) - blockEnd) < 0)
            std::this_thread::yield();
    }

    int kept = 0;
    for (int attempt = 0; attempt < tries && kept < count; ++attempt)
    {
        probe.tried();
        kept = copyNewestFirst (outLeft, outRight, count, probe);
    }

    readers.fetch_sub (1, std::memory_order_release);

    std::fill (outLeft, outLeft + (count - kept), 0.0f);
    std::fill (outRight, outRight + (count - kept), 0.0f);
    return kept;
}

template <typename Probe>
int CaptureRing::copyNewestFirst (float* outLeft, float* outRight, int count, Probe& probe) const noexcept
{
    const auto w = writeCount.load (std::memory_order_acquire);
    const auto start = (w - (std::uint32_t) count) & mask;
    const auto beforeWrap = std::min (count, capacity - (int) start); // copy positions in slots start..

    const auto copy = [] (const float* from, float* to, int n)
    {
        for (int i = 0; i < n; ++i)
            to[i] = std::atomic_ref<float> (const_cast<float&> (from[i])).load (std::memory_order_acquire);
    };

    // The writer overwrites the copy's positions from the oldest up, so the copy runs from the
    // newest down and stops where the two meet. Position i holds sample w - count + i, whose slot
    // the writer takes for sample w - count + i + capacity: once it has begun blocks up to
    // w + advance, every position below advance + count - capacity may hold a newer sample.
    for (int top = count; top > 0;)
    {
        const int bottom = std::max (top - stretch, top > beforeWrap ? beforeWrap : 0);
        const auto slot = (int) ((start + (std::uint32_t) bottom) & mask);
        copy (left.data() + slot, outLeft + bottom, top - bottom);
        copy (right.data() + slot, outRight + bottom, top - bottom);
        probe.stretchRead();

        const auto advance = (std::int64_t) (std::int32_t) (writeEnd.load (std::memory_order_relaxed) - w);
        const auto overwritten = advance + count - capacity;
        if (overwritten > bottom)
            return count - (int) std::min<std::int64_t> (overwritten, count);
        top = bottom;
    }
    return count;
}
