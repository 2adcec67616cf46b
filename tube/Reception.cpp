#include "tube/Reception.h"

#include <juce_core/juce_core.h>

namespace reception
{
double cleanSpellFade (double seconds)
{
    if (seconds < 1.0)
        return 0.0; // channel U always comes up through interference

    // Each 9 s cycle has one clean spell, placed by a generator seeded with the cycle's number.
    const auto cycle = (int) std::floor (seconds / 9.0);
    juce::Random spell ((juce::int64) cycle * 7919 + 58);
    const double begins = 3.5 + 3.0 * spell.nextDouble();
    const double elapsed = seconds - 9.0 * cycle - begins;
    if (elapsed <= 0.0)
        return 0.0;

    const double length = 1.2 + 1.2 * spell.nextDouble();
    if (elapsed >= length)
        return 0.0;

    return juce::jmin (juce::jmin (length - elapsed, elapsed) / 0.35, 1.0);
}

int ghostWeight (float g)
{
    return (int) (g * 0.32f * 256.0f);
}

void blendGhost (std::uint32_t* destination, const std::uint32_t* source, int count, int weight)
{
    // Blue and red share one multiply: each lane holds at most 255 * 256, so neither spills into
    // the other.
    const auto add = (std::uint32_t) weight;
    const auto keep = 256 - add;
    for (int x = 0; x < count; ++x)
    {
        const auto a = destination[x], b = source[x];
        const auto blueRed = (((a & 0x00ff00ffu) * keep + (b & 0x00ff00ffu) * add) >> 8) & 0x00ff00ffu;
        const auto green = (((a >> 8) & 0xffu) * keep + ((b >> 8) & 0xffu) * add) >> 8;
        destination[x] = (a & 0xff000000u) | blueRed | (green << 8);
    }
}

int alphaByte (float alpha)
{
    if (alpha <= 0.0f)
        return 0;
    if (alpha >= 1.0f)
        return 255;
    return juce::roundToInt (alpha * 255.0f);
}

int rollOffset (double rollTime)
{
    return (int) (juce::jmax (rollTime, 0.0) / rollDuration * 480.0 * 0.6);
}
} // namespace reception
