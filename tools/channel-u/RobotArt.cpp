/*
 * Paints the robot: a box body seen slightly from the right with neck, brass name plate, chest
 * screen, controls and rivets; a box head with antenna lamp, eyes and smile; and two hose arms,
 * one holding chalk and one a cup. Three Pose fields steer it: blink closes the eyes, lamp lights
 * the bulb, and arm picks the chalk arm's curve. The head is drawn under headTilt (pose).
 * robotHeadOutline and robotBodyOutline repeat the drawn coordinates, and the arms are drawn along
 * chalkArmCurve and cupArmCurve, so a shape change must be made in both places. Shading and
 * fittings come from fillMetal, drawRivet and drawHose.
 */
#include "SceneArt.h"

namespace sceneart
{
using namespace juce;

namespace
{
const Colour metalLight (0xffd3d8dd);
const Colour metalMid (0xff9ba2aa);
const Colour metalDark (0xff5f666f);
const Colour outline (0xff3b4047);

// Closes a path through four corners in the given order. The side faces pass non-parallel edges,
// for example (152, 204)–(164, 193) against (164, 330)–(152, 340).
Path parallelogram (Point<float> a, Point<float> b, Point<float> c, Point<float> d)
{
    Path p;
    p.startNewSubPath (a);
    p.lineTo (b);
    p.lineTo (c);
    p.lineTo (d);
    p.closeSubPath();
    return p;
}

/** "VORRA" in small engraved capitals, each letter 4.4 x 7 from its top-left corner. */
Path nameLetters (float x, float y)
{
    // Each lambda draws one letter from its left edge l. Letters are 6.6 apart, leaving 2.2 units
    // between them, and the subpaths stay open for the caller to stroke. Five letters span 4 × 6.6
    // + 4.4 = 30.8 units, so starting at 73.5 they end at 104.3 and centre on 88.9, close to the
    // plate's middle at 89.
    Path p;
    const float w = 4.4f, h = 7.0f, pitch = 6.6f;
    auto v = [&] (float l) { p.startNewSubPath (l, y); p.lineTo (l + w * 0.5f, y + h); p.lineTo (l + w, y); };
    auto o = [&] (float l) { p.addEllipse (l, y, w, h); };
    // Stem up the left, a bowl over the top half from two quadratics, then a separate leg from the
    // bowl's middle to the bottom right.
    auto r = [&] (float l) {
        p.startNewSubPath (l, y + h);
        p.lineTo (l, y);
        p.lineTo (l + w * 0.6f, y);
        p.quadraticTo (l + w, y, l + w, y + h * 0.25f);
        p.quadraticTo (l + w, y + h * 0.5f, l + w * 0.6f, y + h * 0.5f);
        p.lineTo (l, y + h * 0.5f);
        p.startNewSubPath (l + w * 0.5f, y + h * 0.5f);
        p.lineTo (l + w, y + h);
    };
    // Two strokes meeting at the top centre, and a crossbar 62 % of the way down from 22 % to 78 %
    // of the width.
    auto a = [&] (float l) {
        p.startNewSubPath (l, y + h);
        p.lineTo (l + w * 0.5f, y);
        p.lineTo (l + w, y + h);
        p.startNewSubPath (l + w * 0.22f, y + h * 0.62f);
        p.lineTo (l + w * 0.78f, y + h * 0.62f);
    };
    v (x);
    o (x + pitch);
    r (x + 2 * pitch);
    r (x + 3 * pitch);
    a (x + 4 * pitch);
    return p;
}

// A dark disc with a shadow offset by (0.8, 1.2), a faint highlight ring inset 0.8 units, and a
// pointer 80 % of the radius long. getPointOnCircumference measures angle clockwise from straight
// up, so 0.7 points up-right and −0.9 points up-left.
void drawKnob (Graphics& g, float cx, float cy, float radius, float angle)
{
    g.setColour (Colours::black.withAlpha (0.35f));
    g.fillEllipse (cx - radius + 0.8f, cy - radius + 1.2f, radius * 2.0f, radius * 2.0f);
    ColourGradient body (Colour (0xff5a5f66), cx - radius, cy - radius, Colour (0xff1d2024), cx + radius, cy + radius, false);
    g.setGradientFill (body);
    g.fillEllipse (cx - radius, cy - radius, radius * 2.0f, radius * 2.0f);
    g.setColour (Colours::white.withAlpha (0.25f));
    g.drawEllipse (cx - radius + 0.8f, cy - radius + 0.8f, radius * 2.0f - 1.6f, radius * 2.0f - 1.6f, 0.6f);
    g.setColour (Colour (0xfff2e9d8));
    g.drawLine (Line<float> (Point<float> (cx, cy), Point<float> (cx, cy).getPointOnCircumference (radius * 0.8f, angle)), 1.3f);
}

// Claws and palm are built around the origin and placed by one transform: rotate by angle, then
// translate to at. The claws lie either side of the x axis (y from ±4 to ±9) and reach 7 units
// along it, so after the turn they point along angle.
void drawGripper (Graphics& g, Point<float> at, float angle)
{
    // Two rounded claws around a palm, turned to face along the arm.
    const auto turn = AffineTransform::rotation (angle).translated (at);
    Path claws;
    claws.addRoundedRectangle (-3.0f, -9.0f, 10.0f, 5.0f, 2.5f);
    claws.addRoundedRectangle (-3.0f, 4.0f, 10.0f, 5.0f, 2.5f);
    claws.applyTransform (turn);
    fillMetal (g, claws, metalLight, metalDark);
    g.setColour (outline);
    g.strokePath (claws, PathStrokeType (0.8f));

    Path palm;
    palm.addEllipse (-7.0f, -7.0f, 14.0f, 14.0f);
    palm.applyTransform (turn);
    // The palm's gradient is given in unrotated coordinates around at, so its light stays on the
    // upper left at any angle.
    ColourGradient lit (metalLight.brighter (0.2f), at.x - 4.0f, at.y - 4.0f, metalDark, at.x + 6.0f, at.y + 6.0f, true);
    g.setGradientFill (lit);
    g.fillPath (palm);
    g.setColour (outline);
    g.strokePath (palm, PathStrokeType (0.9f));
    drawRivet (g, at.x, at.y, 1.8f);
}
} // namespace

// Covers the front face (30–154 across, 200–340 down) together with the top face up to y 190 and
// the side face out to x 164.
Path robotBodyOutline()
{
    Path p;
    p.addRoundedRectangle (30.0f, 190.0f, 134.0f, 150.0f, 9.0f);
    return p;
}

// The rounded box spans the head's front, top and side faces. The bulb circle and antenna rod use
// the same coordinates as drawRobotHead, and the same headTilt transform moves them so the outline
// follows the tilted head.
Path robotHeadOutline (const Pose& pose)
{
    Path p;
    p.addRoundedRectangle (46.0f, 84.0f, 110.0f, 94.0f, 14.0f);
    p.addEllipse (93.0f, 53.0f, 14.0f, 14.0f);
    p.addRectangle (98.5f, 64.0f, 3.0f, 22.0f);
    p.applyTransform (headTilt (pose));
    return p;
}

// Both curves start at the right shoulder joint (157, 229). With pose.arm 0 the arm ends low at
// (194, 258); any other value raises its end to (203, 154).
Path chalkArmCurve (const Pose& pose)
{
    Path p;
    p.startNewSubPath (157.0f, 229.0f);
    if (pose.arm == 0)
        p.cubicTo (174.0f, 236.0f, 178.0f, 256.0f, 194.0f, 258.0f);
    else
        p.cubicTo (184.0f, 222.0f, 178.0f, 172.0f, 203.0f, 154.0f);
    return p;
}

Path cupArmCurve()
{
    Path p;
    p.startNewSubPath (33.0f, 232.0f);
    // The curve bows out to the left and ends at (38, 311), beside where drawCupArm places the
    // gripper at (41, 310).
    p.cubicTo (19.0f, 256.0f, 20.0f, 296.0f, 38.0f, 311.0f);
    return p;
}

// Top and side faces come first, then the front over them, then outlines and front details. The
// neck ribs follow the faces, so the lowest ribs overlap the top face.
void drawRobotBody (Graphics& g)
{
    // Box body seen a little from the right: top and side faces behind the front.
    fillMetal (g, parallelogram ({ 36.0f, 201.0f }, { 152.0f, 201.0f }, { 164.0f, 190.0f }, { 48.0f, 190.0f }), Colour (0xffe6e9ec), Colour (0xffb9bfc5));
    fillMetal (g, parallelogram ({ 152.0f, 204.0f }, { 164.0f, 193.0f }, { 164.0f, 330.0f }, { 152.0f, 340.0f }), Colour (0xff7c838b), Colour (0xff4f555d));

    Path front;
    front.addRoundedRectangle (30.0f, 200.0f, 124.0f, 140.0f, 8.0f);
    fillMetal (g, front, metalLight, metalDark);
    g.setColour (outline);
    g.strokePath (front, PathStrokeType (1.3f));
    g.strokePath (parallelogram ({ 36.0f, 200.5f }, { 152.0f, 200.5f }, { 164.0f, 190.0f }, { 48.0f, 190.0f }), PathStrokeType (1.0f));
    g.drawLine (164.0f, 190.0f, 164.0f, 330.0f, 1.0f);

    // Neck: a short ribbed column.
    for (int i = 0; i < 6; ++i)
    {
        Path rib;
        // Six ribs 4 units apart and 5 tall, so each overlaps the one before by 1. Even ribs are
        // 30 wide from x 84 and odd ones 26 wide from x 86, so all are centred on x 99.
        rib.addRoundedRectangle (84.0f + (i % 2 == 0 ? 0.0f : 2.0f), 172.0f + 4.0f * (float) i, i % 2 == 0 ? 30.0f : 26.0f, 5.0f, 2.0f);
        fillMetal (g, rib, i % 2 == 0 ? metalLight : metalMid, metalDark.darker (0.3f));
        g.setColour (outline.withAlpha (0.7f));
        g.strokePath (rib, PathStrokeType (0.6f));
    }

    // Name plate in brass.
    Path plate;
    // The plate spans 66–112 across and 207–221 down, centred on (89, 214). The 7-tall letters
    // from y 210.5 and the rivets at y 214 share that centre, and the rivets at 69.5 and 108.5
    // fall outside the letters' 73.5 to 104.3.
    plate.addRoundedRectangle (66.0f, 207.0f, 46.0f, 14.0f, 3.0f);
    g.setGradientFill (ColourGradient (Colour (0xfff0d07a), 66.0f, 207.0f, Colour (0xff9b7428), 112.0f, 221.0f, false));
    g.fillPath (plate);
    g.setColour (Colour (0xff5e4514));
    g.strokePath (plate, PathStrokeType (0.8f));
    g.setColour (Colour (0xff4a3410));
    // Mitered joins and butt caps keep the stroked letters' corners and ends sharp.
    g.strokePath (nameLetters (73.5f, 210.5f), PathStrokeType (1.0f, PathStrokeType::mitered, PathStrokeType::butt));
    drawRivet (g, 69.5f, 214.0f, 1.3f);
    drawRivet (g, 108.5f, 214.0f, 1.3f);

    // Chest screen: a dark glass set into a bevelled frame.
    Path bezel;
    bezel.addRoundedRectangle (43.0f, 226.0f, 90.0f, 70.0f, 8.0f);
    g.setGradientFill (ColourGradient (Colour (0xff3a3f46), 43.0f, 226.0f, Colour (0xff8a9099), 133.0f, 296.0f, false));
    g.fillPath (bezel);
    g.setColour (outline);
    g.strokePath (bezel, PathStrokeType (1.0f));
    Path glass;
    // The glass is inset 7 units on every side of the bezel. Its radial gradient centres on the
    // glass centre (88, 261) with radius 44, so it darkens outward.
    glass.addRoundedRectangle (50.0f, 233.0f, 76.0f, 56.0f, 4.0f);
    ColourGradient deep (Colour (0xff1a2d25), 88.0f, 261.0f, Colour (0xff070c0a), 88.0f + 44.0f, 261.0f, true);
    g.setGradientFill (deep);
    g.fillPath (glass);
    g.setColour (Colours::white.withAlpha (0.10f));
    // A translucent slanted glare band across the left of the glass, drawn before the glass
    // outline so the outline stays on top.
    g.fillPath (parallelogram ({ 52.0f, 236.0f }, { 84.0f, 236.0f }, { 66.0f, 286.0f }, { 52.0f, 286.0f }));
    g.setColour (Colours::black);
    g.strokePath (glass, PathStrokeType (0.8f));

    // Controls beside the screen.
    drawKnob (g, 143.0f, 238.0f, 6.0f, 0.7f);
    drawKnob (g, 143.0f, 259.0f, 6.0f, -0.9f);
    ColourGradient ruby (Colour (0xffff8a7a), 141.5f, 277.0f, Colour (0xff8a0d12), 145.0f, 282.0f, true);
    g.setGradientFill (ruby);
    g.fillEllipse (139.5f, 275.5f, 7.0f, 7.0f);
    g.setColour (Colours::white.withAlpha (0.8f));
    g.fillEllipse (140.8f, 276.6f, 2.0f, 1.6f);

    // Speaker slots low on the chest.
    for (int i = 0; i < 4; ++i)
    {
        Path slot;
        // Slots start every 6 units from y 301 and are 3 tall. The pale line at 304.6 sits just
        // under each slot's bottom edge at 304, giving it a lit lower lip.
        slot.addRoundedRectangle (96.0f, 301.0f + 6.0f * (float) i, 48.0f, 3.0f, 1.5f);
        g.setColour (Colour (0xff2a2e33));
        g.fillPath (slot);
        g.setColour (Colours::white.withAlpha (0.35f));
        g.drawLine (97.0f, 304.6f + 6.0f * (float) i, 143.0f, 304.6f + 6.0f * (float) i, 0.5f);
    }

    for (auto p : { Point<float> (36.0f, 206.0f), Point<float> (148.0f, 206.0f), Point<float> (36.0f, 318.0f), Point<float> (148.0f, 318.0f) })
        drawRivet (g, p.x, p.y, 2.2f);

    // Shoulder joints.
    for (auto p : { Point<float> (33.0f, 229.0f), Point<float> (157.0f, 229.0f) })
    {
        // Balls 18 across, lit from the upper left, centred at or beside the points where the arm
        // curves begin.
        ColourGradient ball (metalLight.brighter (0.3f), p.x - 4.0f, p.y - 4.0f, metalDark.darker (0.4f), p.x + 8.0f, p.y + 8.0f, true);
        g.setGradientFill (ball);
        g.fillEllipse (p.x - 9.0f, p.y - 9.0f, 18.0f, 18.0f);
        g.setColour (outline);
        g.drawEllipse (p.x - 9.0f, p.y - 9.0f, 18.0f, 18.0f, 1.0f);
        drawRivet (g, p.x, p.y, 2.4f);
    }
}

void drawRobotHead (Graphics& g, const Pose& pose)
{
    // All head drawing happens in the head's own coordinates under headTilt (pose). The saved
    // state removes that transform on return, leaving later drawing untouched.
    Graphics::ScopedSaveState state (g);
    g.addTransform (headTilt (pose));

    // Antenna with its bulb.
    g.setColour (outline);
    g.fillRect (98.5f, 64.0f, 3.0f, 22.0f);
    g.setColour (Colours::white.withAlpha (0.45f));
    g.fillRect (99.0f, 64.0f, 0.9f, 22.0f);
    Path collar;
    collar.addRoundedRectangle (95.0f, 63.0f, 10.0f, 5.0f, 1.5f);
    fillMetal (g, collar, Colour (0xffe0c070), Colour (0xff8a6a22));
    // Lit lamp: a glow fading from 75 % opacity at (100, 58) to nothing at radius 22, filled in a
    // 44-unit circle with the same centre, then the bulb over it. Unlit lamp: a glass bulb with a
    // filament and a highlight. Either way the bulb is the 14-unit circle that robotHeadOutline
    // also uses.
    if (pose.lamp != 0)
    {
        ColourGradient glow (Colour (0xffffe27a).withAlpha (0.75f), 100.0f, 58.0f, Colour (0xffffb040).withAlpha (0.0f), 100.0f + 22.0f, 58.0f, true);
        g.setGradientFill (glow);
        g.fillEllipse (78.0f, 36.0f, 44.0f, 44.0f);
        ColourGradient lit (Colour (0xffffffe8), 98.5f, 56.5f, Colour (0xffff9a1a), 100.0f + 7.5f, 60.0f, true);
        g.setGradientFill (lit);
        g.fillEllipse (93.0f, 53.0f, 14.0f, 14.0f);
    }
    else
    {
        ColourGradient glassBulb (Colour (0xfff4f2e6), 97.5f, 57.0f, Colour (0xffa9a89a), 100.0f + 7.0f, 62.0f, true);
        g.setGradientFill (glassBulb);
        g.fillEllipse (93.0f, 53.0f, 14.0f, 14.0f);
        g.setColour (Colour (0xff6d5a3a));
        Path filament;
        filament.startNewSubPath (97.5f, 64.0f);
        filament.lineTo (98.0f, 59.0f);
        filament.quadraticTo (100.0f, 56.5f, 102.0f, 59.0f);
        filament.lineTo (102.5f, 64.0f);
        g.strokePath (filament, PathStrokeType (0.7f));
        g.setColour (Colours::white.withAlpha (0.9f));
        g.fillEllipse (95.5f, 55.5f, 3.2f, 2.6f);
    }
    g.setColour (outline.withAlpha (0.8f));
    g.drawEllipse (93.0f, 53.0f, 14.0f, 14.0f, 0.8f);

    // Box head: top and side faces, then the front.
    fillMetal (g, parallelogram ({ 52.0f, 93.0f }, { 144.0f, 93.0f }, { 156.0f, 84.0f }, { 64.0f, 84.0f }), Colour (0xffeef0f2), Colour (0xffc2c7cc));
    fillMetal (g, parallelogram ({ 145.0f, 95.0f }, { 156.0f, 85.0f }, { 156.0f, 167.0f }, { 145.0f, 177.0f }), Colour (0xff80878f), Colour (0xff4e545b));
    Path front;
    front.addRoundedRectangle (46.0f, 92.0f, 100.0f, 86.0f, 14.0f);
    fillMetal (g, front, metalLight.brighter (0.1f), metalDark);
    g.setColour (outline);
    g.strokePath (front, PathStrokeType (1.3f));
    g.strokePath (parallelogram ({ 56.0f, 92.5f }, { 144.0f, 92.5f }, { 156.0f, 84.0f }, { 64.0f, 84.0f }), PathStrokeType (1.0f));
    g.drawLine (156.0f, 84.0f, 156.0f, 167.0f, 1.0f);

    // Ears.
    Path ears;
    // The left ear sits just outside the front's left edge. The right one is narrower and lies on
    // the side face. Each ear has three grooves 6 units apart.
    ears.addRoundedRectangle (38.0f, 118.0f, 9.0f, 28.0f, 3.0f);
    ears.addRoundedRectangle (155.0f, 112.0f, 7.0f, 28.0f, 3.0f);
    fillMetal (g, ears, metalMid, metalDark.darker (0.3f));
    g.setColour (outline);
    g.strokePath (ears, PathStrokeType (0.9f));
    for (int i = 0; i < 3; ++i)
    {
        g.setColour (outline.withAlpha (0.6f));
        g.fillRect (38.5f, 124.0f + 6.0f * (float) i, 8.0f, 0.8f);
        g.fillRect (155.5f, 118.0f + 6.0f * (float) i, 6.0f, 0.8f);
    }

    for (auto p : { Point<float> (54.0f, 100.0f), Point<float> (138.0f, 100.0f), Point<float> (54.0f, 170.0f), Point<float> (138.0f, 170.0f) })
        drawRivet (g, p.x, p.y, 2.0f);

    // Forehead vents.
    for (int i = 0; i < 3; ++i)
    {
        g.setColour (Colour (0xff3d4248));
        g.fillRoundedRectangle (84.0f + 10.0f * (float) i, 98.0f, 7.0f, 2.4f, 1.2f);
    }

    // Eyebrows, slightly raised: a cheerful, curious face.
    g.setColour (Colour (0xff41464d));
    // Each brow is a 16-unit bar centred over an eye at x 96 ± 21 = 75 and 117. Rotating by −0.16
    // lifts the left bar's inner end by 8 · sin 0.16 ≈ 1.3 units, and +0.16 lifts the right bar's
    // inner end the same, so both slope up toward the middle.
    for (auto side : { -1.0f, 1.0f })
    {
        Path brow;
        brow.addRoundedRectangle (-8.0f, -1.6f, 16.0f, 3.2f, 1.6f);
        brow.applyTransform (AffineTransform::rotation (side * 0.16f).translated (96.0f + side * 21.0f, 109.0f));
        g.fillPath (brow);
    }

    // Eyes: camera lenses in metal rings, or happy closed lids when blinking.
    for (auto cx : { 75.0f, 117.0f })
    {
        const float cy = 129.0f;
        ColourGradient ring (Colour (0xff2c3036), cx - 8.0f, cy - 8.0f, Colour (0xffb8bec5), cx + 12.0f, cy + 12.0f, false);
        g.setGradientFill (ring);
        g.fillEllipse (cx - 15.0f, cy - 15.0f, 30.0f, 30.0f);
        g.setColour (outline);
        g.drawEllipse (cx - 15.0f, cy - 15.0f, 30.0f, 30.0f, 0.9f);
        // Open eye: a lens, a 10-unit pupil centred one unit below the eye centre, and two
        // highlights. Blinking eye: a lid fill, a line y = cy − 1 + 16t(1 − t) that is lowest (cy
        // + 3) in the middle, and three lashes whose lower ends spread to 1.3 times their offset.
        if (pose.blink == 0)
        {
            ColourGradient lens (Colour (0xff5f9fd6), cx + 2.0f, cy + 3.0f, Colour (0xff0b1a33), cx + 12.0f, cy + 10.0f, true);
            g.setGradientFill (lens);
            g.fillEllipse (cx - 11.0f, cy - 11.0f, 22.0f, 22.0f);
            g.setColour (Colour (0xff05080f));
            g.fillEllipse (cx - 5.0f, cy - 4.0f, 10.0f, 10.0f);
            g.setColour (Colours::white.withAlpha (0.95f));
            g.fillEllipse (cx - 6.5f, cy - 7.5f, 5.0f, 4.2f);
            g.setColour (Colours::white.withAlpha (0.6f));
            g.fillEllipse (cx + 3.0f, cy + 3.5f, 2.2f, 2.0f);
        }
        else
        {
            ColourGradient lid (metalLight.brighter (0.2f), cx - 8.0f, cy - 10.0f, metalMid.darker (0.2f), cx + 6.0f, cy + 10.0f, false);
            g.setGradientFill (lid);
            g.fillEllipse (cx - 11.0f, cy - 11.0f, 22.0f, 22.0f);
            Path closed;
            closed.startNewSubPath (cx - 8.0f, cy - 1.0f);
            closed.quadraticTo (cx, cy + 7.0f, cx + 8.0f, cy - 1.0f);
            g.setColour (Colour (0xff2a2e34));
            g.strokePath (closed, PathStrokeType (2.2f, PathStrokeType::curved, PathStrokeType::rounded));
            for (auto lash : { -5.0f, 0.0f, 5.0f })
                g.drawLine (cx + lash, cy + 2.5f - std::abs (lash) * 0.55f, cx + lash * 1.3f, cy + 6.5f - std::abs (lash) * 0.5f, 1.2f);
        }
    }

    // Rosy cheeks.
    for (auto cx : { 63.0f, 129.0f })
    {
        // Each blush fades to nothing at radius 9, the half-width of its 18 × 12 ellipse.
        ColourGradient blush (Colour (0xffff6f86).withAlpha (0.55f), cx, 152.0f, Colour (0xffff6f86).withAlpha (0.0f), cx + 9.0f, 152.0f, true);
        g.setGradientFill (blush);
        g.fillEllipse (cx - 9.0f, 146.0f, 18.0f, 12.0f);
    }

    // A wide smile with a little tongue.
    Path mouth;
    // An almost straight top edge from (83, 151) to (109, 151) and a bowl down to y 167, closed
    // into one shape. The same shape is the clip for tongue and teeth.
    mouth.startNewSubPath (83.0f, 151.0f);
    mouth.quadraticTo (96.0f, 153.0f, 109.0f, 151.0f);
    mouth.quadraticTo (108.0f, 167.0f, 96.0f, 167.0f);
    mouth.quadraticTo (84.0f, 167.0f, 83.0f, 151.0f);
    mouth.closeSubPath();
    g.setColour (Colour (0xff3b2227));
    g.fillPath (mouth);
    {
        Graphics::ScopedSaveState inside (g);
        // The clip trims the tongue ellipse, which reaches down to y 169, and the teeth band,
        // which starts above the mouth at y 150. The outline stroked afterward covers the clipped
        // edges.
        g.reduceClipRegion (mouth);
        g.setColour (Colour (0xffe66a84));
        g.fillEllipse (89.0f, 158.0f, 15.0f, 11.0f);
        g.setColour (Colour (0xfff6f2ea));
        g.fillRect (86.0f, 150.0f, 20.0f, 3.6f);
    }
    g.setColour (outline);
    g.strokePath (mouth, PathStrokeType (1.0f));
}

void drawChalkArm (Graphics& g, const Pose& pose)
{
    // The hose follows chalkArmCurve (pose), then the chalk and gripper are aimed along the
    // curve's last 4 units.
    const auto curve = chalkArmCurve (pose);
    drawHose (g, curve, 12.0f, metalMid);

    const auto end = curve.getPointAlongPath (curve.getLength());
    const auto before = curve.getPointAlongPath (curve.getLength() - 4.0f);
    // atan2 of that final step is the direction the hose ends in. JUCE's rotation maps the x axis
    // onto it, so the chalk rectangle (4 to 19 along x) and the claws line up with the hose.
    const auto angle = std::atan2 (end.y - before.y, end.x - before.x);

    // The chalk, held between the claws and pointing on along the arm.
    Path chalk;
    chalk.addRoundedRectangle (4.0f, -2.2f, 15.0f, 4.4f, 1.4f);
    chalk.applyTransform (AffineTransform::rotation (angle).translated (end));
    g.setColour (Colour (0xfffbfbf4));
    g.fillPath (chalk);
    g.setColour (Colour (0xffb9b8ae));
    g.strokePath (chalk, PathStrokeType (0.7f));
    // The gripper is drawn after the chalk, so the palm covers the chalk's first units and the
    // claws lie either side of it (chalk ±2.2 across, claws from ±4).
    drawGripper (g, end, angle);
}

void drawCupArm (Graphics& g)
{
    drawHose (g, cupArmCurve(), 12.0f, metalMid);

    // The cup's handle sits in the gripper, the cup in front of the chest.
    g.setColour (Colour (0xffe9e1d3));
    // The handle ring, centred at (49, 310), is drawn before the cup and gripper, so the cup's
    // left side and the gripper at (41, 310) both cover parts of it.
    g.drawEllipse (43.5f, 303.0f, 11.0f, 14.0f, 3.0f);

    Path cup;
    cup.startNewSubPath (50.0f, 300.0f);
    cup.cubicTo (50.0f, 314.0f, 54.0f, 326.0f, 61.0f, 327.0f);
    cup.lineTo (71.0f, 327.0f);
    cup.cubicTo (78.0f, 326.0f, 82.0f, 314.0f, 82.0f, 300.0f);
    cup.closeSubPath();
    g.setGradientFill (ColourGradient (Colour (0xfffffcf4), 52.0f, 300.0f, Colour (0xffb9ad9b), 82.0f, 318.0f, false));
    g.fillPath (cup);
    {
        // Red polka dots and a gold band.
        Graphics::ScopedSaveState inside (g);
        // Dots and band are clipped to the cup outline, hiding any part past its curved sides.
        g.reduceClipRegion (cup);
        g.setColour (Colour (0xffcf2f3a));
        for (auto p : { Point<float> (57.0f, 309.0f), Point<float> (67.0f, 313.0f), Point<float> (77.0f, 308.0f), Point<float> (61.0f, 320.0f), Point<float> (73.0f, 321.0f) })
            g.fillEllipse (p.x - 2.2f, p.y - 2.2f, 4.4f, 4.4f);
        g.setColour (Colour (0xffd9a93a));
        g.fillRect (48.0f, 302.5f, 36.0f, 1.4f);
    }
    g.setColour (Colour (0xff7a6e5e));
    g.strokePath (cup, PathStrokeType (0.9f));

    // Rim and the tea inside.
    g.setColour (Colour (0xfff8f3ea));
    // The rim ellipse covers the cup's open top at y 300. The tea ellipse is inset within it, with
    // a small highlight on the tea.
    g.fillEllipse (49.5f, 297.0f, 33.0f, 6.5f);
    g.setColour (Colour (0xff7a6e5e));
    g.drawEllipse (49.5f, 297.0f, 33.0f, 6.5f, 0.8f);
    g.setGradientFill (ColourGradient (Colour (0xff9a5a28), 56.0f, 298.0f, Colour (0xff4a2610), 78.0f, 302.0f, false));
    g.fillEllipse (52.0f, 298.2f, 28.0f, 4.2f);
    g.setColour (Colours::white.withAlpha (0.5f));
    g.fillEllipse (57.0f, 299.0f, 8.0f, 1.4f);

    // 0.35 radians turns the claws slightly clockwise from horizontal in screen coordinates.
    drawGripper (g, { 41.0f, 310.0f }, 0.35f);
}
} // namespace sceneart
