/*
 * Draws finishing layers that go under and over the panel's knobs, dials and switches: soft
 * shadows and slot rims beneath, then knurled skirts, glints, handle highlights and the indicator
 * lamp on top. Both entry points scale the drawing by 1.2 and divide the given size back by it, so
 * the hard-coded coordinates line up with the controls' own shapes. For switches, the state
 * chooses which handle position receives the highlight, using the same geometry as the switch
 * body.
 */
#include "ControlFinish.h"

#include <cmath>

namespace controlfinish
{
namespace
{
// The controls draw in a space scaled by 1.2; so does the finish, to land on their shapes.
constexpr float drawingScale = 1.2f;

void blurredDisc (juce::Graphics& g, juce::Point<float> centre, float radius, float spread, float alpha)
{
    // Radial fade from the full alpha at the centre to transparent at radius + spread.
    juce::ColourGradient grad (juce::Colours::black.withAlpha (alpha), centre.x, centre.y, juce::Colours::transparentBlack,
                               centre.x + radius + spread, centre.y, true);
    // The extra stop keeps 80% alpha out to the disc's own edge, so only the spread blurs; for a
    // knob (15, 5) it sits at 0.75.
    grad.addColour (radius / (radius + spread), juce::Colours::black.withAlpha (alpha * 0.8f));
    g.setGradientFill (grad);
    g.fillEllipse (juce::Rectangle<float> (2 * (radius + spread), 2 * (radius + spread)).withCentre (centre));
}

void glint (juce::Graphics& g, juce::Point<float> at, float rx, float ry, float alpha)
{
    // The gradient is circular with radius rx, while the ellipse is rx by ry, so a flat glint is
    // trimmed top and bottom by the ellipse edge rather than fading out.
    g.setGradientFill ({ juce::Colours::white.withAlpha (alpha), at.x, at.y, juce::Colours::white.withAlpha (0.0f), at.x + rx, at.y, true });
    g.fillEllipse (juce::Rectangle<float> (2 * rx, 2 * ry).withCentre (at));
}

/** Fine ridges around a knob's skirt, between two radii, lit from the upper left. */
void knurl (juce::Graphics& g, juce::Point<float> c, float inner, float outer, int ridges)
{
    for (int i = 0; i < ridges; ++i)
    {
        const auto a = juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
        // Angle 0 points straight up and angles increase clockwise on screen.
        const auto dx = std::sin (a), dy = -std::cos (a);
        // Ridges facing the light read lighter, those facing away darker.
        const auto facing = -(dx * -0.6f + dy * -0.8f);
        const auto colour = facing < 0 ? juce::Colours::white.withAlpha (0.10f * -facing + 0.02f)
                                       : juce::Colours::black.withAlpha (0.30f * facing + 0.05f);
        g.setColour (colour);
        g.drawLine (c.x + dx * inner, c.y + dy * inner, c.x + dx * outer, c.y + dy * outer, 0.45f);
    }
}

struct Handle
{
    float x, y;
};

Handle switchHandle (float height, float slotHeight, int position, int positions)
{
    // Matches the switch body's own geometry (slot centred, handle 17 x 16).
    const auto S = positions > 2 ? 46.0f : 40.0f;
    // Works out to 36.5, the slot's left edge as the slot rectangle in under uses it, so the
    // handle's x is 32.5.
    const auto L = 30.0f + 22.0f / 2.0f - 4.5f;
    const auto T = height / 2.0f - S / 2.0f;
    juce::ignoreUnused (slotHeight);
    // The 17-unit handle travels S - 17 across positions - 1 gaps: three positions on 46 give
    // offsets 0.5, 15 and 29.5. The jmax keeps a single position from dividing by zero.
    return { L - 4.0f, T + 0.5f + (float) position * (S - 17.0f) / (float) juce::jmax (positions - 1, 1) };
}
} // namespace

void under (juce::Graphics& g, Kind kind, float width, float height, int, int)
{
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::scale (drawingScale));
    // Sizes are brought back into drawing units: a width of 48 becomes W = 40.
    const auto W = width / drawingScale, H = height / drawingScale;
    const juce::Point<float> c (W / 2, H / 2);

    switch (kind)
    {
        // Shadows fall 1.5 right and 3.5 down, the knob's 15 units across its radius and the
        // dial's 14.
        case Kind::knob: blurredDisc (g, c.translated (1.5f, 3.5f), 15.0f, 5.0f, 0.55f); break;
        case Kind::dial: blurredDisc (g, c.translated (1.5f, 3.5f), 14.0f, 5.0f, 0.55f); break;
        case Kind::lever:
        case Kind::leverWithLamp:
        case Kind::slide:
        {
            const auto S = kind == Kind::slide ? 46.0f : 40.0f;
            // A 12-wide slot outline starting at x 35, 3 units taller than the travel and centred
            // vertically; the faint white rim is nudged down 0.5 so its lower edge reads as lit.
            const juce::Rectangle<float> slot (36.5f - 1.5f, H / 2 - S / 2 - 1.5f, 12.0f, S + 3.0f);
            g.setColour (juce::Colour (0x40ffffff));
            g.drawRoundedRectangle (slot.expanded (0.6f).translated (0.0f, 0.5f), 3.0f, 0.6f);
            break;
        }
    }
}

