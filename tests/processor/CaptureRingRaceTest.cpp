#include "processor/CaptureRing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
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
} // namespace
