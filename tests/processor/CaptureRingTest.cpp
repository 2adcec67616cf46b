#include "processor/CaptureRing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr int capacity = CaptureRing::capacity;

// Sample k of a recognisable stream, exact in float and inside +-8.
float sampleNumber (std::uint32_t k) { return (float) (k % 1000u) * 0.001f; }

std::unique_ptr<CaptureRing> makeRing() { return std::make_unique<CaptureRing>(); }

void pushStream (CaptureRing& ring, std::uint32_t from, int n)
{
    std::vector<float> l ((size_t) n), r ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        l[(size_t) i] = sampleNumber (from + (std::uint32_t) i);
        r[(size_t) i] = -l[(size_t) i];
    }
    ring.push (l.data(), r.data(), n);
}

TEST (CaptureRing, StartsSilentAt48k)
{
    auto ring = makeRing();
    EXPECT_EQ (ring->sampleRate.load(), 48000.0);
    EXPECT_EQ (ring->writeCount.load(), 0u);
    std::vector<float> l (capacity, 1.0f), r (capacity, 1.0f);
    ring->copyLatest (l.data(), r.data(), capacity);
    for (int i = 0; i < capacity; ++i)
        ASSERT_TRUE (l[(size_t) i] == 0.0f && r[(size_t) i] == 0.0f) << i;
}

struct CleanCase
{
    float in;
    float stored;
};

class CaptureRingCleaning : public ::testing::TestWithParam<CleanCase> {};

TEST_P (CaptureRingCleaning, StoresOnlyFiniteSamplesWithinEight)
{
    auto ring = makeRing();
    const float in[] = { GetParam().in };
    ring->push (in, in, 1);
    float l = -1.0f, r = -1.0f;
    ring->copyLatest (&l, &r, 1);
    EXPECT_EQ (l, GetParam().stored);
    EXPECT_EQ (r, GetParam().stored);
    EXPECT_FALSE (std::signbit (l) && GetParam().stored == 0.0f) << "non-finite input must become +0";
}

INSTANTIATE_TEST_SUITE_P (Values, CaptureRingCleaning,
                          ::testing::Values (CleanCase { std::numeric_limits<float>::quiet_NaN(), 0.0f },
                                             CleanCase { -std::numeric_limits<float>::quiet_NaN(), 0.0f },
                                             CleanCase { std::numeric_limits<float>::infinity(), 0.0f },
                                             CleanCase { -std::numeric_limits<float>::infinity(), 0.0f },
                                             CleanCase { 9.5f, 8.0f }, CleanCase { -100.0f, -8.0f },
                                             CleanCase { 8.0f, 8.0f }, CleanCase { -8.0f, -8.0f },
                                             CleanCase { 0.25f, 0.25f }, CleanCase { 1.0e-40f, 1.0e-40f }));

TEST (CaptureRing, CopyAcrossTheWrapOfTheRing)
{
    auto ring = makeRing();
    pushStream (*ring, 0, capacity + 10);
    EXPECT_EQ (ring->writeCount.load(), (std::uint32_t) capacity + 10);
    EXPECT_EQ (ring->left[9], sampleNumber ((std::uint32_t) capacity + 9)); // newest in slot 9

    float l[20], r[20];
    EXPECT_EQ (ring->copyLatest (l, r, 20), 20);
    for (int i = 0; i < 20; ++i)
    {
        const auto k = (std::uint32_t) capacity - 10 + (std::uint32_t) i;
        EXPECT_EQ (l[i], sampleNumber (k)) << i;
        EXPECT_EQ (r[i], -sampleNumber (k)) << i;
    }
}

