// The audio callback against a plain copy of the same bytes: the callback's whole job is one
// cleaning pass into the ring, so it should cost little more than the copy itself. Also the
// reader's side: a copy of the whole ring, idle and beside a writer at real-time pace.

#include "processor/MarvistrelProcessor.h"

#include <benchmark/benchmark.h>

#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr int blockSize = 512;

juce::AudioBuffer<float> liveLikeBlock()
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (7);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, std::sin ((float) i * 0.05f + (float) ch) * 0.7f + (random.nextFloat() - 0.5f) * 0.1f);
    return buffer;
}

void reportPerSample (benchmark::State& state)
{
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["ns_per_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void AudioCallbackStereo512 (benchmark::State& state)
{
    auto processor = std::make_unique<MarvistrelProcessor>();
    processor->prepareToPlay (48000.0, blockSize);
    auto buffer = liveLikeBlock();
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (processor->capture.writeCount.load (std::memory_order_relaxed));
    }
    reportPerSample (state);
}

// The same bytes copied into a ring of the same size with memcpy, advancing like the callback.
void PlainCopyStereo512 (benchmark::State& state)
{
    auto ring = std::make_unique<CaptureRing>();
    auto buffer = liveLikeBlock();
    std::uint32_t count = 0;
    for (auto _ : state)
    {
        const auto slot = count & CaptureRing::mask;
        std::memcpy (ring->left.data() + slot, buffer.getReadPointer (0), blockSize * sizeof (float));
        std::memcpy (ring->right.data() + slot, buffer.getReadPointer (1), blockSize * sizeof (float));
        count += blockSize;
        benchmark::DoNotOptimize (ring->left.data());
        benchmark::ClobberMemory();
    }
    reportPerSample (state);
}

// What HOLD takes on the message thread: the whole ring, both channels, while no block arrives.
void CopyLatestWholeRing (benchmark::State& state)
{
    auto ring = std::make_unique<CaptureRing>();
    std::vector<float> l ((size_t) CaptureRing::capacity), r ((size_t) CaptureRing::capacity);
    for (auto _ : state)
    {
        ring->copyLatest (l.data(), r.data(), CaptureRing::capacity);
        benchmark::DoNotOptimize (l.data());
        benchmark::DoNotOptimize (r.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * CaptureRing::capacity);
}

/** Pushes blocks into the ring on a thread of its own at the pace of a sound card: one block per
    block period on an absolute clock, so a late wake-up is caught up with at once, as a host
    whose callbacks came late would. */
class PacedWriter
{
public:
    PacedWriter (CaptureRing& ring, double sampleRate, int blockSize)
        : thread ([this, &ring, sampleRate, blockSize] {
              // Wake-ups to the microsecond rather than the default 50 us of slack, which is a
              // good part of a block period at 192 kHz.
              prctl (PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
              std::vector<float> l ((size_t) blockSize), r ((size_t) blockSize);
              const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration> (
                  std::chrono::duration<double> (blockSize / sampleRate));
              auto next = std::chrono::steady_clock::now();
              for (std::uint32_t k = 0; ! stop.load (std::memory_order_relaxed); k += (std::uint32_t) blockSize)
              {
                  for (int i = 0; i < blockSize; ++i)
                      l[(size_t) i] = r[(size_t) i] = std::sin ((float) (k + (std::uint32_t) i) * 0.01f) * 0.5f;
                  next += period;
                  std::this_thread::sleep_until (next);
                  ring.push (l.data(), r.data(), blockSize);
              }
          })
    {
    }

    ~PacedWriter()
    {
        stop = true;
        thread.join();
    }

private:
    std::atomic<bool> stop { false };
    std::thread thread;
};

// HOLD's whole-ring copy while blocks keep arriving at real-time pace (arguments: sample rate,
// block size): how many passes a copy takes and how often it reads its oldest stretch again, how
// many copies still come out short of real pairs and by how many, and the median time of one copy.
void HoldCopyBesideRealTimeWriter (benchmark::State& state)
{
    auto ring = std::make_unique<CaptureRing>();
    std::vector<float> l ((size_t) CaptureRing::capacity, 0.25f), r ((size_t) CaptureRing::capacity, 0.25f);
    ring->push (l.data(), r.data(), CaptureRing::capacity);
    PacedWriter writer (*ring, (double) state.range (0), (int) state.range (1));

    std::vector<double> microseconds;
    double tries = 0, rereads = 0, shortCopies = 0, lost = 0;
    for (auto _ : state)
    {
        CaptureRing::CopyProbe probe;
        const auto begin = std::chrono::steady_clock::now();
        const int real = ring->copyLatestProbed (l.data(), r.data(), CaptureRing::capacity, probe);
        microseconds.push_back (std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - begin).count());
        benchmark::DoNotOptimize (l.data());
        benchmark::ClobberMemory();
        tries += probe.tries;
        rereads += probe.rereads;
        shortCopies += real < CaptureRing::capacity ? 1 : 0;
        lost += CaptureRing::capacity - real;
    }

    const auto copies = (double) microseconds.size();
    std::nth_element (microseconds.begin(), microseconds.begin() + (long) microseconds.size() / 2, microseconds.end());
    state.counters["tries"] = tries / copies;
    state.counters["rereads"] = rereads / copies;
    state.counters["short_share"] = shortCopies / copies;
    state.counters["pairs_lost"] = lost / copies;
    state.counters["copy_us_median"] = microseconds[microseconds.size() / 2];
}

BENCHMARK (AudioCallbackStereo512);
BENCHMARK (PlainCopyStereo512);
BENCHMARK (CopyLatestWholeRing)->Unit (benchmark::kMicrosecond);
BENCHMARK (HoldCopyBesideRealTimeWriter)
    ->Args ({ 48000, 512 })
    ->Args ({ 192000, 32 })
    ->Args ({ 192000, 16 })
    ->ArgNames ({ "rate", "block" })
    ->Unit (benchmark::kMicrosecond)
    ->UseRealTime();
} // namespace

// Prints the ratio callback/copy after the table, since that is the number that matters.
int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    struct RatioReporter : benchmark::ConsoleReporter
    {
        double callback = 0, copy = 0;
        void ReportRuns (const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns (runs);
            for (auto& r : runs)
            {
                // With repetitions, compare the medians; otherwise the single runs.
                if (r.run_type == Run::RT_Aggregate ? r.aggregate_name != "median" : r.repetitions > 1)
                    continue;
                const auto perIteration = r.GetAdjustedRealTime();
                if (r.benchmark_name().rfind ("AudioCallback", 0) == 0)
                    callback = perIteration;
                else if (r.benchmark_name().rfind ("PlainCopy", 0) == 0)
                    copy = perIteration;
            }
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    if (reporter.callback > 0 && reporter.copy > 0)
        std::printf ("ratio callback/copy: %.2f\n", reporter.callback / reporter.copy);
    benchmark::Shutdown();
    return 0;
}
