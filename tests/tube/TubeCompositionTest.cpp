#include "TubeFixture.h"
#include "support/TestSupport.h"

#include "tube/FramePlan.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct SwitchCase
{
    double s;
    bool longSwitch;
    bool noise;
    int rollOffset;
    int rollBar;
    bool edgeLine;
    float tear; // negative: none
};

class SwitchTiming : public ::testing::TestWithParam<SwitchCase> {};

TEST_P (SwitchTiming, EachPhaseHasItsEffect)
{
    const auto c = GetParam();
    const auto e = FramePlan::switchEffectsAt (c.s, c.longSwitch);
    EXPECT_EQ (e.noise, c.noise) << c.s;
    EXPECT_EQ (e.rollOffset, c.rollOffset) << c.s;
    EXPECT_EQ (e.rollBar, c.rollBar) << c.s;
    EXPECT_EQ (e.rollEdgeLine, c.edgeLine) << c.s;
    if (c.tear < 0.0f)
        EXPECT_LT (e.tear, 0.0f) << c.s;
    else
        EXPECT_NEAR (e.tear, c.tear, 1e-5f) << c.s;
}

INSTANTIATE_TEST_SUITE_P (Phases, SwitchTiming,
                          ::testing::Values (SwitchCase { 0.0, true, false, -1, 0, false, -1.0f },
                                             SwitchCase { 0.0001, false, false, 0, 12, false, -1.0f },
                                             SwitchCase { 0.03, false, false, 72, 12, false, -1.0f },
                                             SwitchCase { 0.0499, true, false, 119, 12, false, -1.0f },
                                             SwitchCase { 0.05, true, false, -1, 0, false, -1.0f },
                                             SwitchCase { 0.0501, false, true, -1, 0, false, -1.0f },
                                             SwitchCase { 0.2, true, true, -1, 0, false, -1.0f },
                                             SwitchCase { 0.3399, false, true, -1, 0, false, -1.0f },
                                             SwitchCase { 0.34, false, false, -1, 0, false, 1.0f },
                                             SwitchCase { 0.48, true, false, -1, 0, false, 0.25f },
                                             SwitchCase { 0.62, false, false, -1, 0, false, -1.0f },
                                             SwitchCase { 0.62, true, false, -1, 0, false, -1.0f }, // offset 0: no roll
                                             SwitchCase { 0.785, true, false, 420, 16, true, -1.0f },
                                             SwitchCase { 0.7, false, false, -1, 0, false, -1.0f },
                                             SwitchCase { 0.95, true, false, -1, 0, false, -1.0f })); // back in place

struct CollapseCase
{
    float level;
    int direction;
    bool active;
    float scaleX, scaleY, glow;
    float brightness;
};

class PowerCollapse : public ::testing::TestWithParam<CollapseCase> {};

