/*
 * Drives a scene through a SceneRun, which owns a processor and a tube built on it. Each tick
 * first pushes a frame's worth of the current signal through the processor in blocks of at most
 * 256 samples at 48 kHz, then advances a private millisecond clock and ticks the tube on it.
 * Scenes call set and play, tick until a condition holds, and snapshot, which hands the tube to
 * the sink under the scene's name. The scene table is gathered once from the three scene lists,
 * and the signals namespace builds generated signals as closures over time.
 */
#include "PictureScene.h"

#include "tube/TubeTestAccess.h"

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
} // namespace

SceneRun::SceneRun (int width, int height, juce::int64 seed, juce::String sceneName, ShotSink sink)
    : processorInstance (std::make_unique<MarvistrelProcessor>()),
      name (std::move (sceneName)),
      shotSink (std::move (sink))
{
    // The processor is prepared before the tube is constructed on it.
    processorInstance->prepareToPlay (sampleRate, blockSize);
    tubeComponent = std::make_unique<Tube> (*processorInstance);
    tubeComponent->stopTimer(); // ticked by the tool's clock instead
    TubeTestAccess::random (*tubeComponent).setSeed (seed);
    // The clock starts at 0, not at the machine's uptime: frame lengths then come out the same to
    // the last bit in every run, and so do the effects timed by them.
    clockMs = 0.0;
    TubeTestAccess::lastTickMs (*tubeComponent) = clockMs;

    // A plain warm panel colour around the screen, so the rounded corners read as on the set.
    juce::Image backdrop (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (backdrop);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5a4030), 0.0f, 0.0f,
                                                 juce::Colour (0xff2e2018), 0.0f, (float) height, false));
        g.fillAll();
    }
    tubeComponent->setSize (width, height);
    tubeComponent->setBackdrop (backdrop);

    // A 440 Hz sine plays until a scene calls play, so a scene that sets no signal still feeds
    // one.
    signal = signals::sine (440.0);
}

SceneRun::~SceneRun()
{
    // The tube is destroyed first, before the processor it was built on releases its resources.
    tubeComponent.reset();
    processorInstance->releaseResources();
}

void SceneRun::set (const char* parameterId, float value)
{
    auto* parameter = processorInstance->apvts.getParameter (parameterId);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void SceneRun::play (Signal newSignal)
{
    signal = std::move (newSignal);
}

void SceneRun::feed (double seconds)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Rounded to whole samples. For example, one 60 Hz frame is 800 samples, fed as three blocks
    // of 256 and one of 32.
    int remaining = (int) std::lround (seconds * sampleRate);

    while (remaining > 0)
    {
        const int n = std::min (remaining, blockSize);
        // Shrinks the buffer for a last partial block with avoidReallocating set, so the memory
        // from the 256-sample allocation is kept.
        buffer.setSize (2, n, false, false, true);

        for (int i = 0; i < n; ++i)
        {
            // Time runs on from audioSeconds, which carries over between calls, so the signal
            // stays continuous across blocks and frames.
            const auto [left, right] = signal (audioSeconds + i / sampleRate);
            buffer.setSample (0, i, left);
            buffer.setSample (1, i, right);
        }

        processorInstance->processBlock (buffer, midi);
        audioSeconds += n / sampleRate;
        remaining -= n;
    }
}

void SceneRun::ticks (int count, double frameSeconds)
{
    for (int i = 0; i < count; ++i)
    {
        // The processor receives the frame's audio before the tube ticks.
        feed (frameSeconds);
        clockMs += frameSeconds * 1000.0;
        TubeTestAccess::tick (*tubeComponent, clockMs);
    }
}

void SceneRun::ticksUntil (const std::function<bool()>& condition, double frameSeconds)
{
    // After 1000 ticks the loop ends even if the condition never held, without any report. At the
    // default 1/120 s per tick, that is about 8.3 s of clock.
    for (int guard = 0; guard < 1000; ++guard)
    {
        ticks (1, frameSeconds);
        if (condition())
            return;
    }
}

void SceneRun::snapshot (const juce::String& suffix)
{
    // An empty suffix gives the bare scene name; otherwise the name is scene-suffix, e.g.
    // "power-on-0.05".
    shotSink (name + (suffix.isEmpty() ? "" : "-" + suffix), *tubeComponent);
}

const std::vector<PictureScene>& pictureScenes()
{
    // Built once, on the first call, from the three scene lists in file order. findPictureScene
    // returns pointers into this static table, which stay valid for the program's life.
    static const auto table = []
    {
        std::vector<PictureScene> all;
        for (auto part : { tubeCoreScenes(), tubeStageScenes(), channelUScenes() })
            all.insert (all.end(), part.begin(), part.end());
        return all;
    }();
    return table;
}

const PictureScene* findPictureScene (const juce::String& name)
{
    // Linear search; if two scenes share a name, the first in table order is found.
    for (const auto& scene : pictureScenes())
        if (scene.name == name)
            return &scene;
    return nullptr;
}

namespace signals
{
SceneRun::Signal sine (double hertz, float amplitude)
{
    return [=] (double t)
    {
        // The same value goes to both channels: mono.
        const auto v = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hertz * t);
        return std::pair { v, v };
    };
}

SceneRun::Signal complexWave (double hertz, float amplitude)
{
    return [=] (double t)
    {
        const double w = juce::MathConstants<double>::twoPi * hertz * t;
        // Harmonics 1, 2, 3 and 5 with weights summing to 1.05, so peaks can slightly exceed the
        // amplitude: at the default 0.6, the worst case is 0.63.
        const auto v = amplitude * (float) (0.55 * std::sin (w) + 0.25 * std::sin (2 * w + 0.7)
                                            + 0.15 * std::sin (3 * w + 1.9) + 0.1 * std::sin (5 * w + 0.3));
        return std::pair { v, v };
    };
}

SceneRun::Signal stereoPair (double leftHertz, double rightHertz, double phase, float amplitude)
{
    return [=] (double t)
    {
        const double twoPi = juce::MathConstants<double>::twoPi;
        // Only the right channel carries the phase offset, in radians.
        return std::pair { amplitude * (float) std::sin (twoPi * leftHertz * t),
                           amplitude * (float) std::sin (twoPi * rightHertz * t + phase) };
    };
}

SceneRun::Signal swelling (double hertz, double swellHertz, float amplitude)
{
    return [=] (double t)
    {
        const double twoPi = juce::MathConstants<double>::twoPi;
        // The envelope swings between 0.1 and 1.0 at swellHertz, so the tone never falls silent.
        // For example, at 0.7 Hz one swell lasts about 1.43 s.
        const auto envelope = (float) (0.55 + 0.45 * std::sin (twoPi * swellHertz * t));
        const auto v = amplitude * envelope * (float) std::sin (twoPi * hertz * t);
        return std::pair { v, v };
    };
}
} // namespace signals
