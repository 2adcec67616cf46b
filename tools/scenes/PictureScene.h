#pragma once

#include "processor/MarvistrelProcessor.h"
#include "tube/Tube.h"

#include <functional>
#include <memory>
#include <vector>

/** A running set for the picture tool and the reference pictures: a real processor fed block by
    block with a generated signal, and a tube on it ticked on a clock of its own with a fixed seed,
    so the same scene gives the same pictures on every run, however busy the machine. */
class SceneRun
{
public:
    /** Left and right sample at a time in seconds. */
    using Signal = std::function<std::pair<float, float> (double seconds)>;

    /** Receives each shot of a scene: its name, <scene>[-suffix], and the tube showing it. */
    using ShotSink = std::function<void (const juce::String& shotName, Tube& tube)>;

    SceneRun (int width, int height, juce::int64 seed, juce::String sceneName, ShotSink sink);
    ~SceneRun();

    /** Sets a parameter by ID to a real value (step, choice index, 0 or 1), as the host would. */
    void set (const char* parameterId, float value);

    /** Sets the signal pushed through the processor from now on. */
    void play (Signal newSignal);

    /** Runs count ticks of frameSeconds each, with a frame's worth of audio before each. */
    void ticks (int count, double frameSeconds = 1.0 / 60.0);

    /** Ticks (at most 1000) until the condition holds after a tick. */
    void ticksUntil (const std::function<bool()>& condition, double frameSeconds = 1.0 / 120.0);

    /** Hands the tube to the sink as the shot <scene>[-suffix]. */
    void snapshot (const juce::String& suffix = {});

    Tube& tube() { return *tubeComponent; }
    MarvistrelProcessor& processor() { return *processorInstance; }

private:
    void feed (double seconds);

    std::unique_ptr<MarvistrelProcessor> processorInstance;
    std::unique_ptr<Tube> tubeComponent;
    Signal signal;
    double clockMs = 0.0;
    double audioSeconds = 0.0;
    juce::String name;
    ShotSink shotSink;
};

/** One named picture (or series) of the tool. */
struct PictureScene
{
    juce::String name;
    juce::String description;
    std::function<void (SceneRun&)> run;
};

/** The scenes of each scene file. */
std::vector<PictureScene> tubeCoreScenes();
std::vector<PictureScene> tubeStageScenes();
std::vector<PictureScene> channelUScenes();

/** Every scene, in the order of the files above. */
const std::vector<PictureScene>& pictureScenes();

/** The scene of that name (nullptr when there is none). */
const PictureScene* findPictureScene (const juce::String& name);

/** Signals shared by the scene files. */
namespace signals
{
SceneRun::Signal sine (double hertz, float amplitude = 0.7f);
/** A rich periodic wave: a few harmonics with their own phases. */
SceneRun::Signal complexWave (double hertz, float amplitude = 0.6f);
/** Two sines of their own frequency and phase per channel (figures). */
SceneRun::Signal stereoPair (double leftHertz, double rightHertz, double phase, float amplitude = 0.6f);
/** A sine on a slow swell, so a roll-mode trace shows its envelope. */
SceneRun::Signal swelling (double hertz, double swellHertz, float amplitude = 0.7f);
} // namespace signals
