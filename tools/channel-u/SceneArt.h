#pragma once

#include <juce_graphics/juce_graphics.h>

/** The channel-U illustration: Vorra the box robot with a cup of tea, a chalkboard with a game of
    noughts and crosses, and a red knitted doll.

    Everything is drawn in scene pixels (416 x 416, origin top left) through one juce::Graphics,
    so a caller may render at any scale by adding a transform first. The scene and every head pose
    come from the same drawing code: a pose changes only the head and the chalk arm, and those are
    clipped to headRegion, so the rest of every pose is the scene itself pixel for pixel.
*/
namespace sceneart
{
constexpr int sceneSize = 416;

/** The part of the scene that the head sheet repeats in every pose. */
const juce::Rectangle<int> headRegion { 8, 43, 216, 232 };

/** One pose of the robot. The scene shows tilt 2 with the arm down, the lamp off and open eyes. */
struct Pose
{
    int tilt = 2;  // 0..4, head turned step by step from the viewer's left to right
    int arm = 0;   // 1 raises the chalk toward the board
    int lamp = 0;  // 1 lights the bulb on the antenna
    int blink = 0; // 1 closes the eyes

    int frameIndex() const { return 8 * tilt + 4 * arm + 2 * lamp + blink; }
    static Pose fromFrameIndex (int index) { return { index / 8, (index / 4) % 2, (index / 2) % 2, index % 2 }; }
};

void drawScene (juce::Graphics& g, const Pose& pose);

// The parts, in the order drawScene lays them down.
void drawWall (juce::Graphics& g);
void drawWallShadows (juce::Graphics& g, const Pose& pose);
void drawBoard (juce::Graphics& g);
void drawRobotBody (juce::Graphics& g);
void drawRobotHead (juce::Graphics& g, const Pose& pose);
void drawChalkArm (juce::Graphics& g, const Pose& pose);
void drawTable (juce::Graphics& g);
void drawDoll (juce::Graphics& g);
void drawCupArm (juce::Graphics& g);
void drawVignette (juce::Graphics& g);

// Outlines shared between a part and its shadow.
juce::Path robotBodyOutline();
juce::Path robotHeadOutline (const Pose& pose);
juce::Path chalkArmCurve (const Pose& pose);
juce::Path cupArmCurve();
juce::Path dollOutline();
juce::Path boardOutline();

// Small shared painters.
/** A flexible arm: overlapping lit beads along the curve, like a ribbed hose. */
void drawHose (juce::Graphics& g, const juce::Path& curve, float width, juce::Colour base);
/** Brushed-metal fill for a shape lit from the upper left. */
void fillMetal (juce::Graphics& g, const juce::Path& shape, juce::Colour light, juce::Colour dark);
/** A small domed rivet or bolt head. */
void drawRivet (juce::Graphics& g, float x, float y, float radius);
/** A chalk stroke: grainy, slightly broken white along the path. */
void drawChalk (juce::Graphics& g, const juce::Path& stroke, juce::Random& random, float width = 2.6f);
/** Rotation of the head about its neck for a tilt step. */
juce::AffineTransform headTilt (const Pose& pose);
} // namespace sceneart
