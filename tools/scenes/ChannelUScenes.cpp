// Scenes of channel U: the living test picture through its reception cycle, with the inset in
// each display mode, and the switch into channel U.

#include "PictureScene.h"

#include "tube/TubeTestAccess.h"

namespace
{
using TA = TubeTestAccess;

/** Ticks on until channel U has been showing for the given time. */
void until (SceneRun& run, double seconds)
{
    run.ticksUntil ([&] { return TA::pictureMode (run.tube()) && TA::pictureTime (run.tube()) >= seconds; }, 1.0 / 60.0);
}

/** Channel U at moments of its first cycle: interference, the clean spell fading in, clean,
    fading out, and interference again with the next message. */
void channelU (SceneRun& run, float display, SceneRun::Signal signal)
{
    run.set ("display", display);
    run.set ("channel", 6.0f);
    run.play (std::move (signal));
    const std::pair<double, const char*> moments[] = { { 0.6, "interference" }, { 3.6, "clearing" },
                                                       { 4.6, "clean" }, { 5.05, "fading" }, { 8.0, "kettle" } };
    for (const auto& [seconds, label] : moments)
    {
        until (run, seconds);
        run.snapshot (label);
    }
}

/** Only the clean moment, for the inset of a figure display. */
void channelUClean (SceneRun& run, float display, SceneRun::Signal signal)
{
    run.set ("display", display);
    run.set ("channel", 6.0f);
    run.play (std::move (signal));
    until (run, 4.6);
    run.snapshot();
}

/** The dial turned from channel 1 to U: noise, then the test picture tearing in. */
void switchToU (SceneRun& run)
{
    run.play (signals::complexWave (220.0));
    run.ticks (150);
    run.set ("channel", 6.0f);
    const std::pair<double, const char*> moments[] = { { 0.2, "noise" }, { 0.45, "tear" } };
    for (const auto& [seconds, label] : moments)
    {
        run.ticksUntil ([&] { return TA::switchTime (run.tube()) >= seconds; }, 1.0 / 200.0);
        run.snapshot (label);
    }
}

} // namespace

std::vector<PictureScene> channelUScenes()
{
    return {
        { "channel-u", "channel U through interference, a clean spell and the next message (Wave inset)",
          [] (SceneRun& r) { channelU (r, 0.0f, signals::complexWave (220.0)); } },
        { "channel-u-xy", "channel U in its clean spell, X-Y inset",
          [] (SceneRun& r) { channelUClean (r, 1.0f, signals::stereoPair (300.0, 300.0, 1.2)); } },
        { "channel-u-lab", "channel U in its clean spell, Lab inset",
          [] (SceneRun& r) { channelUClean (r, 2.0f, signals::stereoPair (300.0, 450.0, 0.5)); } },
        { "channel-u-switch", "dial turned from channel 1 to U: noise and tearing", switchToU },
    };
}
