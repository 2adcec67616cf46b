#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The beam of the X-Y and Lab figures: light deposited straight into the phosphor's bytes while
    the beam moves from sample to sample, with roughly one step per 1.2 px of travel and each step
    dimmed by 1 / sqrt(steps), so fast movements look fainter. */
namespace figurebeam
{
/** Light of one deposit spread over a small cross: centre, the two near and the three side pixels. */
struct Weights
{
    float centre, near, side;

    static Weights forFocus (float focus) noexcept;
};

/** Adds weight x colour / 255 to the blue, green and red bytes of one pixel, saturating at 255,
    and makes it opaque; pixels outside the image receive nothing. */
void depositPixel (const juce::Image::BitmapData& phosphor, int x, int y, float weight, juce::PixelARGB colour) noexcept;

/** Where a sample pair lands: Lab plots left across and right up, X-Y plots side (right - left)
    across and mid (right + left) up, turned by 45 degrees. */
juce::Point<float> figurePoint (float left, float right, bool lab, float gain) noexcept;

/** Largest distance from the centre that a figure's samples reach, in the units of figurePoint. */
float figurePeak (const float* left, const float* right, int count, bool lab) noexcept;

/** Plots every step-th of count sample pairs with the given gain (pixels per unit) and joins them,
    depositing into the phosphor. colourAt gives the colour of the point at sample index v. */
template <typename ColourAt>
void traceFigure (const juce::Image::BitmapData& phosphor, const float* left, const float* right,
                  int count, int step, bool lab, float gain, const Weights& weights, ColourAt&& colourAt);

/** The beam's travel from the previous point to the next, as sub-steps with their dimming. */
struct Travel
{
    int steps;
    float dim;

    static Travel between (juce::Point<float> from, juce::Point<float> to, bool first) noexcept;
};

/** The light one sub-step adds to blue, green and red at the centre, near and side pixels of
    its cross: weight x component / 255, worked out once per plotted point. */
struct CrossLight
{
    std::array<float, 4> centre, near, side;   // blue, green, red, 0

    CrossLight (const Weights& weights, float dim, juce::PixelARGB colour) noexcept;
};

/** Deposits the cross of one sub-step at a picture position: the same bytes as six depositPixel
    calls with the dimmed weights, in the order centre, right, below, left, above, below right. */
void depositCross (const juce::Image::BitmapData& phosphor, juce::Point<float> at, const CrossLight& light) noexcept;

/** The same with the light worked out here. */
void depositCross (const juce::Image::BitmapData& phosphor, juce::Point<float> at, const Weights& weights,
                   float dim, juce::PixelARGB colour) noexcept;

template <typename ColourAt>
void traceFigure (const juce::Image::BitmapData& phosphor, const float* left, const float* right,
                  int count, int step, bool lab, float gain, const Weights& weights, ColourAt&& colourAt)
{
    juce::Point<float> previous;

    for (int v = 0; v < count; v += step)
    {
        const auto point = figurePoint (left[v], right[v], lab, gain);
        const auto travel = Travel::between (previous, point, v == 0);
        const CrossLight light (weights, travel.dim, colourAt (v).getPixelARGB());

        for (int i = 1; i <= travel.steps; ++i)
        {
            const float t = (float) i / (float) travel.steps;
            depositCross (phosphor, previous + (point - previous) * t, light);
        }

        previous = point;
    }
}
} // namespace figurebeam