TEST_P (PowerCollapse, FoldsToALineAndADotAndOpensAgain)
{
    const auto c = GetParam();
    const auto collapse = FramePlan::collapseAt (c.level, c.direction);
    EXPECT_EQ (collapse.active, c.active);
    if (c.active)
    {
        EXPECT_NEAR (collapse.scaleX, c.scaleX, 0.005f);
        EXPECT_NEAR (collapse.scaleY, c.scaleY, 0.005f);
        EXPECT_NEAR (collapse.glow, c.glow, 0.005f);
    }
    EXPECT_NEAR (FramePlan::brightnessAt (c.level, c.direction), c.brightness, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P (Levels, PowerCollapse,
                          ::testing::Values (CollapseCase { 0.8f, -1, true, 1.0f, 0.5f, 0.55f, 1.0f },
                                             CollapseCase { 1.0f, -1, true, 1.0f, 1.0f, 0.1f, 1.0f },
                                             CollapseCase { 0.6f, -1, true, 1.0f, 0.003f, 1.0f, 1.0f },
                                             CollapseCase { 0.425f, -1, true, 0.5f, 0.003f, 1.0f, 1.0f },
                                             CollapseCase { 0.1f, -1, true, 0.002f, 0.003f, 0.4f, 1.0f },
                                             CollapseCase { 0.05f, 1, true, 1.0f, 0.003f, 0.68f, 0.065f },
                                             CollapseCase { 0.5f, 1, true, 1.0f, 1.0f, 0.0f, 0.65f },
                                             CollapseCase { 0.8f, 1, true, 1.0f, 1.0f, 0.0f, 1.0f },
                                             CollapseCase { 1.0f, 0, false, 1.0f, 1.0f, 0.0f, 1.0f }));

//==================================================================================================

TEST (TubeRenderFrame, ATubeWithoutASizeDrawsNothing)
{
    TubeFixture f;
    TA::random (f.t()).setSeed (7);
    f.ticks (3);
    EXPECT_EQ (TA::graticuleChannel (f.t()), -1);
    EXPECT_EQ (TA::random (f.t()).nextInt(), juce::Random (7).nextInt());
}

TEST (TubeRenderFrame, SwitchedOffSetOnlyDrawsThePoweredOffScreen)
{
    TubeFixture f (false);
    f.t().setSize (320, 240);
    TA::random (f.t()).setSeed (7);
    TA::captionTime (f.t()) = 1.0;
    f.tick();

    EXPECT_EQ (TA::output (f.t()).getPixelAt (0, 0), juce::Colour (0xff000000));
    EXPECT_EQ (TA::output (f.t()).getPixelAt (160, 120), juce::Colour (0xff000000));
    EXPECT_EQ (TA::graticuleChannel (f.t()), -1);
    EXPECT_EQ (TA::random (f.t()).nextInt(), juce::Random (7).nextInt()); // no flicker drawn
}

TEST (TubeRenderFrame, LitSetDrawsTheBlackLevelAndTheLitBezel)
{
    TubeFixture f;
    f.t().setSize (320, 240);
    f.ticks (60, 0.05); // warmed up
    f.tick();

    EXPECT_EQ (TA::output (f.t()).getPixelAt (0, 0), juce::Colour (0xff0a0a09));
    EXPECT_EQ (TA::graticuleChannel (f.t()), TA::channel (f.t()));

    // Between the grid lines the black level shows: a little red and blue, more green; the
    // graticule's cross in the middle is lit green.
    const auto dark = TA::output (f.t()).getPixelAt (144, 105);
    EXPECT_GE (dark.getRed(), 2);
    EXPECT_GE (dark.getGreen(), dark.getRed() + 8);
    EXPECT_LT (dark.getGreen(), 30);
    const auto middle = TA::output (f.t()).getPixelAt (160, 120);
    EXPECT_GT (middle.getGreen(), 150);
    EXPECT_GT (middle.getGreen(), 2 * middle.getRed());
}

TEST (TubeRandomness, ASteadyTraceFrameDrawsOnlyTheFlicker)
{
    TubeFixture f;
    f.t().setSize (200, 150);
    f.ticks (60, 0.05);

    TA::random (f.t()).setSeed (11);
    f.tick();

    juce::Random reference (11);
    reference.nextFloat();
    EXPECT_EQ (TA::random (f.t()).nextInt(), reference.nextInt());
}

TEST (TubeRandomness, ASwitchStartDrawsItsLengthThenTheFrameItsFlicker)
{
    TubeFixture f;
    f.t().setSize (200, 150);
    f.ticks (60, 0.05);

    TA::random (f.t()).setSeed (12);
    TubeFixture::set (f.processor.channelValue, 3.0f);
    f.tick (0.01); // roll-in phase: no random draws of its own

    juce::Random reference (12);
    EXPECT_EQ (TA::longSwitch (f.t()), reference.nextBool());
    reference.nextFloat();
    EXPECT_EQ (TA::random (f.t()).nextInt(), reference.nextInt());
}

TEST (TubeRenderFrame, ComposeAddsBeamAndGridWithSaturation)
{
    TubeFixture f;
    TA::phosphor (f.t()).clear ({ 0, 0, 640, 480 }, juce::Colour (0xff80c010));
    TA::graticule (f.t()).clear ({ 0, 0, 640, 480 }, juce::Colour (0xff604020));
    TA::composeFrame (f.t());

    const juce::Image::BitmapData p (TA::picture (f.t()), juce::Image::BitmapData::readOnly);
    const auto* px = p.getPixelPointer (17, 300);
    EXPECT_EQ (px[2], 0x80 + 0x60);
    EXPECT_EQ (px[1], 255);
    EXPECT_EQ (px[0], 0x10 + 0x20);
    EXPECT_EQ (px[3], 255);
}

TEST (TubeRenderFrame, NoiseWindowShowsSnowInsteadOfTheTrace)
{
    TubeFixture f;
    f.t().setSize (320, 240);
    f.ticks (60, 0.05);
    TA::switchTime (f.t()) = 0.2;
    TA::pendingChannel (f.t()) = TA::channel (f.t());
    TA::pendingPictureMode (f.t()) = false;
    TA::captionTime (f.t()) = 0.0;
    TA::renderFrame (f.t());

    // Snow is grey in 4 x 4 blocks; streaks are white: red, green and blue stay equal everywhere.
    const auto& picture = TA::picture (f.t());
    int distinct = 0;
    for (int y = 8; y < 480; y += 16)
    {
        const auto p = picture.getPixelAt (101, y);
        ASSERT_EQ (p.getRed(), p.getBlue());
        distinct += p != picture.getPixelAt (101, y - 8) ? 1 : 0;
    }
    EXPECT_GT (distinct, 10);
}

TEST (TubeStillFrames, AStillPictureIsNeitherMappedNorPaintedAgainUntilItChanges)
{
    // Silence after the power-on ramp and the caption: a flat trace whose phosphor has settled.
    TubeFixture f;
    f.t().setSize (644, 483);
    f.ticks (200);
    const auto settled = TA::output (f.t()).createCopy();
    EXPECT_FALSE (TA::renderFrame (f.t()));
    EXPECT_TRUE (testsupport::samePixels (TA::output (f.t()), settled));

    // A readout changes the picture; a brighter setting changes what the pass makes of it.
    f.t().showReadout ("Size 1");
    EXPECT_TRUE (TA::renderFrame (f.t()));
    f.ticks (120); // the readout runs out and the picture settles again
    EXPECT_FALSE (TA::renderFrame (f.t()));
    TubeFixture::set (f.processor.brightValue, 7.0f);
    EXPECT_TRUE (TA::renderFrame (f.t()));
    f.ticks (120); // brighter, the phosphor settles anew

    // A new size makes a new output, drawn in full at the next frame.
    EXPECT_FALSE (TA::renderFrame (f.t()));
    f.t().setSize (400, 300);
    EXPECT_TRUE (TA::renderFrame (f.t()));
    EXPECT_FALSE (TA::renderFrame (f.t()));
}

TEST (TubeStillFrames, ASwitchedOffSetDrawsItsDarkScreenOnce)
{
    TubeFixture f;
    f.t().setSize (644, 483);
    f.ticks (60);
    TubeFixture::set (f.processor.powerValue, 0.0f);
    f.ticks (40); // past the 0.55 s cool-down
    ASSERT_FALSE (TA::on (f.t()));
    EXPECT_FALSE (TA::renderFrame (f.t()));
    EXPECT_EQ (TA::output (f.t()).getPixelAt (322, 241), juce::Colour (0xff000000));

    // Switched on again, the warm-up lights the screen.
    const auto dark = TA::output (f.t()).createCopy();
    TubeFixture::set (f.processor.powerValue, 1.0f);
    f.ticks (30);
    EXPECT_FALSE (testsupport::samePixels (TA::output (f.t()), dark));
}

/** A set of channel 1 (or channel U) warmed up on silence, past its captions, a frame drawn. */
struct SteadySet : TubeFixture
{
    explicit SteadySet (int dial = 0) : TubeFixture (true, dial)
    {
        tube->setSize (320, 240);
        ticks (60, 0.05);
        TA::random (t()).setSeed (5);
    }
};

/** Pixels of the caption corner lit brighter than the threshold in green. */
std::vector<juce::Point<int>> captionDots (const juce::Image& picture, int threshold)
{
    std::vector<juce::Point<int>> dots;
    for (int y = 0; y < 120; ++y)
        for (int x = 400; x < 640; ++x)
            if (picture.getPixelAt (x, y).getGreen() > threshold)
                dots.push_back ({ x, y });
    return dots;
}

TEST (TubeRenderFrame, CaptionsAreDrawnAfterTheRollAndTheTear)
{
    SteadySet steady;
    TA::captionTime (steady.t()) = 1.0;
    TA::renderFrame (steady.t());
    const auto dots = captionDots (TA::picture (steady.t()), 150);
    ASSERT_GT (dots.size(), 30u);

    // The dots keep their light; only their faint glow shows a little of what lies under it.

    for (const double s : { 0.03, 0.4 }) // rolled by 72 rows; torn at amount 0.62
    {
        SteadySet switching;
        TA::captionTime (switching.t()) = 1.0;
        TA::switchTime (switching.t()) = s;
        TA::renderFrame (switching.t());
        for (const auto p : dots)
            ASSERT_NEAR (TA::picture (switching.t()).getPixelAt (p.x, p.y).getGreen(),
                         TA::picture (steady.t()).getPixelAt (p.x, p.y).getGreen(), 24) << "s = " << s << " at " << p.toString();
    }
}

TEST (TubeRenderFrame, ChannelUIsDimmedAfterItsCaptions)
{
    SteadySet f (6);
    TA::pictureTime (f.t()) = 4.6; // a clean spell: no reception faults
    TA::captionTime (f.t()) = 1.0;
    TA::renderFrame (f.t());
    const auto& picture = TA::picture (f.t());

    // The green bar over the head is drawn at full green, then dimmed by black at 0x38.
    const auto bar = picture.getPixelAt (300, 60);
    EXPECT_NEAR (bar.getGreen(), 255 * (255 - 0x38) / 255, 1);
    EXPECT_EQ (bar.getRed(), 0);

    // The caption, cool white, is dimmed with the rest.
    int brightest = 0;
    for (const auto p : captionDots (picture, 0))
        brightest = std::max (brightest, (int) picture.getPixelAt (p.x, p.y).getBlue());
    EXPECT_GT (brightest, 150);
    EXPECT_LE (brightest, 255 - 0x38 + 1);
}

TEST (TubeRenderFrame, TheFrameCollapsesByThePowerLevel)
{
    SteadySet f;
    TA::powerDirection (f.t()) = -1;
    TA::powerLevel (f.t()) = 0.425f; // a line of half width, its glow 165 by 5.7 pixels
    TA::renderFrame (f.t());
    const auto& picture = TA::picture (f.t());

    for (int y = 0; y < 480; y += 4)
        if (std::abs (y - 240) > 8)
            for (int x = 0; x < 640; x += 4)
                ASSERT_EQ (picture.getPixelAt (x, y).getARGB(), 0xff000000u) << x << "," << y;
    EXPECT_GT (picture.getPixelAt (320, 240).getGreen(), 100);
    EXPECT_GT (picture.getPixelAt (320 + 150, 240).getGreen(), 0);
    EXPECT_EQ (picture.getPixelAt (320 + 170, 240).getARGB(), 0xff000000u);
    EXPECT_EQ (picture.getPixelAt (320 - 170, 240).getARGB(), 0xff000000u);
}

TEST (TubeRenderFrame, AWarmingSetIsShownAtItsBrightness)
{
    SteadySet f;
    TA::powerDirection (f.t()) = 1;
    TA::powerLevel (f.t()) = 0.5f; // full height already, brightness 1.3 x 0.5
    TA::renderFrame (f.t());
    const auto shown = TA::output (f.t()).createCopy();

    // The flicker is the frame's only random draw.
    const float flicker = 0.97f + 0.03f * juce::Random (5).nextFloat();
    TA::drawToScreen (f.t(), flicker * 0.65f);
    EXPECT_TRUE (testsupport::samePixels (shown, TA::output (f.t())));
    TA::drawToScreen (f.t(), flicker);
    EXPECT_FALSE (testsupport::samePixels (shown, TA::output (f.t())));
}

} // namespace
