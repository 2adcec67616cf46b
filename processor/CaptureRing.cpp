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

// Passes over a copy that lost a stretch or more, before the rest is given up as silence.
constexpr int tries = 3;

// Reads of the oldest stretch behind blocks that arrived while it was read, before what they
// reached is given up.
constexpr int rereads = 3;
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
    void reread() noexcept {}
};

struct Watched
{
    CaptureRing::CopyProbe& probe;
    void tried() noexcept { ++probe.tries; }
    void reread() noexcept { ++probe.rereads; }
    void stretchRead() noexcept
    {
        if (probe.afterStretch)
            probe.afterStretch();
    }
};

// Copies positions from..to-1 of a copy whose position 0 holds sample `oldest`, across the wrap.
// Acquire loads: a reader that sees a sample of a block also sees the block's writeEnd.
void readPositions (const float* ring, float* out, std::uint32_t oldest, int from, int to) noexcept
{
    while (from < to)
    {
        const auto slot = (int) ((oldest + (std::uint32_t) from) & CaptureRing::mask);
        const int n = std::min (to - from, CaptureRing::capacity - slot);
        for (int i = 0; i < n; ++i)
            out[from + i] = std::atomic_ref<float> (const_cast<float&> (ring[slot + i])).load (std::memory_order_acquire);
        from += n;
    }
}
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

std::uint32_t CaptureRing::publishedCountFrom (std::uint32_t end) const noexcept
{
    for (;;)
    {
        const auto w = writeCount.load (std::memory_order_acquire);
        if ((std::int32_t) (w - end) >= 0)
            return w;
        std::this_thread::yield();
    }
}

template <typename Probe>
int CaptureRing::copyWith (float* outLeft, float* outRight, int count, Probe& probe) const noexcept
{
    readers.fetch_add (1, std::memory_order_seq_cst);
    // A block the writer began before it could see this reader is written with plain stores;
    // wait until it is published. Every later block sees the reader and stores atomically. Waiting
    // for `writing` to fall instead could starve while the writer pushes block after block.
    auto w = writing.load (std::memory_order_seq_cst) ? publishedCountFrom (writeEnd.load (std::memory_order_relaxed))
                                                      : writeCount.load (std::memory_order_acquire);

    Pass pass;
    for (int attempt = 1;; ++attempt)
    {
        probe.tried();
        pass = copyPass (outLeft, outRight, count, w, probe);
        // A loss short of a stretch is what blocks arriving faster than the oldest stretch can be
        // read leave behind; another pass would meet them again.
        if (count - pass.kept < stretch || attempt == tries)
            break;
        w = publishedCountFrom (pass.writeEnd);
    }

    readers.fetch_sub (1, std::memory_order_release);

    std::fill (outLeft, outLeft + (count - pass.kept), 0.0f);
    std::fill (outRight, outRight + (count - pass.kept), 0.0f);
    return pass.kept;
}

template <typename Probe>
CaptureRing::Pass CaptureRing::copyPass (float* outLeft, float* outRight, int count, std::uint32_t w, Probe& probe) const noexcept
{
    // Position i holds sample w - count + i, whose slot the writer takes again for sample
    // w - count + i + capacity: once it has announced blocks up to `end`, every position below
    // reach (end) may hold a newer sample. A position read before a look at writeEnd that puts it
    // at or above the reach was read before the writer came (acquire: had it read the writer's
    // sample, it would see that block's writeEnd).
    const auto reach = [&w, count] (std::uint32_t end)
    { return (std::int64_t) (std::int32_t) (end - w) + count - capacity; };
    const auto read = [&] (int from, int to)
    {
        readPositions (left.data(), outLeft, w - (std::uint32_t) count, from, to);
        readPositions (right.data(), outRight, w - (std::uint32_t) count, from, to);
        probe.stretchRead();
        return writeEnd.load (std::memory_order_relaxed);
    };

    // The oldest stretch first: its slots are the ones the writer takes next. A block announced
    // while it was read may have reached it; then the copy moves on to end with that block, once it
    // is published, and reads the stretch again. At real-time pace the next block is a block period
    // away, far longer than the read of one stretch takes.
    const int firstStretch = std::min (count, stretch);
    auto end = read (0, firstStretch);
    for (int again = 0; reach (end) > 0 && again < rereads; ++again)
    {
        probe.reread();
        w = publishedCountFrom (end);
        end = read (0, firstStretch);
    }
    const auto lostOldest = (int) std::clamp<std::int64_t> (reach (end), 0, firstStretch);

    // The rest from the newest down: the writer gets there only once it is a whole stretch past
    // where the copy began, and from the newest end the copy keeps what lies above where they meet.
    for (int top = count; top > firstStretch;)
    {
        const int bottom = std::max (top - stretch, firstStretch);
        end = read (bottom, top);
        if (reach (end) > bottom)
            return { count - (int) std::min<std::int64_t> (reach (end), count), end };
        top = bottom;
    }
    return { count - lostOldest, end };
}