void over (juce::Graphics& g, Kind kind, float width, float height, int state, int states)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (drawingScale));
    const auto W = width / drawingScale, H = height / drawingScale;
    const juce::Point<float> c (W / 2, H / 2);

    switch (kind)
    {
        case Kind::knob:
            // Sixty ridges between radii 11.2 and 15.3 form the knob's skirt.
            knurl (g, c, 11.2f, 15.3f, 60);
            // The polished cap catches the lamp above the listener's left shoulder.
            glint (g, c.translated (-3.6f, -4.2f), 5.5f, 3.6f, 0.55f);
            glint (g, c.translated (4.5f, 5.5f), 3.0f, 1.6f, 0.18f);
            g.setColour (juce::Colour (0x1affffff));
            // A faint 0.5 rim at radius 15.7 traces the cap's outer edge.
            g.drawEllipse (juce::Rectangle<float> (31.4f, 31.4f).withCentre (c), 0.5f);
            break;

        case Kind::dial:
            knurl (g, c, 12.0f, 15.0f, 56);
            glint (g, c.translated (-5.0f, -6.0f), 6.0f, 3.5f, 0.30f);
            break;

        case Kind::lever:
        case Kind::leverWithLamp:
        case Kind::slide:
        {
            const auto positions = kind == Kind::slide ? 3 : 2;
            // Levers show position 0 when state is 1 and position 1 otherwise; the slide uses the
            // state directly as its position.
            const auto position = kind == Kind::slide ? state : (state == 1 ? 0 : 1);
            const auto handle = switchHandle (H, 0.0f, position, positions);
            // A highlight band across the top of the handle, fading out over 5.2 units.
            g.setGradientFill ({ juce::Colour (0x55ffffff), 0, handle.y + 0.8f, juce::Colour (0x00ffffff), 0, handle.y + 6.0f, false });
            g.fillRoundedRectangle (handle.x + 1.2f, handle.y + 0.8f, 14.6f, 6.0f, 2.0f);
            glint (g, { handle.x + 5.0f, handle.y + 2.0f }, 3.0f, 1.0f, 0.45f);

            if (kind == Kind::leverWithLamp)
            {
                // The lamp sits at x 64.5, centred vertically.
                const juce::Point<float> lamp (64.5f, H / 2);
                const auto lit = state == 1;
                if (lit)
                {
                    // Light spilling onto the panel around the bezel.
                    g.setGradientFill ({ juce::Colour (0x70ff3a2a), lamp.x, lamp.y, juce::Colour (0x00ff3a2a), lamp.x + 15.0f, lamp.y, true });
                    // The spill is 30 across with a 15-unit gradient, so it fades to nothing at
                    // its edge.
                    g.fillEllipse (juce::Rectangle<float> (30.0f, 30.0f).withCentre (lamp));
                }
                // The glass sits in a dark socket inside a polished bezel.
                g.setColour (lit ? juce::Colour (0xff6a140c) : juce::Colour (0xff160807));
                g.drawEllipse (juce::Rectangle<float> (8.8f, 8.8f).withCentre (lamp), 1.8f);
                juce::ColourGradient chrome (juce::Colour (0xffe4e0d8), lamp.x - 5.0f, lamp.y - 5.0f, juce::Colour (0xff24221f), lamp.x + 5.0f,
                                             lamp.y + 5.0f, false);
                chrome.addColour (0.5, juce::Colour (0xff77736c));
                g.setGradientFill (chrome);
                // The chrome ring is lit diagonally from the upper left, with a mid grey at its
                // centre.
                g.drawEllipse (juce::Rectangle<float> (13.2f, 13.2f).withCentre (lamp), 3.2f);
                g.setColour (juce::Colour (0x99000000));
                // A thin dark line at radius 8.3 sits just outside the bezel's outer edge (6.6 +
                // 1.6 = 8.2).
                g.drawEllipse (juce::Rectangle<float> (16.6f, 16.6f).withCentre (lamp), 0.5f);
                if (lit)
                {
                    g.setGradientFill ({ juce::Colour (0xffffe0c8), lamp.x - 0.6f, lamp.y - 0.6f, juce::Colour (0x00ff3a2a), lamp.x + 3.5f, lamp.y, true });
                    // The lit glass glows from a pale core slightly up-left of centre.
                    g.fillEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre (lamp));
                }
                // The glass glint is drawn whether the lamp is lit or not.
                glint (g, lamp.translated (-1.2f, -1.4f), 1.6f, 1.0f, 0.85f);
            }
            juce::ignoreUnused (states);
            break;
        }
    }
}
} // namespace controlfinish
