/*
 * Makes procedural textures and grain from a deterministic value noise: hash turns a lattice point
 * and seed into bits, lattice maps them to 0..1, valueNoise blends four lattice points smoothly,
 * and fractalNoise sums octaves. walnut, bakelite and brushedMetal each evaluate such noise per
 * pixel through shaded, which writes every pixel of a new opaque image. addGrain perturbs an
 * existing image in place and leaves partly transparent pixels alone.
 */
#include "Materials.h"

#include <cmath>

namespace materials
{
namespace
{
juce::uint32 hash (int x, int y, juce::uint32 seed)
{
    auto h = (juce::uint32) x * 0x8da6b343u ^ (juce::uint32) y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Uses the low 16 bits of the hash, scaled so 0 maps to 0 and 0xffff to 1.
float lattice (int x, int y, juce::uint32 seed) { return (float) (hash (x, y, seed) & 0xffffu) / 65535.0f; }

// Smoothstep 3t^2 - 2t^3: it has zero slope at 0 and 1, so neighbouring cells join without
// creases; t = 0.25 gives 0.15625.
float smooth (float t) { return t * t * (3.0f - 2.0f * t); }

float valueNoise (float x, float y, juce::uint32 seed)
{
    // floor, not truncation, keeps cells correct for negative coordinates.
    const auto xi = (int) std::floor (x), yi = (int) std::floor (y);
    const auto tx = smooth (x - (float) xi), ty = smooth (y - (float) yi);
    const auto a = lattice (xi, yi, seed), b = lattice (xi + 1, yi, seed);
    const auto c = lattice (xi, yi + 1, seed), d = lattice (xi + 1, yi + 1, seed);
    // Bilinear blend of the four corners with smoothed weights, so the result stays within 0..1.
    return juce::jmap (ty, juce::jmap (tx, a, b), juce::jmap (tx, c, d));
}

template <typename Shade>
juce::Image shaded (int width, int height, Shade shade)
{
    // Not cleared, since the loop writes every pixel.
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            data.setPixelColour (x, y, shade (x, y));
    return image;
}

juce::uint8 channel (float v) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (v)); }
} // namespace

float fractalNoise (float x, float y, int octaves, juce::uint32 seed)
{
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        // Each octave gets its own seed, offset by i * 977, so octaves do not repeat one another;
        // the frequency rises by 2.03 and the weight halves.
        sum += amplitude * valueNoise (x, y, seed + (juce::uint32) i * 977u);
        total += amplitude;
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    // Dividing by the summed weights brings the result back to 0..1; with 4 octaves the weights
    // total 0.9375.
    return sum / total;
}

juce::Image walnut (int width, int height)
{
    // Growth rings seen edge-on: broad bands along x whose spacing wanders, a long flowing figure,
    // and fine dark pores drawn out along the grain.
    const juce::Colour dark (0xff23150c), mid (0xff3f2716), light (0xff644027);
    return shaded (width, height, [&] (int x, int y)
    {
        const auto fx = (float) x, fy = (float) y;
        const auto warp = fractalNoise (fx * 0.0011f, fy * 0.004f, 4, 11u) * 180.0f;
        const auto rings = 0.5f + 0.5f * std::sin ((fy + warp + 25.0f * std::sin (fx * 0.0017f)) * 0.075f);
        const auto figure = fractalNoise (fx * 0.0025f, fy * 0.018f, 4, 23u);
        const auto pores = fractalNoise (fx * 0.035f, fy * 0.9f, 2, 37u);
        const auto fibres = fractalNoise (fx * 0.012f, fy * 0.75f, 2, 41u) - 0.5f;
        auto t = 0.35f * std::pow (rings, 1.6f) + 0.65f * figure;
        // The tone is stretched about 0.2, then darkened by pores and shifted by fibres; a base t
        // of 0.5 becomes 0.45, which falls in the dark-to-mid half at 0.9 of the way.
        t = juce::jlimit (0.0f, 1.0f, (t - 0.2f) * 1.5f - 0.25f * std::pow (pores, 4.0f) + 0.22f * fibres);
        return t < 0.5f ? dark.interpolatedWith (mid, t * 2.0f) : mid.interpolatedWith (light, (t - 0.5f) * 2.0f);
    });
}

juce::Image bakelite (int width, int height, juce::Colour base)
{
    return shaded (width, height, [&] (int x, int y)
    {
        const auto m = fractalNoise ((float) x * 0.01f, (float) y * 0.01f, 4, 51u) - 0.5f;
        const auto fine = fractalNoise ((float) x * 0.4f, (float) y * 0.4f, 1, 53u) - 0.5f;
        // k stays within 1 +/- 0.075, keeping the mottle faint.
        const auto k = 1.0f + 0.10f * m + 0.05f * fine;
        return juce::Colour (channel (base.getRed() * k), channel (base.getGreen() * k), channel (base.getBlue() * k));
    });
}

juce::Image brushedMetal (int width, int height, juce::Colour base, float streakStrength)
{
    return shaded (width, height, [&] (int x, int y)
    {
        // Streaks: noise stretched a long way across and squeezed hard vertically.
        const auto streak = fractalNoise ((float) x * 0.004f, (float) y * 0.9f, 3, 71u) - 0.5f;
        const auto fine = fractalNoise ((float) x * 0.05f, (float) y * 2.3f, 2, 73u) - 0.5f;
        // k ranges over 1 +/- 0.8 * streakStrength; with 0.45 that is 0.64 to 1.36 times the base
        // colour.
        const auto k = 1.0f + streakStrength * (streak + 0.6f * fine);
        return juce::Colour (channel (base.getRed() * k), channel (base.getGreen() * k), channel (base.getBlue() * k));
    });
}

void addGrain (juce::Image& image, int amount, juce::uint32 seed)
{
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            const auto c = data.getPixelColour (x, y);
            // Pixels that are not fully opaque are skipped, so translucent pixels keep their
            // colour.
            if (c.getAlpha() < 255)
                continue;
            // n takes one of 2 * amount + 1 values; amount 2 gives -2..2, the same for each
            // channel of a pixel.
            const auto n = (int) (hash (x, y, seed) % (juce::uint32) (2 * amount + 1)) - amount;
            data.setPixelColour (x, y, juce::Colour (channel ((float) (c.getRed() + n)), channel ((float) (c.getGreen() + n)),
                                                     channel ((float) (c.getBlue() + n))));
        }
}
} // namespace materials
