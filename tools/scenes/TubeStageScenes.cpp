// Scenes of the trace stages beyond the basic ones: the trigger on harder signals, figures of
// mono, noise and rainbow, the readout font and the quiet cases.

#include "PictureScene.h"

#include "tube/TubeTestAccess.h"

namespace
{
using TA = TubeTestAccess;

// The same 2.5 s settle used by the core scenes: 150 frames at 1/60 s.
void settle (SceneRun& run)
{
    run.ticks (150);
}

// Display 0, 1 and 2 are set for the Wave, X-Y and Lab entries of the table below; both parameters
// are set before the signal plays and settles.
void show (SceneRun& run, float display, int sweep, SceneRun::Signal signal)
{
    run.set ("display", display);
    run.set ("sweep", (float) sweep);
    run.play (std::move (signal));
    settle (run);
    run.snapshot();
}

/** Two sines in each channel, so the sum has several rising crossings per period. */
SceneRun::Signal twoCrossings (double hertz)
{
    return [hertz] (double t)
    {
        const auto p = juce::MathConstants<double>::twoPi * hertz * t;
        // The third harmonic outweighs the fundamental (0.35 against 0.25), which gives the extra
        // rising crossings. Peaks stay under 0.6.
        const auto v = (float) (0.25 * std::sin (p) + 0.35 * std::sin (3.0 * p + 0.5));
        return std::pair { v, v };
    };
}

/** Noise with a steady seed: the heaviest picture for the beam. */
SceneRun::Signal noise (float amplitude)
{
    // Shared, because std::function copies the closure, and every copy must draw from one
    // generator so the sequence continues. Seed 7 repeats the same noise on every run.
    auto random = std::make_shared<juce::Random> (7);
    return [random, amplitude] (double)
    {
        // Time is ignored: each value depends only on how many have been drawn, within
        // [-amplitude, amplitude). Brace initialisation draws left before right.
        return std::pair { amplitude * (random->nextFloat() * 2.0f - 1.0f), amplitude * (random->nextFloat() * 2.0f - 1.0f) };
    };
}

SceneRun::Signal silence()
{
    return [] (double) { return std::pair { 0.0f, 0.0f }; };
}

} // namespace

std::vector<PictureScene> tubeStageScenes()
{
    return {
        { "wave-crossings-0.2ms", "200 Hz with three rising crossings a period, 0.2 ms/div",
          [] (SceneRun& r) { show (r, 0.0f, 0, twoCrossings (200.0)); } },
        { "wave-crossings-2ms", "the same wave held still by the trigger, 2 ms/div",
          [] (SceneRun& r) { show (r, 0.0f, 3, twoCrossings (200.0)); } },
        { "wave-crossings-10ms", "the same wave, 10 ms/div", [] (SceneRun& r) { show (r, 0.0f, 5, twoCrossings (200.0)); } },
        { "wave-roll-100ms", "swelling sine at 100 ms/div roll mode", [] (SceneRun& r) { show (r, 0.0f, 8, signals::swelling (40.0, 0.4)); } },
        { "wave-noise", "noise at 10 ms/div: a filled band", [] (SceneRun& r) { show (r, 0.0f, 5, noise (0.5f)); } },
        { "wave-silence", "silence: the zero line", [] (SceneRun& r) { show (r, 0.0f, 3, silence()); } },
        { "xy-mono", "X-Y of a mono sine: a vertical line", [] (SceneRun& r) { show (r, 1.0f, 3, signals::sine (330.0)); } },
        { "xy-noise", "X-Y of stereo noise", [] (SceneRun& r) { show (r, 1.0f, 8, noise (0.5f)); } },
        { "xy-silence", "X-Y of silence: a dot", [] (SceneRun& r) { show (r, 1.0f, 3, silence()); } },
        { "lab-rainbow", "Lab of a 3:4 pair on channel 6",
          [] (SceneRun& r) { r.set ("channel", 5.0f); show (r, 2.0f, 3, signals::stereoPair (300.0, 400.0, 0.3, 0.4f)); } },
        { "lab-hold", "Lab held while the signal changes",
          [] (SceneRun& r)
          {
              r.set ("channel", 3.0f);
              show (r, 2.0f, 4, signals::stereoPair (200.0, 300.0, 0.7));
              // HOLD goes on after the figure has settled; the noise then plays for 40 frames,
              // about 0.67 s, before the held shot.
              r.set ("hold", 1.0f);
              r.play (noise (0.6f));
              r.ticks (40);
              r.snapshot ("held");
          } },
        { "readout-font", "a readout with every kind of character",
          [] (SceneRun& r)
          {
              r.set ("channel", 1.0f);
              r.play (signals::sine (220.0, 0.3f));
              // 80 frames, about 1.33 s, before the first readout; each readout then gets three
              // frames before its shot.
              r.ticks (80);
              r.tube().showReadout ("Focus 7 - 0.2 ms/div: ok? 'yes'! +1,5");
              r.ticks (3);
              r.snapshot();
              r.tube().showReadout ("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
              r.ticks (3);
              r.snapshot ("letters");
              r.tube().showReadout ("0123456789 .,'-+/:!?");
              r.ticks (3);
              r.snapshot ("digits");
          } },
    };
}
