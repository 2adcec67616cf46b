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

// The same while a reader copies: every slot stored atomically.
void cleanRunShared (float* destLeft, float* destRight, const float* srcLeft, const float* srcRight, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        std::atomic_ref<float> (destLeft[i]).store (CaptureRing::clean (srcLeft[i]), std::memory_order_relaxed);
        std::atomic_ref<float> (destRight[i]).store (CaptureRing::clean (srcRight[i]), std::memory_order_relaxed);
    }
}
} // namespace

void CaptureRing::push (const float* leftIn, const float* rightIn, int n) noexcept
{
    const auto w = writeCount.load (std::memory_order_relaxed);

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

    writeCount.store (w + (std::uint32_t) n, std::memory_order_release);
    writing.store (false, std::memory_order_release);
}

void CaptureRing::copyLatest (float* outLeft, float* outRight, int count) const noexcept
{
    readers.fetch_add (1, std::memory_order_seq_cst);
    // A block the writer began before it could see this reader is written with plain stores;
    // wait for it to end. Every later block sees the reader and stores atomically.
    while (writing.load (std::memory_order_seq_cst))
        std::this_thread::yield();

    const auto w = writeCount.load (std::memory_order_acquire);
    const auto start = (int) ((w - (std::uint32_t) count) & mask);
    const auto first = std::min (count, capacity - start);

    const auto copy = [] (const float* from, float* to, int n)
    {
        for (int i = 0; i < n; ++i)
            to[i] = std::atomic_ref<float> (const_cast<float&> (from[i])).load (std::memory_order_relaxed);
    };
    copy (left.data() + start, outLeft, first);
    copy (right.data() + start, outRight, first);
    copy (left.data(), outLeft + first, count - first);
    copy (right.data(), outRight + first, count - first);

    readers.fetch_sub (1, std::memory_order_release);
}
