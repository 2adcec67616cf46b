#include "tube/FramePlan.h"

#include "tube/PictureSize.h"

#include <algorithm>
#include <cmath>

namespace FramePlan
{
namespace
{
constexpr double rollInEnd = 0.05;
constexpr double noiseEnd = 0.34;
constexpr double tearEnd = 0.62;
constexpr double rollDownSeconds = 0.33;
} // namespace

SwitchEffects switchEffectsAt (double s, bool longSwitch)
{
    SwitchEffects effects;

    if (s <= 0.0)
        return effects;

    effects.noise = s > rollInEnd && s < noiseEnd;

    if (s < rollInEnd)
    {
        effects.rollOffset = (int) (s / rollInEnd * pictureHeight * 0.25);
        effects.rollBar = 12;
    }
    else if (s >= noiseEnd && s < tearEnd)
    {
        const double fall = 1.0 - (s - noiseEnd) / (tearEnd - noiseEnd);
        effects.tear = (float) (fall * fall);
    }
    else if (longSwitch && s >= tearEnd)
    {
        // One roll down, fast at first and slowing, back in place when the switch ends.
        const double c = std::min ((s - tearEnd) / rollDownSeconds, 1.0);
        const int offset = ((int) ((1.0 - std::pow (1.0 - c, 3.0)) * pictureHeight)) % pictureHeight;

        if (offset > 0)
        {
            effects.rollOffset = offset;
            effects.rollBar = 16;
            effects.rollEdgeLine = true;
        }
    }

    return effects;
}

Collapse collapseAt (float level, int direction)
{
    if (direction < 0 && level >= 0.6f)
    {
        // Folding to a horizontal line while the glow grows.
        const float open = (level - 0.6f) / 0.4f;
        return { true, 1.0f, std::max (open, 0.003f), (1.0f - open) * 0.9f + 0.1f };
    }

    if (direction < 0)
    {
        // The line shrinks to a dot, whose glow fades out below level 0.25.
        return { true, std::min (std::max ((level - 0.25f) / 0.35f, 0.002f), 1.0f), 0.003f, std::min (4.0f * level, 1.0f) };
    }

    if (direction > 0)
        return { true, 1.0f, std::clamp ((level - 0.08f) / 0.35f, 0.003f, 1.0f), std::max (1.0f - 3.0f * level, 0.0f) * 0.8f };

    return {};
}

float brightnessAt (float level, int direction)
{
    return direction > 0 ? std::min (1.3f * level, 1.0f) : 1.0f;
}
} // namespace FramePlan
