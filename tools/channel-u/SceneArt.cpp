/*
 * Paints the 416 x 416 robot scene for one pose by laying parts down back to front, so each part
 * covers the ones before it. The shadow pass reuses the same outline and curve functions as the
 * parts, so shadows follow the shapes they belong to. Only the head, the chalk arm and their
 * shadows depend on the pose, and each is drawn under a clip to headRegion. Random sequences start
 * from fixed seeds, or seeds taken from the shape, so repeated calls give the same pixels. The
 * small painters below are shared helpers for hoses, brushed metal, rivets, chalk strokes and the
 * head's rotation.
 */
#include "SceneArt.h"

namespace sceneart
{
using namespace juce;

void drawScene (Graphics& g, const Pose& pose)
{
    drawWall (g);
    drawWallShadows (g, pose);
    drawBoard (g);
    drawRobotBody (g);

    {
        // Only the head and the chalk arm move, and only inside the region the head sheet repeats.
        Graphics::ScopedSaveState state (g);
        // The saved state is restored at the closing brace, so the table, doll, cup arm and
        // vignette draw unclipped over the whole scene.
        g.reduceClipRegion (headRegion);
        drawRobotHead (g, pose);
        drawChalkArm (g, pose);
    }

    drawTable (g);
    drawDoll (g);
    drawCupArm (g);
    drawVignette (g);
}

void drawWall (Graphics& g)
{
    const auto size = (float) sceneSize;

    // A pale studio backdrop, brightest where the lamp points: just behind the robot's head.
    ColourGradient light (Colour (0xffeaf1f0), 150.0f, 120.0f, Colour (0xff7f9cae), 150.0f + 330.0f, 120.0f, true);
    // The radial gradient runs from (150, 120) out to a 330 px radius, so this middle tone sits
    // about 148 px from the bright centre.
    light.addColour (0.45, Colour (0xffbfd3d8));
    g.setGradientFill (light);
    g.fillRect (0.0f, 0.0f, size, size);

    // Wallpaper: soft stripes with a thin pin line between them.
    for (int x = 0; x < sceneSize; x += 26)
    {
        g.setColour (Colours::white.withAlpha (0.07f));
        // Light bands are 13 px wide on a 26 px period, so lit and plain bands are equal; the pin
        // line at x + 19 falls near the middle of each plain band.
        g.fillRect ((float) x, 0.0f, 13.0f, size);
        g.setColour (Colour (0xff5d7d90).withAlpha (0.10f));
        g.fillRect ((float) x + 19.0f, 0.0f, 1.0f, size);
    }

    // Rows of small wallpaper flowers.
    for (int row = 0; row < 6; ++row)
    {
        for (int col = 0; col < 16; ++col)
        {
            // Odd rows shift by half a period (13 px) to stagger the flowers; 16 columns of 26 px
            // span the full 416 px width, and the six rows sit at y 70 to 300.
            const auto cx = 6.5f + 26.0f * (float) col + (row % 2 == 0 ? 0.0f : 13.0f);
            const auto cy = 70.0f + 46.0f * (float) row;
            for (int petal = 0; petal < 4; ++petal)
            {
                Path p;
                // Each petal runs from 4.2 px above the origin down to it, so rotating by quarter
                // turns about the origin and then translating gives four petals meeting at the
                // flower's centre.
                p.addEllipse (-1.6f, -4.2f, 3.2f, 4.2f);
                p.applyTransform (AffineTransform::rotation ((float) petal * MathConstants<float>::halfPi).translated (cx, cy));
                g.setColour (Colour (0xffffffff).withAlpha (0.16f));
                g.fillPath (p);
            }
            g.setColour (Colour (0xffe8b86a).withAlpha (0.22f));
            g.fillEllipse (cx - 1.3f, cy - 1.3f, 2.6f, 2.6f);
        }
    }
}

void drawWallShadows (Graphics& g, const Pose& pose)
{
    // Shadows fall 9 px right and 7 px down, blurred with radius 12.
    const DropShadow soft (Colour (0xff1c2a33).withAlpha (0.38f), 12, { 9, 7 });

    // Everything that does not move casts its shadow first, whatever the pose. The doll sits in
    // front of the board, so its shadow falls on the board and is drawn with the doll.
    soft.drawForPath (g, boardOutline());
    Path robot = robotBodyOutline();
    Path cupArm;
    // Stroking turns the open arm curve into a 14 px wide filled outline, so its shadow has the
    // arm's thickness instead of being empty.
    PathStrokeType (14.0f, PathStrokeType::curved, PathStrokeType::rounded).createStrokedPath (cupArm, cupArmCurve());
    robot.addPath (cupArm);
    // Body and cup arm are merged into one path and shadowed in a single pass, so where they
    // overlap the shadow is filled once rather than darkened twice.
    soft.drawForPath (g, robot);

    // This state holds until the function returns, so the pose-dependent shadow is cut at
    // headRegion like the head and arm it belongs to.
    Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (headRegion);
    Path moving = robotHeadOutline (pose);
    Path arm;
    PathStrokeType (13.0f, PathStrokeType::curved, PathStrokeType::rounded).createStrokedPath (arm, chalkArmCurve (pose));
    moving.addPath (arm);
    soft.drawForPath (g, moving);
}

void drawTable (Graphics& g)
{
    const auto size = (float) sceneSize;

    // Top surface, seen a little from above.
    g.setGradientFill (ColourGradient (Colour (0xffd9a46b), 0.0f, 326.0f, Colour (0xffb27a45), 0.0f, 342.0f, false));
    // The top surface spans y 326 to 342; the front face starts right below it.
    g.fillRect (0.0f, 326.0f, size, 16.0f);

    // Front edge with a lit corner and a darker face.
    g.setGradientFill (ColourGradient (Colour (0xff8b5630), 0.0f, 342.0f, Colour (0xff4e2d17), 0.0f, 416.0f, false));
    // The face fills from y 342 to the bottom edge, 74 px at the full scene size.
    g.fillRect (0.0f, 342.0f, size, size - 342.0f);
    g.setColour (Colour (0xffeec08a));
    // A bright 1.3 px line at y 341 straddles the join to mark the lit front corner, with a dark
    // line just under it.
    g.fillRect (0.0f, 341.0f, size, 1.3f);
    g.setColour (Colour (0xff3a200f).withAlpha (0.6f));
    g.fillRect (0.0f, 343.0f, size, 1.0f);

    // Wood grain: long gently waving lines, darker on the face.
    Random random (1958);
    // Eight lines fall on the top (y 328 to 340.6) and fourteen on the face (y 347 to 388.6); the
    // fixed seed makes the grain identical in every pose.
    for (int i = 0; i < 22; ++i)
    {
        const bool top = i < 8;
        const auto y = top ? 328.0f + 1.8f * (float) i : 347.0f + 3.2f * (float) (i - 8);
        Path grain;
        grain.startNewSubPath (0.0f, y);
        for (float x = 0.0f; x <= size; x += 26.0f)
            grain.lineTo (x, y + 0.9f * std::sin (x * 0.03f + (float) i) + random.nextFloat() * 0.6f);
        // Alpha varies per line between 0.22 and 0.42.
        g.setColour ((top ? Colour (0xff8a5530) : Colour (0xff2e1a0c)).withAlpha (0.22f + 0.2f * random.nextFloat()));
        g.strokePath (grain, PathStrokeType (top ? 0.7f : 1.0f));
    }
}

void drawVignette (Graphics& g)
{
    ColourGradient shade (Colours::transparentBlack, 208.0f, 196.0f, Colour (0xff101820).withAlpha (0.42f), 208.0f + 236.0f, 196.0f, true);
    // Fully transparent out to 62% of the 236 px radius (about 146 px from (208, 196)), then
    // darkening to 0.42 alpha at the rim.
    shade.addColour (0.62, Colours::transparentBlack);
    g.setGradientFill (shade);
    g.fillRect (0, 0, sceneSize, sceneSize);
}

void drawHose (Graphics& g, const Path& curve, float width, Colour base)
{
    const auto length = curve.getLength();
    const auto radius = width * 0.5f;
    // Beads sit every 0.34 widths, so neighbours overlap heavily; a 100 px curve at width 14 gives
    // 21 steps and 22 beads. The floor of 2 also keeps a zero-length curve from dividing by zero.
    const int beads = jmax (2, (int) (length / (width * 0.34f)));

    for (int i = 0; i <= beads; ++i)
    {
        const auto p = curve.getPointAlongPath (length * (float) i / (float) beads);
        // Highlight offset up-left and shade down-right match the upper-left light used elsewhere.
        ColourGradient bead (base.brighter (0.55f), p.x - radius * 0.45f, p.y - radius * 0.5f,
                             base.darker (0.65f), p.x + radius * 0.9f, p.y + radius * 0.9f, true);
        bead.addColour (0.5, base);
        g.setGradientFill (bead);
        g.fillEllipse (p.x - radius, p.y - radius, width, width);
        g.setColour (base.darker (1.2f).withAlpha (0.55f));
        g.drawEllipse (p.x - radius, p.y - radius, width, width, 0.6f);
    }
}

void fillMetal (Graphics& g, const Path& shape, Colour light, Colour dark)
{
    const auto b = shape.getBounds();
    // The gradient runs corner to corner across the shape's bounds, light at the top left.
    ColourGradient metal (light, b.getX(), b.getY(), dark, b.getRight(), b.getBottom(), false);
    metal.addColour (0.35, light.interpolatedWith (dark, 0.25f));
    g.setGradientFill (metal);
    g.fillPath (shape);

    // Fine brushing: faint horizontal streaks inside the shape.
    Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    // The seed comes from the shape's position, so the same shape gets the same streaks on every
    // call, while shapes in different places differ.
    Random random ((int64) (b.getX() * 131.0f + b.getY() * 17.0f));
    // One 0.7 px streak every 1.5 px, randomly light or dark; the clip keeps them inside the
    // shape.
    for (float y = b.getY(); y < b.getBottom(); y += 1.5f)
    {
        g.setColour ((random.nextBool() ? Colours::white : Colours::black).withAlpha (0.025f + 0.03f * random.nextFloat()));
        g.fillRect (b.getX(), y, b.getWidth(), 0.7f);
    }
}

void drawRivet (Graphics& g, float x, float y, float radius)
{
    g.setColour (Colour (0xff30343a).withAlpha (0.7f));
    // The dark disc offset 0.4 px right and 0.6 px down gives the rivet a cast shadow under its
    // dome.
    g.fillEllipse (x - radius + 0.4f, y - radius + 0.6f, radius * 2.0f, radius * 2.0f);
    ColourGradient dome (Colour (0xfff4f6f8), x - radius * 0.4f, y - radius * 0.4f, Colour (0xff6c727a), x + radius, y + radius, true);
    g.setGradientFill (dome);
    g.fillEllipse (x - radius, y - radius, radius * 2.0f, radius * 2.0f);
}

// The Random is taken by reference, so the caller's sequence advances across strokes; restarting
// it from the same seed repeats the marks.
void drawChalk (Graphics& g, const Path& stroke, Random& random, float width)
{
    // A broad faint pass, a firmer core, then tiny gaps where the chalk skipped on the slate.
    g.setColour (Colour (0xfff4f7f0).withAlpha (0.35f));
    g.strokePath (stroke, PathStrokeType (width * 1.5f, PathStrokeType::curved, PathStrokeType::rounded));
    g.setColour (Colour (0xfff7faf4).withAlpha (0.8f));
    g.strokePath (stroke, PathStrokeType (width, PathStrokeType::curved, PathStrokeType::rounded));

    const auto length = stroke.getLength();
    // A spot is tested every 1.6 px along the stroke and drawn only when the draw is at most 0.45;
    // each has a radius of 0.35 to 0.9, jittered up to half a width each way.
    for (float d = 0.0f; d < length; d += 1.6f)
    {
        if (random.nextFloat() > 0.45f)
            continue;
        const auto p = stroke.getPointAlongPath (d);
        const auto r = 0.35f + 0.55f * random.nextFloat();
        g.setColour (Colour (0xff2d5a3d).withAlpha (0.55f));
        g.fillEllipse (p.x - r + (random.nextFloat() - 0.5f) * width, p.y - r + (random.nextFloat() - 0.5f) * width, r * 2.0f, r * 2.0f);
    }
}

AffineTransform headTilt (const Pose& pose)
{
    // Tilt 2 gives no rotation and each step turns 6 degrees, so tilts 0..4 span -12 to +12
    // degrees about the neck point (98, 184).
    const auto degrees = 6.0f * (float) (pose.tilt - 2);
    return AffineTransform::rotation (degreesToRadians (degrees), 98.0f, 184.0f);
}
} // namespace sceneart
