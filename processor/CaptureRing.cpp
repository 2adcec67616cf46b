#include "processor/CaptureRing.h"

#include <algorithm>
#include <bit>
#include <cstring>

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
// One contiguous run. Built for AVX2 as well as the baseline, picked at load time, so machines
// that have the wider registers clean eight samples per instruction.
__attribute__ ((target_clones ("avx2", "default")))
void cleanRun (float* __restrict dest, const float* __restrict src, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        dest[i] = CaptureRing::clean (src[i]);
}
} // namespace

void CaptureRing::push (const float* leftIn, const float* rightIn, int n) noexcept
{
    const auto w = writeCount.load (std::memory_order_relaxed);

    // Runs of contiguous slots; a block longer than the ring simply wraps more than once.
    for (int done = 0; done < n;)
    {
        const auto slot = (int) ((w + (std::uint32_t) done) & mask);
        const auto run = std::min (n - done, capacity - slot);
        cleanRun (left.data() + slot, leftIn + done, run);
        cleanRun (right.data() + slot, rightIn + done, run);
        done += run;
    }

    writeCount.store (w + (std::uint32_t) n, std::memory_order_release);
}

void CaptureRing::copyLatest (float* outLeft, float* outRight, int count) const noexcept
{
    const auto w = writeCount.load (std::memory_order_acquire);
    const auto start = (int) ((w - (std::uint32_t) count) & mask);
    const auto first = std::min (count, capacity - start);

    std::memcpy (outLeft, left.data() + start, sizeof (float) * (size_t) first);
    std::memcpy (outRight, right.data() + start, sizeof (float) * (size_t) first);
    std::memcpy (outLeft + first, left.data(), sizeof (float) * (size_t) (count - first));
    std::memcpy (outRight + first, right.data(), sizeof (float) * (size_t) (count - first));
}
