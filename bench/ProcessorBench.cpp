// The audio callback against a plain copy of the same bytes: the callback's whole job is one
// cleaning pass into the ring, so it should cost little more than the copy itself. Also the
// reader's side: a copy of the whole ring.

#include "processor/MarvistrelProcessor.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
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

BENCHMARK (AudioCallbackStereo512);
BENCHMARK (PlainCopyStereo512);
BENCHMARK (CopyLatestWholeRing)->Unit (benchmark::kMicrosecond);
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
