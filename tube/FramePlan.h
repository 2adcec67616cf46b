#pragma once

/** What a frame lays over its content for the running channel switch and the power ramp: pure
    functions of the switch time and the power level, so the frame composition stays a sequence
    of stages and the timing windows can be checked on their own. */
namespace FramePlan
{
/** Effects of a channel switch s seconds after it began (s = 0: no switch). */
struct SwitchEffects
{
    bool noise = false;     // snow and streaks replace the content
    int rollOffset = -1;    // rows to roll the picture down; -1 for no roll
    int rollBar = 0;        // height of the black sync bar of the roll
    bool rollEdgeLine = false;
    float tear = -1.0f;     // tearing amount 0..1; negative for none
};

SwitchEffects switchEffectsAt (double s, bool longSwitch);

/** Shrinking of the picture about its centre while the set warms up or cools down. */
struct Collapse
{
    bool active = false;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float glow = 0.0f;
};

Collapse collapseAt (float powerLevel, int powerDirection);

/** Overall brightness of the display pass before flicker. */
float brightnessAt (float powerLevel, int powerDirection);
} // namespace FramePlan
