/*
 * Paints a wooden easel holding a chalkboard: two legs and a peg, a grained frame around a shaded
 * slate, rubbed-out old chalk, a noughts-and-crosses game and chalk dust, then a ledge with a
 * chalk stick and a duster. drawBoard paints back to front, so each later piece covers what came
 * before. boardOutline returns a path over the frame rectangle plus the ledge strip. Every random
 * detail comes from a Random with a fixed seed, so repeated drawing gives the same pixels.
 * drawSlateChalk shares one generator across all its steps, so adding, removing or reordering a
 * draw there shifts every stroke after it.
 */
#include "SceneArt.h"

namespace sceneart
{
using namespace juce;

namespace
{
// The slate sits 9 units inside the frame on every side: 212 + 9 = 221, and 146 − 2 × 9 = 128.
const Rectangle<float> frameArea { 212.0f, 92.0f, 146.0f, 146.0f };
const Rectangle<float> slateArea { 221.0f, 101.0f, 128.0f, 128.0f };

// Fills the shape with a gradient running from light at the top-left of its bounds to dark at the
// bottom-right. It then scatters 40 grain streaks, 0.6 units wide, along the longer side of the
// bounds, each at a random offset with alpha between 0.12 and 0.24. The seed fixes the grain, and
// each wooden piece passes its own seed so neighbouring pieces show different grain.
void fillWood (Graphics& g, const Path& shape, Colour light, Colour dark, int seed)
{
    const auto b = shape.getBounds();
    g.setGradientFill (ColourGradient (light, b.getX(), b.getY(), dark, b.getRight(), b.getBottom(), false));
    g.fillPath (shape);

    // The streaks span the whole bounding box, so the clip keeps them inside rounded outlines; the
    // saved state restores the clip when the function returns.
    Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    Random random (seed);
    // A wider-than-tall piece such as the ledge gets horizontal streaks, and a tall one such as a
    // leg gets vertical ones.
    const bool across = b.getWidth() > b.getHeight();
    for (int i = 0; i < 40; ++i)
    {
        g.setColour (dark.darker (0.5f).withAlpha (0.12f + 0.12f * random.nextFloat()));
        if (across)
            g.fillRect (b.getX(), b.getY() + random.nextFloat() * b.getHeight(), b.getWidth(), 0.6f);
        else
            g.fillRect (b.getX() + random.nextFloat() * b.getWidth(), b.getY(), 0.6f, b.getHeight());
    }
}

// Returns a quadratic stroke whose control point is the midpoint pushed by a random bow, with each
// end jittered by up to one unit. It takes five values from the generator, so every call advances
// the caller's sequence.
Path line (float x1, float y1, float x2, float y2, Random& random)
{
    // Hand-drawn: the line bows a little and overshoots its ends unevenly.
    Path p;
    // bow lies in [−1.5, 1.5). The x shift is skipped for horizontal lines and the y shift for
    // vertical ones, so a grid line only sags across its own direction: a vertical line (x1 == x2)
    // moves mx and leaves my at the true midpoint.
    const auto bow = (random.nextFloat() - 0.5f) * 3.0f;
    const auto mx = (x1 + x2) * 0.5f + (y2 - y1 != 0.0f ? bow : 0.0f);
    const auto my = (y1 + y2) * 0.5f + (x2 - x1 != 0.0f ? bow : 0.0f);
    p.startNewSubPath (x1 + random.nextFloat() * 2.0f - 1.0f, y1 + random.nextFloat() * 2.0f - 1.0f);
    p.quadraticTo (mx, my, x2 + random.nextFloat() * 2.0f - 1.0f, y2 + random.nextFloat() * 2.0f - 1.0f);
    return p;
}

// Two strokes of about 22 units through the centre, with slightly unequal ends.
void drawCross (Graphics& g, Point<float> c, Random& random)
{
    drawChalk (g, line (c.x - 11.0f, c.y - 11.0f, c.x + 11.0f, c.y + 11.0f, random), random);
    drawChalk (g, line (c.x + 11.0f, c.y - 12.0f, c.x - 10.0f, c.y + 11.0f, random), random);
}

// Builds the O from 37 points on an ellipse 23 wide and 25 tall, with the radius scaled by a slow
// ±4 % wobble, and hands the polyline to drawChalk.
void drawNought (Graphics& g, Point<float> c, Random& random)
{
    // Started at the top and closed with a small overlap, as a hand draws it.
    Path o;
    const float rx = 11.5f, ry = 12.5f;
    for (int i = 0; i <= 36; ++i)
    {
        // Angle −π/2 is the top of the ellipse in screen coordinates. The sweep runs to 1.06 of a
        // turn, so the last point lies about 22 degrees past the start.
        const auto a = -MathConstants<float>::halfPi + (float) i / 36.0f * MathConstants<float>::twoPi * 1.06f;
        const auto wobble = 1.0f + 0.04f * std::sin ((float) i * 0.9f);
        const Point<float> p (c.x + rx * wobble * std::cos (a), c.y + ry * wobble * std::sin (a));
        if (i == 0)
            o.startNewSubPath (p);
        else
            o.lineTo (p);
    }
    drawChalk (g, o, random);
}
void drawBoardLedge (Graphics& g)
{
    Path ledge;
    ledge.addRoundedRectangle (214.0f, 230.0f, 146.0f, 8.0f, 2.0f);
    fillWood (g, ledge, Colour (0xffd29a60), Colour (0xff7c4b28), 10);
    g.setColour (Colour (0xff3a2212));
    g.strokePath (ledge, PathStrokeType (0.9f));

    // A stick of chalk and a felt duster on the ledge.
    Path stick;
    stick.addRoundedRectangle (238.0f, 226.5f, 15.0f, 4.0f, 1.5f);
    g.setColour (Colour (0xfffafaf2));
    g.fillPath (stick);
    g.setColour (Colour (0xffb9b8ae));
    g.strokePath (stick, PathStrokeType (0.6f));

    Path felt;
    felt.addRoundedRectangle (296.0f, 224.0f, 30.0f, 6.0f, 1.5f);
    g.setColour (Colour (0xff8f8f96));
    g.fillPath (felt);
    Path handle;
    handle.addRoundedRectangle (297.0f, 218.0f, 28.0f, 7.0f, 3.0f);
    fillWood (g, handle, Colour (0xffdcae78), Colour (0xff8a5630), 11);
    g.setColour (Colour (0xff3a2212));
    g.strokePath (handle, PathStrokeType (0.8f));
    g.strokePath (felt, PathStrokeType (0.6f));
}
// Everything on the slate is clipped to the slate rectangle, rounded to whole pixels, so clouds,
// wipes and dust near the edge stay off the frame.
void drawSlateChalk (Graphics& g)
{
    Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (slateArea.toNearestInt());

    // Old chalk, rubbed out: soft pale clouds and wiping arcs.
    Random random (1977);
    // Sixteen faint clouds, each fading from 8 % white at its centre to nothing at radius r (8 to
    // 30 units), filled in an ellipse flattened to 0.6 of its width.
    for (int i = 0; i < 16; ++i)
    {
        const auto x = slateArea.getX() + random.nextFloat() * slateArea.getWidth();
        const auto y = slateArea.getY() + random.nextFloat() * slateArea.getHeight();
        const auto r = 8.0f + random.nextFloat() * 22.0f;
        ColourGradient cloud (Colours::white.withAlpha (0.08f), x, y, Colours::white.withAlpha (0.0f), x + r, y, true);
        g.setGradientFill (cloud);
        g.fillEllipse (x - r, y - r * 0.6f, r * 2.0f, r * 1.2f);
    }
    for (int i = 0; i < 5; ++i)
    {
        Path wipe;
        const auto cx = slateArea.getX() + 20.0f + random.nextFloat() * 90.0f;
        const auto cy = slateArea.getY() + 20.0f + random.nextFloat() * 90.0f;
        wipe.addCentredArc (cx, cy, 24.0f, 14.0f, random.nextFloat(), -1.2f, 1.4f, true);
        g.setColour (Colours::white.withAlpha (0.05f));
        g.strokePath (wipe, PathStrokeType (7.0f, PathStrokeType::curved, PathStrokeType::rounded));
    }

    // The game: X to move, with a diagonal nearly made.
    const float left = 231.0f, top = 111.0f, cell = 36.0f;
    // The grid spans 3 × 36 = 108 units, from 231 to 339 across and 111 to 219 down, inside the
    // slate's 221–349 and 101–229. Each inner line runs 2 units past its near edge and 1 past the
    // far one.
    for (int i = 1; i <= 2; ++i)
    {
        drawChalk (g, line (left + cell * (float) i, top - 2.0f, left + cell * (float) i, top + 3.0f * cell + 1.0f, random), random, 2.4f);
        drawChalk (g, line (left - 2.0f, top + cell * (float) i, left + 3.0f * cell + 1.0f, top + cell * (float) i, random), random, 2.4f);
    }
    // Cell centre by column and row: centre (1, 1) is (231 + 54, 111 + 54) = (285, 165).
    auto centre = [&] (int col, int row) { return Point<float> (left + cell * ((float) col + 0.5f), top + cell * ((float) row + 0.5f)); };
    drawNought (g, centre (0, 0), random);
    drawCross (g, centre (1, 1), random);
    drawCross (g, centre (2, 0), random);
    drawNought (g, centre (2, 2), random);
    drawNought (g, centre (1, 0), random);

    // Chalk dust collects along the bottom.
    for (int i = 0; i < 90; ++i)
    {
        const auto x = slateArea.getX() + random.nextFloat() * slateArea.getWidth();
        // The product of two uniform values is far more often small than large, so the dust
        // gathers at the bottom edge and thins out over the 10 units above it.
        const auto y = slateArea.getBottom() - random.nextFloat() * random.nextFloat() * 10.0f;
        g.setColour (Colours::white.withAlpha (0.15f + 0.2f * random.nextFloat()));
        g.fillEllipse (x, y - 0.5f, 1.0f, 1.0f);
    }
}
} // namespace

// Unlike the drawn frame, this outline has square corners.
Path boardOutline()
{
    Path p;
    p.addRectangle (frameArea);
    p.addRectangle (214.0f, 230.0f, 146.0f, 8.0f);
    return p;
}

// Legs and peg come first so the frame covers them, then frame and slate, the slate's chalk, and
// the ledge last so it lies over the frame's lower border.
void drawBoard (Graphics& g)
{
    // Easel legs, the board leaning on them.
    for (auto leg : { Line<float> (236.0f, 80.0f, 226.0f, 340.0f), Line<float> (334.0f, 80.0f, 344.0f, 340.0f) })
    {
        Path p;
        // Each leg is an 8-unit band along its line. The lines splay outward from x 236 and 334 at
        // the top to 226 and 344 at the bottom.
        p.addLineSegment (leg, 8.0f);
        fillWood (g, p, Colour (0xffb27a47), Colour (0xff6a4126), 7);
        g.setColour (Colour (0xff3e2414));
        g.strokePath (p, PathStrokeType (0.8f));
    }
    Path peg;
    peg.addRoundedRectangle (228.0f, 76.0f, 114.0f, 8.0f, 3.0f);
    fillWood (g, peg, Colour (0xffc58d55), Colour (0xff7a4c2a), 8);
    g.setColour (Colour (0xff3e2414));
    g.strokePath (peg, PathStrokeType (0.8f));

    // Frame and slate.
    Path frame;
    frame.addRoundedRectangle (frameArea, 4.0f);
    fillWood (g, frame, Colour (0xffc48a52), Colour (0xff6e4224), 9);
    g.setColour (Colour (0xff3a2212));
    g.strokePath (frame, PathStrokeType (1.1f));

    // The 2-unit bands along the top and left, and the 1-unit translucent bands just outside the
    // bottom and right edges, shade the slate as if set back into the frame.
    g.setGradientFill (ColourGradient (Colour (0xff3f7a52), slateArea.getX(), slateArea.getY(), Colour (0xff1d3f2a), slateArea.getRight(), slateArea.getBottom(), false));
    g.fillRect (slateArea);
    g.setColour (Colour (0xff12261a));
    g.fillRect (slateArea.getX(), slateArea.getY(), slateArea.getWidth(), 2.0f);
    g.fillRect (slateArea.getX(), slateArea.getY(), 2.0f, slateArea.getHeight());
    g.setColour (Colour (0xffe0b07a).withAlpha (0.6f));
    g.fillRect (slateArea.getX(), slateArea.getBottom(), slateArea.getWidth(), 1.0f);
    g.fillRect (slateArea.getRight(), slateArea.getY(), 1.0f, slateArea.getHeight());

    drawSlateChalk (g);
    drawBoardLedge (g);
}

} // namespace sceneart
