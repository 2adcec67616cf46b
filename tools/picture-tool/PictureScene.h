#pragma once

#include "processor/MarvistrelProcessor.h"
#include "tube/Tube.h"

#include <functional>
#include <memory>
#include <vector>

/** A running set for the picture tool: a real processor fed block by block with a generated
    signal, and a tube on it ticked on the tool's own clock with a fixed seed. */
class SceneRun
{
public:
    /** Left and right sample at a time in seconds. */
    using Signal = std::function<std::pair<float, float> (double seconds)>;

    SceneRun (int width, int height, juce::int64 seed, juce::File folder, juce::String sceneName);
    ~SceneRun();

    /** Sets a parameter by ID to a real value (step, choice index, 0 or 1), as the host would. */
    void set (const char* parameterId, float value);

    /** Sets the signal pushed through the processor from now on. */
    void play (Signal newSignal);

    /** Runs count ticks of frameSeconds each, with a frame's worth of audio before each. */
    void ticks (int count, double frameSeconds = 1.0 / 60.0);

    /** Ticks (at most 1000) until the condition holds after a tick. */
    void ticksUntil (const std::function<bool()>& condition, double frameSeconds = 1.0 / 120.0);

    /** Writes the tube's output as <scene>[-suffix].png. */
    void snapshot (const juce::String& suffix = {});

    /** Also write the 640 x 480 composed picture beside each snapshot (for looking at stages). */
    static inline bool writeComposedPicture = false;

    Tube& tube() { return *tubeComponent; }
    MarvistrelProcessor& processor() { return *processorInstance; }

private:
    void feed (double seconds);

    std::unique_ptr<MarvistrelProcessor> processorInstance;
    std::unique_ptr<Tube> tubeComponent;
    Signal signal;
    double clockMs = 0.0;
    double audioSeconds = 0.0;
    juce::File folder;
    juce::String name;
};

/** One named picture (or series) of the tool. */
struct PictureScene
{
    juce::String name;
    juce::String description;
    std::function<void (SceneRun&)> run;
};

/** Adds scenes to the tool's table; call it from a static initialiser in a scene file. */
bool addPictureScenes (std::vector<PictureScene> scenes);

/** Every registered scene, in the order the files registered them. */
std::vector<PictureScene>& pictureScenes();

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
