// Cost of one tube tick (state step and frame) per display mode and size, and of rebuilding the
// screen maps. Run: build/bench/marvistrel_bench_tube --benchmark_repetitions=5
//   --benchmark_report_aggregates_only=true

#include "processor/MarvistrelProcessor.h"
#include "tube/Tube.h"
#include "tube/TubeTestAccess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
using TA = TubeTestAccess;

enum class Mode
{
    waveTriggered,
    waveRoll,
    xy,
    lab,
    switchNoise,
    powerCollapse,
    channelU,     // the test picture under interference (every fault drawn)
    channelUClean // the test picture in a clean spell (no faults)
};

/** A processor fed like a live track, and a warmed-up tube on it ticked on a 60 Hz clock. */
struct Bench
{
    static constexpr double rate = 48000.0;
    static constexpr int frameSamples = 800;

    MarvistrelProcessor processor;
    std::unique_ptr<Tube> tube;
    juce::AudioBuffer<float> buffer { 2, frameSamples };
    juce::MidiBuffer midi;
    double clockMs = 0.0;
    double audioSeconds = 0.0;

    Bench (int width, int height, Mode mode, float displayScale = 1.0f)
    {
        processor.prepareToPlay (rate, frameSamples);
        set ("sweep", mode == Mode::waveRoll ? 7.0f : 3.0f);
        set ("display", mode == Mode::xy ? 1.0f : (mode == Mode::lab ? 2.0f : 0.0f));
        if (mode == Mode::channelU || mode == Mode::channelUClean)
            set ("channel", 6.0f);

        tube = std::make_unique<Tube> (processor);
        tube->stopTimer();
        TA::displayScale (*tube) = displayScale;
        tube->setSize (width, height);
        TA::random (*tube).setSeed (42);
        clockMs = TA::lastTickMs (*tube);

        for (int i = 0; i < 120; ++i) // past the power-on ramp
            tick();
    }

    void set (const char* id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    /** One frame of a rich stereo signal: a few harmonics that drift against each other. */
    void feed()
    {
        for (int i = 0; i < frameSamples; ++i)
        {
            const double t = audioSeconds + i / rate;
            const double w = juce::MathConstants<double>::twoPi * 196.0 * t;
            buffer.setSample (0, i, (float) (0.5 * std::sin (w) + 0.2 * std::sin (3.01 * w) + 0.1 * std::sin (7.0 * w)));
            buffer.setSample (1, i, (float) (0.5 * std::sin (w + 0.9) + 0.25 * std::sin (2.0 * w)));
        }
        processor.processBlock (buffer, midi);
        audioSeconds += frameSamples / rate;
    }

    void tick()
    {
        feed();
        clockMs += 1000.0 / 60.0;
        TA::tick (*tube, clockMs);
    }
};

void tickCost (benchmark::State& state, Mode mode)
{
    Bench bench ((int) state.range (0), (int) state.range (1), mode);

    if (mode == Mode::powerCollapse)
        bench.set ("power", 0.0f);

    for (auto _ : state)
    {
        state.PauseTiming();
        bench.feed();
        bench.clockMs += 1000.0 / 60.0;

        // Hold the effect's phase: the noise window of a switch, the middle of the collapse,
        // channel U inside or outside its clean spell.
        if (mode == Mode::switchNoise)
            TA::switchTime (*bench.tube) = 0.2;
        if (mode == Mode::powerCollapse)
        {
            TA::powerDirection (*bench.tube) = -1;
            TA::powerLevel (*bench.tube) = 0.5f;
            TA::on (*bench.tube) = true;
        }
        if (mode == Mode::channelU)
            TA::pictureTime (*bench.tube) = 2.0;
        if (mode == Mode::channelUClean)
            TA::pictureTime (*bench.tube) = 4.6;
        state.ResumeTiming();

        TA::tick (*bench.tube, bench.clockMs);
    }
}

void rebuildScreenMaps (benchmark::State& state)
{
    MarvistrelProcessor processor;
    Tube tube (processor);
    tube.stopTimer();
    tube.setSize ((int) state.range (0), (int) state.range (1));

    for (auto _ : state)
        tube.rebuildScreenMaps();
}

/** The display pass alone: the part of a tick that grows with the output size. */
void displayPass (benchmark::State& state)
{
    Bench bench ((int) state.range (0), (int) state.range (1), Mode::waveTriggered);

    for (auto _ : state)
        TA::drawToScreen (*bench.tube, 0.98f);
}

/** The display pass of the panel's screen shown scaled (zoom times display scale, in hundredths):
    the output is made at the physical size, every picture pixel sampled by area. */
void displayPassScaled (benchmark::State& state)
{
    Bench bench (644, 483, Mode::waveTriggered, (float) state.range (0) / 100.0f);

    for (auto _ : state)
        TA::drawToScreen (*bench.tube, 0.98f);

    const auto& layout = TA::outputLayout (*bench.tube);
    state.counters["ns/pixel"] = benchmark::Counter ((double) layout.width * layout.height,
                                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void sizes (benchmark::internal::Benchmark* b)
{
    // The minimum of the repetitions beside the median: on a shared machine it is the figure
    // least disturbed by other work.
    b->Args ({ 644, 483 })->Args ({ 1024, 768 })->Unit (benchmark::kMillisecond)->UseRealTime()
        ->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); });
}
} // namespace

BENCHMARK_CAPTURE (tickCost, waveTriggered, Mode::waveTriggered)->Apply (sizes);
BENCHMARK_CAPTURE (tickCost, waveRoll, Mode::waveRoll)->Apply (sizes);
BENCHMARK_CAPTURE (tickCost, xy, Mode::xy)->Apply (sizes);
BENCHMARK_CAPTURE (tickCost, lab, Mode::lab)->Apply (sizes);
BENCHMARK_CAPTURE (tickCost, switchNoise, Mode::switchNoise)->Apply (sizes);
BENCHMARK_CAPTURE (tickCost, powerCollapse, Mode::powerCollapse)->Apply (sizes);
BENCHMARK_CAPTURE (tickCost, channelU, Mode::channelU)->Apply (sizes);
BENCHMARK_CAPTURE (tickCost, channelUClean, Mode::channelUClean)->Apply (sizes);
BENCHMARK (displayPass)->Apply (sizes);
BENCHMARK (displayPassScaled)->Arg (90)->Arg (160)->Arg (180)->Arg (320)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (rebuildScreenMaps)->Apply (sizes);
