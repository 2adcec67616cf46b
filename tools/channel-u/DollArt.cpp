/*
 * Paints a knitted doll sitting in the scene, in back-to-front order so each part covers the ones
 * before it: shadows, legs and boots, body, arms and mittens, buttons, collar, hair, face, then a
 * hat with a pompom. drawDoll and dollOutline build the head, hat and body from the same helpers,
 * so the drop shadow follows the painted outline. fillKnit gives the wool its stitched texture,
 * and capsule turns a two-point limb into a rounded shape. One fixed-seed Random serves the hair
 * and then the pompom, so changing the curl count also changes the pompom strands.
 */
#include "SceneArt.h"

namespace sceneart
{
using namespace juce;

namespace
{
const Colour wool (0xffd4303a);
const Colour cream (0xfff6ead6);
const Colour yarn (0xffeeb33c);

/** Knitted fabric: rows of little V stitches over a lit fill. */
void fillKnit (Graphics& g, const Path& shape, Colour base, float lean = 0.0f)
{
    const auto b = shape.getBounds();
    g.setGradientFill (ColourGradient (base.brighter (0.25f), b.getX(), b.getY(), base.darker (0.45f), b.getRight(), b.getBottom(), false));
    g.fillPath (shape);

    Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    // lean turns the whole stitch grid about the shape's centre, so a limb's rows can run along
    // it. The grid starts and ends 8 units beyond the bounds to leave room for that turn.
    g.addTransform (AffineTransform::rotation (lean, b.getCentreX(), b.getCentreY()));
    const float pitchX = 4.6f, pitchY = 3.8f;
    for (float y = b.getY() - 8.0f; y < b.getBottom() + 8.0f; y += pitchY)
    {
        for (float x = b.getX() - 8.0f; x < b.getRight() + 8.0f; x += pitchX)
        {
            for (auto side : { -1.0f, 1.0f })
            {
                Path loop;
                loop.addEllipse (-1.0f, -2.2f, 2.0f, 4.4f);
                loop.applyTransform (AffineTransform::rotation (side * -0.55f).translated (x + side * 1.05f, y));
                g.setColour (side < 0.0f ? Colours::white.withAlpha (0.16f) : Colours::black.withAlpha (0.16f));
                g.fillPath (loop);
            }
        }
    }
}

// Strokes the segment a–b with round caps and returns the stroke's outline as a fillable path: a
// bar width units thick whose ends reach width/2 beyond a and b.
Path capsule (Point<float> a, Point<float> b, float width)
{
    Path centre;
    centre.startNewSubPath (a);
    centre.lineTo (b);
    Path rounded;
    PathStrokeType (width, PathStrokeType::curved, PathStrokeType::rounded).createStrokedPath (rounded, centre);
    return rounded;
}

void outlineIt (Graphics& g, const Path& p, float thickness = 0.9f)
{
    g.setColour (Colour (0xff5a1014).withAlpha (0.85f));
    g.strokePath (p, PathStrokeType (thickness));
}

// A 42-unit circle centred on (318, 239). Most of drawDoll's hand-placed coordinates also use x =
// 318 as the doll's middle.
Path headCircle()
{
    Path p;
    p.addEllipse (297.0f, 218.0f, 42.0f, 42.0f);
    return p;
}

// The dome closes along y = 234 from x 295 to 341 and rises to y 204. The brim drawn later covers
// its straight lower edge.
Path hatShape()
{
    Path p;
    p.startNewSubPath (295.0f, 234.0f);
    p.cubicTo (294.0f, 212.0f, 306.0f, 204.0f, 318.0f, 204.0f);
    p.cubicTo (330.0f, 204.0f, 342.0f, 212.0f, 341.0f, 234.0f);
    p.closeSubPath();
    return p;
}

Path bodyShape()
{
    Path p;
    p.addEllipse (292.0f, 258.0f, 52.0f, 68.0f);
    return p;
}
} // namespace

// Legs, arms and curls are left out of this outline, so they throw no drop shadow of their own.
Path dollOutline()
{
    Path p = headCircle();
    p.addPath (hatShape());
    p.addPath (bodyShape());
    return p;
}

void drawDoll (Graphics& g)
{
    // Shadows: thrown on the board and the table behind, and a contact shadow where she sits.
    DropShadow (Colour (0xff1c140f).withAlpha (0.45f), 10, { 8, 5 }).drawForPath (g, dollOutline());
    // A radial gradient centred at (320, 336) that reaches transparent at radius 34, filled into a
    // 72 × 14 ellipse with the same centre, gives a soft flattened pool.
    ColourGradient contact (Colours::black.withAlpha (0.4f), 320.0f, 336.0f, Colours::transparentBlack, 320.0f + 34.0f, 336.0f, true);
    g.setGradientFill (contact);
    g.fillEllipse (284.0f, 329.0f, 72.0f, 14.0f);

    // Legs stretched out toward us, with little cream boots.
    for (auto leg : { std::pair (Point<float> (306.0f, 314.0f), Point<float> (297.0f, 334.0f)),
                      std::pair (Point<float> (330.0f, 314.0f), Point<float> (340.0f, 334.0f)) })
    {
        const auto shape = capsule (leg.first, leg.second, 14.0f);
        fillKnit (g, shape, wool.darker (0.1f), 0.3f);
        outlineIt (g, shape);
        Path boot;
        // The boot is 16 × 11, centred on the foot point's x and 2.5 units below it.
        boot.addEllipse (leg.second.x - 8.0f, leg.second.y - 3.0f, 16.0f, 11.0f);
        g.setGradientFill (ColourGradient (cream, leg.second.x - 6.0f, leg.second.y - 3.0f, cream.darker (0.35f), leg.second.x + 8.0f, leg.second.y + 8.0f, false));
        g.fillPath (boot);
        outlineIt (g, boot, 0.8f);
    }

    const auto body = bodyShape();
    fillKnit (g, body, wool);
    outlineIt (g, body);

    // Arms: one resting, one lifted to wave.
    const auto leftArm = capsule ({ 298.0f, 272.0f }, { 283.0f, 300.0f }, 11.0f);
    const auto rightArm = capsule ({ 339.0f, 270.0f }, { 356.0f, 250.0f }, 11.0f);
    for (auto& arm : { leftArm, rightArm })
    {
        fillKnit (g, arm, wool.darker (0.05f), 0.5f);
        outlineIt (g, arm);
    }
    // Each mitten centre lies within a couple of units of its arm's end, (283, 300) and (356,
    // 250), so it caps the sleeve.
    for (auto hand : { Point<float> (282.0f, 302.0f), Point<float> (357.5f, 247.5f) })
    {
        Path mitten;
        mitten.addEllipse (hand.x - 5.5f, hand.y - 5.5f, 11.0f, 11.0f);
        g.setGradientFill (ColourGradient (cream, hand.x - 4.0f, hand.y - 4.0f, cream.darker (0.3f), hand.x + 5.0f, hand.y + 5.0f, false));
        g.fillPath (mitten);
        outlineIt (g, mitten, 0.8f);
    }

    // Two buttons down the front.
    for (auto y : { 284.0f, 300.0f })
    {
        g.setGradientFill (ColourGradient (Colours::white, 316.0f, y - 3.0f, Colour (0xffb9b2a4), 321.0f, y + 3.0f, false));
        g.fillEllipse (314.5f, y - 3.5f, 7.0f, 7.0f);
        // This colour also fills the four holes: 1-unit dots 1.1 units diagonally from the button
        // centre (318, y).
        g.setColour (Colour (0xff6a5a4a));
        g.drawEllipse (314.5f, y - 3.5f, 7.0f, 7.0f, 0.6f);
        for (auto h : { Point<float> (-1.1f, -1.1f), Point<float> (1.1f, -1.1f), Point<float> (-1.1f, 1.1f), Point<float> (1.1f, 1.1f) })
            g.fillEllipse (318.0f + h.x - 0.5f, y + h.y - 0.5f, 1.0f, 1.0f);
    }

    // A cream collar.
    Path collar;
    // The collar is painted after the body and before the face, so the head circle covers part of
    // its top.
    collar.addEllipse (298.0f, 253.0f, 40.0f, 13.0f);
    fillKnit (g, collar, cream.darker (0.05f));
    g.setColour (Colour (0xff8a7a62));
    g.strokePath (collar, PathStrokeType (0.7f));

    // Yellow wool hair in curls around the face.
    Random random (58);
    for (int i = 0; i < 18; ++i)
    {
        const auto side = i < 9 ? -1.0f : 1.0f;
        // k = i % 9 steps the angle by 0.07π from 0.18π off vertical, on the left for i < 9 and
        // mirrored on the right. For example, k = 0 gives a = 0.68π and a curl near (306, 221); k
        // = 8 gives 1.24π and a curl near (302, 252). The curls therefore run from the crown down
        // past the cheek.
        const auto a = MathConstants<float>::pi * (0.5f - side * (0.18f + 0.07f * (float) (i % 9)));
        const Point<float> c (318.0f + 22.0f * std::cos (a), 238.0f - 20.0f * std::sin (a));
        const auto r = 4.2f + random.nextFloat() * 1.2f;
        g.setGradientFill (ColourGradient (yarn.brighter (0.3f), c.x - r * 0.5f, c.y - r * 0.5f, yarn.darker (0.45f), c.x + r, c.y + r, true));
        g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
        g.setColour (Colour (0xff8a5a10).withAlpha (0.8f));
        g.drawEllipse (c.x - r * 0.55f, c.y - r * 0.55f, r * 1.1f, r * 1.1f, 0.6f);
    }

    // Face.
    const auto head = headCircle();
    // The face is painted after the curls, so it covers their inner halves.
    g.setGradientFill (ColourGradient (Colour (0xfffde2cc), 306.0f, 226.0f, Colour (0xffd89c84), 336.0f, 258.0f, false));
    g.fillPath (head);
    outlineIt (g, head, 0.8f);
    for (auto cx : { 307.0f, 329.0f })
    {
        ColourGradient blush (Colour (0xffff6a7a).withAlpha (0.6f), cx, 248.0f, Colour (0xffff6a7a).withAlpha (0.0f), cx + 6.0f, 248.0f, true);
        g.setGradientFill (blush);
        g.fillEllipse (cx - 6.0f, 244.0f, 12.0f, 8.0f);
    }
    for (auto cx : { 311.0f, 325.0f })
    {
        g.setColour (Colour (0xff17120f));
        g.fillEllipse (cx - 3.3f, 237.0f, 6.6f, 6.6f);
        g.setColour (Colours::white.withAlpha (0.9f));
        g.fillEllipse (cx - 2.0f, 238.0f, 2.2f, 2.0f);
        g.setColour (Colour (0xff6a6060));
        g.drawLine (cx - 1.2f, 240.3f, cx + 1.2f, 240.3f, 0.4f);
    }
    g.setColour (Colour (0xffe0707a));
    g.fillEllipse (316.0f, 244.0f, 4.0f, 3.2f);
    Path smile;
    smile.startNewSubPath (311.0f, 249.0f);
    smile.quadraticTo (318.0f, 256.0f, 325.0f, 249.0f);
    g.setColour (Colour (0xff9a1c28));
    g.strokePath (smile, PathStrokeType (1.3f, PathStrokeType::curved, PathStrokeType::rounded));
    // Three ticks hang from the smile. The smile is y = 249 + 14t(1 − t) with x = 311 + 14t, so it
    // is about 249.9 at x 312 and 324, and 252.5 at x 318. The 0.5 and 2.7 offsets start each tick
    // at the curve.
    for (auto x : { 312.0f, 318.0f, 324.0f })
        g.drawLine (x, 249.5f + (x == 318.0f ? 2.7f : 0.5f), x, 252.0f + (x == 318.0f ? 2.7f : 0.5f), 0.7f);

    // Hat with a ribbed brim and a pompom.
    const auto hat = hatShape();
    // Painted after face and curls, so the dome and brim cover the forehead and the top of the
    // hair.
    fillKnit (g, hat, wool);
    outlineIt (g, hat);
    Path brim;
    brim.addRoundedRectangle (293.0f, 227.0f, 50.0f, 8.0f, 4.0f);
    g.setGradientFill (ColourGradient (Colours::white, 293.0f, 227.0f, Colour (0xffc9bca8), 343.0f, 235.0f, false));
    g.fillPath (brim);
    {
        Graphics::ScopedSaveState inside (g);
        g.reduceClipRegion (brim);
        g.setColour (Colour (0xff9a8a72).withAlpha (0.5f));
        for (float x = 294.0f; x < 343.0f; x += 3.0f)
            g.fillRect (x, 227.0f, 0.8f, 8.0f);
    }
    g.setColour (Colour (0xff8a7a62));
    g.strokePath (brim, PathStrokeType (0.7f));

    // Pompom: a fluffy ball of yarn ends.
    g.setGradientFill (ColourGradient (yarn.brighter (0.4f), 315.0f, 199.0f, yarn.darker (0.5f), 324.0f, 209.0f, true));
    g.fillEllipse (310.0f, 195.0f, 16.0f, 15.0f);
    // Seventy strands at radius 4 to 7.5 around (318, 202.5), continuing the random sequence the
    // curls used.
    for (int i = 0; i < 70; ++i)
    {
        const auto a = random.nextFloat() * MathConstants<float>::twoPi;
        const auto r = 4.0f + 3.5f * random.nextFloat();
        const Point<float> p (318.0f + r * std::cos (a), 202.5f + r * std::sin (a));
        const auto lit = 0.5f - 0.5f * std::sin (a + 0.8f); // brighter toward the upper left
        g.setColour (yarn.darker (0.5f).interpolatedWith (yarn.brighter (0.5f), lit).withAlpha (0.85f));
        // JUCE's getPointOnCircumference measures angle clockwise from straight up, so a + π/2
        // points along (cos a, sin a), the same direction used to place p. Each strand therefore
        // sticks straight out from the ball, 1.8 to 2.8 units long.
        g.drawLine (Line<float> (p, p.getPointOnCircumference (1.8f + random.nextFloat(), a + MathConstants<float>::halfPi)), 0.8f);
    }
}
} // namespace sceneart
