// Scenes of the trace displays, channel colours, HOLD, captions, channel switch and power ramp.

#include "PictureScene.h"

#include "tube/TubeTestAccess.h"

namespace
{
using TA = TubeTestAccess;

/** Past the power-on ramp and the first caption: the set as the user sees it most of the time. */
void settle (SceneRun& run)
{
    // 150 frames at the default 1/60 s is 2.5 s of tube clock, with audio fed alongside.
    run.ticks (150);
}

void wave (SceneRun& run, int sweep, SceneRun::Signal signal)
{
    // The sweep choice index is set before the signal and the settling ticks, so the snapshot
    // shows it settled.
    run.set ("sweep", (float) sweep);
    run.play (std::move (signal));
    settle (run);
    run.snapshot();
}

void channelColour (SceneRun& run, int channel)
{
    // Choice index 0 to 5, listed as channels 1 to 6 in the table below; index 5 is the rainbow
    // entry of channelLooks.
    run.set ("channel", (float) channel);
    run.play (signals::complexWave (220.0));
    settle (run);
    run.snapshot();
}

/** The dial turned from channel 1 to 3, shot at the given moments of the switch. */
void channelSwitch (SceneRun& run)
{
    run.play (signals::complexWave (220.0));
    settle (run);
    // Index 2 turns the dial from channel 1 to channel 3.
    run.set ("channel", 2.0f);
    // A single 1 ms tick follows the parameter change before longSwitch is set through test
    // access.
    run.ticks (1, 1.0 / 1000.0);
    TA::longSwitch (run.tube()) = true;

    // Moments are seconds of the switch as read by switchTime, in rising order, so each wait
    // resumes where the previous one stopped.
    const std::pair<double, const char*> moments[] = { { 0.03, "roll-in" }, { 0.2, "noise" },
                                                       { 0.45, "tear" }, { 0.785, "roll-down" } };
    for (const auto& [seconds, label] : moments)
    {
        // Ticks of 5 ms, so each shot lands at most one tick past its moment, unless the 1000-tick
        // limit (5 s) runs out first.
        run.ticksUntil ([&] { return TA::switchTime (run.tube()) >= seconds; }, 1.0 / 200.0);
        run.snapshot (label);
    }
}

void powerOn (SceneRun& run)
{
    run.play (signals::sine (440.0));
    // There is no settle here: the ramp is shot from construction. Levels rise, so each wait
    // continues from the last one.
    for (const float level : { 0.05f, 0.2f, 0.4f, 0.7f })
    {
        run.ticksUntil ([&] { return TA::powerLevel (run.tube()) >= level; });
        // The suffix is the level with two decimals, giving names such as "power-on-0.05".
        run.snapshot (juce::String (level, 2));
    }
}

void powerOff (SceneRun& run)
{
    run.play (signals::sine (440.0));
    settle (run);
    run.set ("power", 0.0f);
    // Levels fall, so the waits test with <= and use 1/240 s ticks to stop close to each one.
    for (const float level : { 0.8f, 0.62f, 0.45f, 0.3f, 0.15f })
    {
        run.ticksUntil ([&] { return TA::powerLevel (run.tube()) <= level; }, 1.0 / 240.0);
        run.snapshot (juce::String (level, 2));
    }
    // Half a second more at 1/60 s before the final "off" shot.
    run.ticks (30);
    run.snapshot ("off");
}

} // namespace

std::vector<PictureScene> tubeCoreScenes()
{
    // Each entry holds a name, a description and the function run on a fresh SceneRun.
    return {
        { "wave-sine", "440 Hz sine, 2 ms/div", [] (SceneRun& r) { wave (r, 3, signals::sine (440.0)); } },
        { "wave-sine-fast", "3 kHz sine, 0.2 ms/div", [] (SceneRun& r) { wave (r, 0, signals::sine (3000.0)); } },
        { "wave-sine-slow", "60 Hz sine, 10 ms/div", [] (SceneRun& r) { wave (r, 5, signals::sine (60.0)); } },
        { "wave-complex", "220 Hz wave with harmonics, 2 ms/div", [] (SceneRun& r) { wave (r, 3, signals::complexWave (220.0)); } },
        { "wave-complex-1ms", "220 Hz wave with harmonics, 1 ms/div", [] (SceneRun& r) { wave (r, 2, signals::complexWave (220.0)); } },
        { "wave-roll", "80 Hz swelling sine, 50 ms/div roll mode", [] (SceneRun& r) { wave (r, 7, signals::swelling (80.0, 0.7)); } },
        { "xy-stereo", "X-Y of a stereo pair out of phase",
          [] (SceneRun& r) { r.set ("display", 1.0f); r.play (signals::stereoPair (300.0, 300.0, 1.2)); settle (r); r.snapshot(); } },
        { "lab-stereo", "Lab of a 2:3 stereo pair",
          [] (SceneRun& r) { r.set ("display", 2.0f); r.play (signals::stereoPair (300.0, 450.0, 0.5)); settle (r); r.snapshot(); } },
        { "hold", "sine held, then the signal changes under HOLD",
          [] (SceneRun& r)
          {
              r.play (signals::sine (440.0));
              settle (r);
              r.set ("hold", 1.0f);
              // One tick with HOLD on while the sine still plays, before the signal changes under
              // it.
              r.ticks (1);
              r.play (signals::complexWave (130.0));
              r.ticks (35); // "HOLD" blinks: shown 0.7 s of every second of the clock
              r.snapshot();
          } },
        { "channel-1", "trace colour of channel 1", [] (SceneRun& r) { channelColour (r, 0); } },
        { "channel-2", "trace colour of channel 2", [] (SceneRun& r) { channelColour (r, 1); } },
        { "channel-3", "trace colour of channel 3", [] (SceneRun& r) { channelColour (r, 2); } },
        { "channel-4", "trace colour of channel 4", [] (SceneRun& r) { channelColour (r, 3); } },
        { "channel-5", "trace colour of channel 5", [] (SceneRun& r) { channelColour (r, 4); } },
        { "channel-6-rainbow", "rainbow trace of channel 6", [] (SceneRun& r) { channelColour (r, 5); } },
        { "caption-readout", "channel caption and a knob readout",
          [] (SceneRun& r)
          {
              r.play (signals::complexWave (220.0));
              // 80 frames, about 1.33 s, rather than the full settle. After the readout is shown,
              // three frames pass before the shot.
              r.ticks (80);
              r.tube().showReadout ("Sweep 2 ms/div");
              r.ticks (3);
              r.snapshot();
          } },
        { "switch", "channel switch: roll-in, noise, tearing, roll-down", channelSwitch },
        { "power-on", "power-on ramp at rising levels", powerOn },
        { "power-off", "power-off collapse to a line and a dot", powerOff },
    };
}
