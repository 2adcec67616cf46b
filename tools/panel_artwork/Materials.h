#pragma once

#include <juce_graphics/juce_graphics.h>

/** Procedural surface textures for the panel artwork: each returns a picture of the given pixel
    size that a path is then filled with. Deterministic: the same size gives the same picture. */
namespace materials
{
/** Smooth value noise in 0..1 with a few octaves; x and y in noise cells. */
float fractalNoise (float x, float y, int octaves, juce::uint32 seed);

/** Dark walnut veneer, its grain running across. */
juce::Image walnut (int width, int height);

/** Black phenolic moulding: almost flat with a faint mottle. */
juce::Image bakelite (int width, int height, juce::Colour base);

/** Dark anodised aluminium brushed across. */
juce::Image brushedMetal (int width, int height, juce::Colour base, float streakStrength);

/** Adds fine film grain (plus and minus `amount` per channel) to every opaque pixel. */
void addGrain (juce::Image& image, int amount, juce::uint32 seed);
} // namespace materials