TEST (CaptureRing, CountWrapsAt2To32WithoutBreakingTheSlots)
{
    auto ring = makeRing();
    ring->writeCount.store (4294967295u - 19u);
    pushStream (*ring, 0, 20); // the last of these is written at count 4294967295
    EXPECT_EQ (ring->writeCount.load(), 0u);
    EXPECT_EQ (ring->left[capacity - 1], sampleNumber (19));

    float l[20], r[20];
    ring->copyLatest (l, r, 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (l[i], sampleNumber ((std::uint32_t) i)) << i;

    pushStream (*ring, 500, 1);
    EXPECT_EQ (ring->left[0], sampleNumber (500));
    EXPECT_EQ (ring->writeCount.load(), 1u);
}

TEST (CaptureRing, CopyOfNothingAndOfTheWholeRing)
{
    auto ring = makeRing();
    pushStream (*ring, 0, 1000);

    float untouched = 42.0f;
    EXPECT_EQ (ring->copyLatest (&untouched, &untouched, 0), 0);
    EXPECT_EQ (untouched, 42.0f);

    std::vector<float> l (capacity), r (capacity);
    EXPECT_EQ (ring->copyLatest (l.data(), r.data(), capacity), capacity);
    // Oldest first: slot writeCount & mask onwards, so the 1000 samples end the copy.
    for (int i = 0; i < capacity - 1000; ++i)
        ASSERT_EQ (l[(size_t) i], 0.0f) << i;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (l[(size_t) (capacity - 1000 + i)], sampleNumber ((std::uint32_t) i)) << i;
}

TEST (CaptureRing, BlockLongerThanTheRingKeepsTheNewestSamples)
{
    auto ring = makeRing();
    pushStream (*ring, 0, capacity + capacity / 2 + 7);
    std::vector<float> l (capacity), r (capacity);
    EXPECT_EQ (ring->copyLatest (l.data(), r.data(), capacity), capacity);
    const auto first = (std::uint32_t) (capacity / 2 + 7);
    for (int i = 0; i < capacity; ++i)
        ASSERT_EQ (l[(size_t) i], sampleNumber (first + (std::uint32_t) i)) << i;
}

// Stream sample k as a writer thread pushes it: exact in float, below 8, repeating every 1024.
float streamValue (std::uint32_t k) { return (float) (k & 0x3ffu) / 128.0f; }

bool followsInStream (float previous, float next) { return next == streamValue ((std::uint32_t) (previous * 128.0f) + 1u); }

/** Pushes the stream into the ring in blocks of 256 on a thread of its own until it goes,
    pausing between blocks for as long as asked. */
struct StreamWriter
{
    StreamWriter (CaptureRing& ring, std::chrono::microseconds pause)
        : thread ([this, &ring, pause] {
              std::uint32_t k = 0;
              std::vector<float> l (256), r (256);
              while (! stop.load())
              {
                  for (int i = 0; i < 256; ++i)
                      l[(size_t) i] = r[(size_t) i] = streamValue (k + (std::uint32_t) i);
                  ring.push (l.data(), r.data(), 256);
                  k += 256;
                  if (pause.count() > 0)
                      std::this_thread::sleep_for (pause);
              }
          })
    {
    }

    ~StreamWriter()
    {
        stop = true;
        thread.join();
    }

    std::atomic<bool> stop { false };
    std::thread thread;
};

// A writer on its own thread and a reader copying as fast as it can: every copy must be a run of
// consecutive samples of the stream, never a torn mix of old and new blocks.
TEST (CaptureRing, ReaderSeesConsecutiveSamplesWhileAWriterRuns)
{
    auto ring = makeRing();
    StreamWriter writer (*ring, std::chrono::microseconds (0));

    std::vector<float> l (4096), r (4096);
    for (int copies = 0; copies < 500; ++copies)
    {
        while (ring->writeCount.load() < 8192)
            std::this_thread::yield();
        ring->copyLatest (l.data(), r.data(), 4096);
        for (int i = 1; i < 4096; ++i)
            ASSERT_TRUE (followsInStream (l[(size_t) i - 1], l[(size_t) i])) << "copy " << copies << " position " << i;
    }
}

// A copy of the whole ring, as the hold snapshot takes, while a writer keeps going at a high but
// real-time-like pace: the stream in order from the oldest pair it keeps, and it keeps most.
TEST (CaptureRing, AWholeRingCopyWhileAWriterRunsIsInOrderFromItsOldestKeptPair)
{
    auto ring = makeRing();
    StreamWriter writer (*ring, std::chrono::microseconds (100));
    while (ring->writeCount.load() < (std::uint32_t) capacity)
        std::this_thread::yield();

    std::vector<float> l (capacity), r (capacity);
    for (int copies = 0; copies < 20; ++copies)
    {
        const int real = ring->copyLatest (l.data(), r.data(), capacity);
        ASSERT_GE (real, capacity / 2) << "copy " << copies;
        for (int i = capacity - real + 1; i < capacity; ++i)
        {
            ASSERT_TRUE (followsInStream (l[(size_t) i - 1], l[(size_t) i])) << "copy " << copies << " position " << i;
            ASSERT_EQ (r[(size_t) i], l[(size_t) i]);
        }
    }
}
} // namespace
