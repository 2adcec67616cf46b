// Cost of the trace stages on their own: one Wave or figure frame into the phosphor, for a plain,
// a rich and a worst-case (noise) signal at short and long sweeps.
// Run: build/bench/marvistrel_bench_tube_stages --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "processor/MarvistrelProcessor.h"
#include "tube/Tube.h"
#include "tube/TubeTestAccess.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
using TA = TubeTestAccess;

enum Signal { sine, rich, noise };
enum Display { wave = 0, xy = 1, lab = 2 };

/** A processor whose ring is full of the signal, and a tube on it that is never ticked. */
struct StageBench
{
    MarvistrelProcessor processor;
    std::unique_ptr<Tube> tube;

    StageBench (Display display, int sweep, Signal signal, int channel)
    {
        processor.displayValue->store ((float) display);
        processor.sweepValue->store ((float) sweep);
        tube = std::make_unique<Tube> (processor);
        tube->stopTimer();
        TA::channel (*tube) = channel;

        std::vector<float> left (262144), right (262144);
        juce::Random random (3);
        for (size_t i = 0; i < left.size(); ++i)
        {
            const double w = juce::MathConstants<double>::twoPi * 196.0 * (double) i / 48000.0;
            switch (signal)
            {
                case sine:  left[i] = right[i] = (float) (0.5 * std::sin (w)); break;
                case rich:  left[i] = (float) (0.5 * std::sin (w) + 0.2 * std::sin (3.01 * w) + 0.1 * std::sin (7.0 * w));
                            right[i] = (float) (0.5 * std::sin (w + 0.9) + 0.25 * std::sin (2.0 * w)); break;
                case noise: left[i] = random.nextFloat() - 0.5f; right[i] = random.nextFloat() - 0.5f; break;
            }
        }
        processor.capture.push (left.data(), right.data(), (int) left.size());
    }

    void frame (Display display)
    {
        if (display == wave)
            TA::drawWave (*tube, 0.25f, 1.0f, 0.48f);
        else
            TA::drawFigure (*tube, 0.25f, 1.0f, 0.48f);
    }
};

void stageFrame (benchmark::State& state, Display display, Signal signal, int channel)
{
    StageBench bench (display, (int) state.range (0), signal, channel);

    for (auto _ : state)
        bench.frame (display);
}

/** Every caption at once: channel caption, HOLD and a long knob readout, with their glow. */
void captions (benchmark::State& state)
{
    StageBench bench (wave, 3, sine, 0);
    TA::captionTime (*bench.tube) = 2.0;
    TA::held (*bench.tube) = true;
    TA::time (*bench.tube) = 0.25;
    bench.tube->showReadout ("Sweep 0.2 ms/div");
    juce::Graphics g (TA::picture (*bench.tube));

    for (auto _ : state)
        TA::drawCaptions (*bench.tube, g);
}
} // namespace

BENCHMARK (captions)->Unit (benchmark::kMicrosecond);

// Sweep steps: 3 (2 ms/div, triggered), 5 (10 ms/div, the longest triggered), 8 (100 ms/div, roll).
BENCHMARK_CAPTURE (stageFrame, waveSine, wave, sine, 0)->Arg (3)->Arg (5)->Arg (8)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (stageFrame, waveRich, wave, rich, 0)->Arg (3)->Arg (5)->Arg (8)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (stageFrame, waveNoise, wave, noise, 0)->Arg (3)->Arg (5)->Arg (8)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (stageFrame, waveRainbowRich, wave, rich, 5)->Arg (3)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (stageFrame, xyRich, xy, rich, 0)->Arg (3)->Arg (8)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (stageFrame, xyNoise, xy, noise, 0)->Arg (3)->Arg (8)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (stageFrame, labRainbowRich, lab, rich, 5)->Arg (3)->Arg (8)->Unit (benchmark::kMicrosecond);
