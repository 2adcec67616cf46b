#include "processor/CaptureRing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int capacity = CaptureRing::capacity;

// Pair k of the racing writer: left carries k, right is tied to left, so a pair mixed from two
// moments shows. Exact in float, inside +-8, and never the silent pair (0, 0) of a dropped slot.
constexpr std::uint32_t racePeriod = 2u * CaptureRing::capacity;
float raceLeft (std::uint32_t k) { return (float) (k % racePeriod) / 65536.0f; }
float raceRight (float left) { return 7.5f - left; }
std::uint32_t raceIndex (float left) { return (std::uint32_t) (left * 65536.0f); }

/** Pushes the race stream as fast as it can, in blocks of one size, until it goes: an offline
    bounce with the editor open. */
struct RacingWriter
{
    RacingWriter (CaptureRing& ring, int blockSize)
        : thread ([this, &ring, blockSize] {
              for (std::uint32_t k = 0; ! stop.load (std::memory_order_relaxed); k += (std::uint32_t) blockSize)
              {
                  const auto at = (size_t) (k % racePeriod); // block sizes divide the period
                  ring.push (left.data() + at, right.data() + at, blockSize);
              }
          })
    {
    }

    ~RacingWriter()
    {
        stop = true;
        thread.join();
    }

    static std::vector<float> stream (bool rightChannel)
    {
        std::vector<float> v (racePeriod);
        for (std::uint32_t k = 0; k < racePeriod; ++k)
            v[k] = rightChannel ? raceRight (raceLeft (k)) : raceLeft (k);
        return v;
    }

    const std::vector<float> left = stream (false), right = stream (true);
    std::atomic<bool> stop { false };
    std::thread thread;
};

struct CopyFaults
{
    int dropped = 0;    // silent pairs at the oldest end
    int mismatched = 0; // pairs whose left and right come from different samples
    int breaks = 0;     // neighbours that are not consecutive samples
};

CopyFaults faultsOf (const std::vector<float>& l, const std::vector<float>& r)
{
    CopyFaults f;
    const auto n = (int) l.size();
    while (f.dropped < n && l[(size_t) f.dropped] == 0.0f && r[(size_t) f.dropped] == 0.0f)
        ++f.dropped;
    for (int i = f.dropped; i < n; ++i)
    {
        f.mismatched += r[(size_t) i] != raceRight (l[(size_t) i]) ? 1 : 0;
        if (i > f.dropped)
            f.breaks += raceIndex (l[(size_t) i]) != (raceIndex (l[(size_t) i - 1]) + 1u) % racePeriod ? 1 : 0;
    }
    return f;
}

class CaptureRingRace : public ::testing::TestWithParam<int> {};

// Whole-ring copies, as HOLD and the X-Y figure take, while the writer laps the ring: the oldest
// pairs the writer overwrote before they were read come out as silence, every other pair is whole
// and in order, and the count copyLatest returns says where the silence ends.
TEST_P (CaptureRingRace, AWholeRingCopyHoldsNoTornPairAtAnySpeed)
{
    auto ring = std::make_unique<CaptureRing>(); // 2 MB: not on the stack
    RacingWriter writer (*ring, GetParam());
    while (ring->writeCount.load() < (std::uint32_t) capacity)
        std::this_thread::yield();

    std::vector<float> l (capacity), r (capacity);
    CopyFaults total;
    constexpr int copiesTaken = 3;
    for (int copies = 0; copies < copiesTaken; ++copies)
    {
        const int real = ring->copyLatest (l.data(), r.data(), capacity);
        const auto f = faultsOf (l, r);
        ASSERT_EQ (real, capacity - f.dropped) << "copy " << copies;
        total.dropped += f.dropped;
        total.mismatched += f.mismatched;
        total.breaks += f.breaks;
    }
    EXPECT_EQ (total.mismatched, 0) << "dropped " << total.dropped << " of " << copiesTaken * capacity;
    EXPECT_EQ (total.breaks, 0);
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, CaptureRingRace, ::testing::Values (8192, 512));

/** Blocks that arrive while a whole-ring copy is under way, at moments fixed by the copy itself:
    after the stretches it has read, numbered from 1 in the order read. */
struct Arrivals
{
    const char* what;
    int blockSize;
    int first;         // the stretch read after which the first block arrives
    int every;         // stretches between two arrivals
    int maxShort;      // real pairs the copy may come out short by
    bool retries;      // whether the copy may take more than one pass
};

void PrintTo (const Arrivals& a, std::ostream* os) { *os << a.what; }

class CaptureRingArrivals : public ::testing::TestWithParam<Arrivals> {};

// A whole-ring copy takes 64 stretches and some hundreds of microseconds; at real-time pace a few
// blocks arrive meanwhile. None of them may cost the copy a pair or a second pass. Blocks that come
// faster cost at most a stretch without a second pass; a writer that laps the ring costs what it
// overwrote, and the rest stays whole and in order.
TEST_P (CaptureRingArrivals, AWholeRingCopyKeepsWhatNoArrivingBlockCanHaveReached)
{
    const auto& c = GetParam();
    auto ring = std::make_unique<CaptureRing>();
    const auto left = RacingWriter::stream (false), right = RacingWriter::stream (true);
    std::uint32_t next = 0;
    const auto pushBlock = [&] (int n)
    {
        ring->push (left.data() + next % racePeriod, right.data() + next % racePeriod, n);
        next += (std::uint32_t) n;
    };
    for (int i = 0; i < capacity / 8192; ++i)
        pushBlock (8192);

    int stretchesRead = 0;
    CaptureRing::CopyProbe probe;
    probe.afterStretch = [&]
    {
        ++stretchesRead;
        if (stretchesRead >= c.first && (stretchesRead - c.first) % c.every == 0)
            pushBlock (c.blockSize);
    };

    std::vector<float> l (capacity), r (capacity);
    const int real = ring->copyLatestProbed (l.data(), r.data(), capacity, probe);

    const auto f = faultsOf (l, r);
    EXPECT_EQ (real, capacity - f.dropped);
    EXPECT_EQ (f.mismatched, 0);
    EXPECT_EQ (f.breaks, 0);
    EXPECT_GE (real, capacity - c.maxShort) << "after " << probe.tries << " passes";
    if (! c.retries)
        EXPECT_EQ (probe.tries, 1);
}

INSTANTIATE_TEST_SUITE_P (
    Pace, CaptureRingArrivals,
    ::testing::Values (
        // 192 kHz in blocks of 32: a block every 167 us, five or so during a copy.
        Arrivals { "realTime192kBlocksOf32", 32, 5, 13, 0, false },
        // Blocks of 16, and the first one arrives while the oldest stretch is being read.
        Arrivals { "realTime192kBlocksOf16FirstDuringTheOldestStretch", 16, 1, 6, 0, false },
        // 48 kHz in blocks of 512: one block in ten copies or so.
        Arrivals { "realTime48kBlocksOf512", 512, 40, 1000, 0, false },
        // A block after every stretch read: far faster than real time, yet short of a stretch.
        Arrivals { "aBlockAfterEveryStretch", 16, 1, 1, CaptureRing::stretch - 1, false },
        // An offline render that laps the ring: two stretches written for every one read.
        Arrivals { "lappingTheRing", 2 * CaptureRing::stretch, 1, 1, capacity, true }),
    [] (const auto& info) { return std::string (info.param.what); });
} // namespace
