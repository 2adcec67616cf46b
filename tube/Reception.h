#pragma once

#include <cstdint>

/** The weak station of channel U: when it clears and how hard the faults bite. */
namespace reception
{
/** 1 in the middle of a clean spell, 0 outside one, ramping over 0.35 s at its ends; a fixed
    function of the seconds since channel U came up (every tube, every run), 0 in the first second. */
double cleanSpellFade (double seconds);

/** Weight (of 256) of the ghost at interference strength g. */
int ghostWeight (float g);

/** Blends count source pixels into the destination pixels (32-bit ARGB words): each colour byte
    becomes (destination * (256 - weight) + source * weight) >> 8; alpha stays as it was. */
void blendGhost (std::uint32_t* destination, const std::uint32_t* source, int count, int weight);

/** A colour alpha as the byte the graphics context receives: 0 and 255 outside 0..1, else rounded. */
int alphaByte (float alpha);

/** Rows the picture is pushed down by a roll with the given time still to run. */
int rollOffset (double rollTime);

constexpr double rollDuration = 0.4;
constexpr float rollChance = 0.008f;
} // namespace reception
