/*
 * Tests the tube's frame loop: construction, painting, frame-time clamping, power ramps, channel
 * switches, HOLD snapshots, countdowns and the adaptive timer period. Most tests advance the
 * fixture's own clock with tick(), so timing is exact, and read or set the tube's state through
 * TubeTestAccess. Parameter values are stored into the processor's atomics and then picked up on a
 * following tick. One test needs a real display and skips without one; the rest never put the tube
 * on screen.
 */
#include "TubeFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// What a freshly built tube is expected to show for a given power value and dial position.
struct ConstructionCase
{
    bool powered;
    int dial;
    bool on;
    int direction;
    int channel;
    bool pictureMode;
    double caption;
};

class TubeConstruction : public ::testing::TestWithParam<ConstructionCase> {};

TEST_P (TubeConstruction, TakesPowerAndDialFromTheProcessor)
{
    const auto c = GetParam();
    TubeFixture f (c.powered, c.dial);

    EXPECT_EQ (TA::on (f.t()), c.on);
    EXPECT_EQ (TA::powerDirection (f.t()), c.direction);
    EXPECT_EQ (TA::powerLevel (f.t()), 0.0f);
    EXPECT_EQ (TA::channel (f.t()), c.channel);
    EXPECT_EQ (TA::pictureMode (f.t()), c.pictureMode);
    EXPECT_EQ (TA::captionTime (f.t()), c.caption);
    EXPECT_EQ (TA::graticuleChannel (f.t()), -1);
    EXPECT_TRUE (f.t().isOpaque());
}

// Dial 6 starts in picture mode on channel 0, and dial 3 shows channel 3. Both powered cases start
// warming up with a 2.2 s caption. Unpowered, the tube is off with no ramp and no caption.
INSTANTIATE_TEST_SUITE_P (Cases, TubeConstruction,
                          ::testing::Values (ConstructionCase { true, 6, true, 1, 0, true, 2.2 },
                                             ConstructionCase { true, 3, true, 1, 3, false, 2.2 },
                                             ConstructionCase { false, 2, false, 0, 2, false, 0.0 }));

TEST (TubeFrameLoop, ATubeShowsBlackUntilItHasASizeThenTheScreen)
{
    TubeFixture f;
    f.ticks (3);

    // Painted before it has a size (and so a screen to draw), the tube is plain black.
    juce::Image before (juce::Image::ARGB, 160, 120, true, juce::SoftwareImageType());
    {
        juce::Graphics g (before);
        // No size yet, so there is no output image, and paint must still fill the area.
        f.t().paint (g);
    }
    for (int y = 0; y < 120; y += 7)
        for (int x = 0; x < 160; x += 7)
            ASSERT_EQ (before.getPixelAt (x, y).getARGB(), 0xff000000u) << x << "," << y;

    // Given a size, its frames show the screen: lit in the middle, the plain bezel at the corner.
    f.t().setSize (160, 120);
    f.ticks (60);
    const auto after = f.t().createComponentSnapshot (f.t().getLocalBounds(), true, 1.0f);
    EXPECT_GT (after.getPixelAt (80, 60).getGreen(), 20);
    // The corner shows the bezel's fixed colour, not black.
    EXPECT_EQ (after.getPixelAt (0, 0).getARGB(), 0xff0a0a09u);
}

TEST (TubeFrameLoop, FrameTimeIsClampedAndNeverNegative)
{
    TubeFixture f;

    // A one-second gap is clamped to 0.05 s for both the frame's length and the running time.
    f.tick (1.0);
    EXPECT_NEAR (TA::time (f.t()), 0.05, 1e-12);
    EXPECT_NEAR (TA::frameSeconds (f.t()), 0.05, 1e-12);

    // A backwards step leaves the time where it was, but the frame length is floored at 0.001 s
    // rather than going to 0 or below.
    f.tick (-0.5); // the counter went backwards
    EXPECT_NEAR (TA::time (f.t()), 0.05, 1e-12);
    EXPECT_EQ (TA::frameSeconds (f.t()), 0.001);
}

TEST (TubeFrameLoop, FocusIsReadEveryTick)
{
    TubeFixture f;
    TubeFixture::set (f.processor.focusValue, 3.9f);
    f.tick();
    // 3.9 is taken as its whole part 3 and divided by 7.
    EXPECT_FLOAT_EQ (TA::focusAmount (f.t()), 3.0f / 7.0f);
}

TEST (TubeFrameLoop, HiddenTubeOnlyRefreshesItsCounter)
{
    TubeFixture f;
    TA::lastTickMs (f.t()) = 0.0;
    // Not showing, so the callback only resets the tick counter from the real clock, with no time
    // step and no ramp.
    f.t().timerCallback(); // never on screen in a test

    EXPECT_GT (TA::lastTickMs (f.t()), 0.0);
    EXPECT_EQ (TA::time (f.t()), 0.0);
    EXPECT_EQ (TA::powerLevel (f.t()), 0.0f);
}

TEST (TubeFrameLoop, AShowingTubeTicksOnTheClockAndWeighsItsFrame)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    TubeFixture f;
    f.t().setSize (320, 240);
    f.t().addToDesktop (0);
    f.t().setVisible (true);
    ASSERT_TRUE (f.t().isShowing());

    const double before = juce::Time::getMillisecondCounterHiRes();
    // Pretends the last tick was 30 ms ago, so the frame time must fall between 0.03 s and the
    // 0.05 s clamp.
    TA::lastTickMs (f.t()) = before - 30.0;
    f.t().timerCallback();

    // The frame's time is the clock's, clamped to 0.05 s; the tick drew a frame and weighed it.
    EXPECT_GE (TA::time (f.t()), 0.03 - 1e-9);
    EXPECT_LE (TA::time (f.t()), 0.05);
    EXPECT_GE (TA::lastTickMs (f.t()), before);
    EXPECT_GT (TA::powerLevel (f.t()), 0.0f);
    // A drawn frame moves the graticule channel from -1 to the current channel.
    EXPECT_EQ (TA::graticuleChannel (f.t()), 0);
    EXPECT_EQ (TA::output (f.t()).getPixelAt (0, 0).getARGB(), 0xff0a0a09u);
    EXPECT_GT (TA::tickCostMs (f.t()), 0.0);
}

TEST (TubePower, WarmUpTakesNineTenthsOfASecond)
{
    TubeFixture f;
    // Warm-up is linear over 0.9 s: 0.85 / 0.9 is about 0.944.
    f.ticks (17, 0.05); // 0.85 s
    EXPECT_EQ (TA::powerDirection (f.t()), 1);
    EXPECT_NEAR (TA::powerLevel (f.t()), 0.85 / 0.9, 1e-5);

    f.ticks (2, 0.05); // 0.95 s, past the end whatever the rounding of the steps
    EXPECT_EQ (TA::powerDirection (f.t()), 0);
    EXPECT_EQ (TA::powerLevel (f.t()), 1.0f);
    EXPECT_TRUE (TA::on (f.t()));
}

TEST (TubePower, CoolDownTakesFiftyFiveHundredthsOfASecond)
{
    TubeFixture f;
    f.ticks (20, 0.05);
    TubeFixture::set (f.processor.powerValue, 0.0f);

    // Cool-down runs from 1 to 0 over 0.55 s, so 0.5 s in leaves 0.05 / 0.55, about 0.091, and the
    // tube still counts as on.
    f.ticks (10, 0.05); // 0.5 s
    EXPECT_TRUE (TA::on (f.t()));
    EXPECT_EQ (TA::powerDirection (f.t()), -1);
    EXPECT_NEAR (TA::powerLevel (f.t()), 0.05 / 0.55, 1e-5);

    f.ticks (2, 0.05);
    EXPECT_FALSE (TA::on (f.t()));
    EXPECT_EQ (TA::powerDirection (f.t()), 0);
    EXPECT_EQ (TA::powerLevel (f.t()), 0.0f);
}

// After 0.25 s of warm-up (about 0.28 level), switching off starts the cool-down at 1, not at the
// level reached.
TEST (TubePower, SwitchingOffDuringWarmUpStartsTheCoolDownFromFullLevel)
{
    TubeFixture f;
    f.ticks (5, 0.05);
    TubeFixture::set (f.processor.powerValue, 0.0f);
    f.tick (0.0);
    EXPECT_EQ (TA::powerDirection (f.t()), -1);
    EXPECT_EQ (TA::powerLevel (f.t()), 1.0f);
}

// A zero-length tick starts a ramp but must not also finish it.
TEST (TubePower, ZeroLengthTickEndsNeitherRampAtItsStart)
{
    TubeFixture f;
    f.tick (0.0);
    EXPECT_TRUE (TA::on (f.t()));
    EXPECT_EQ (TA::powerDirection (f.t()), 1);

    f.ticks (20, 0.05);
    TubeFixture::set (f.processor.powerValue, 0.0f);
    f.tick (0.0);
    EXPECT_EQ (TA::powerDirection (f.t()), -1);
    EXPECT_EQ (TA::powerLevel (f.t()), 1.0f);
}

struct ResumeCase
{
    // Level the cool-down has reached when power returns.
    float levelWhenSwitchedOn;
    // Expected warm-up start: the lower of that level and 0.3, so 0.8 gives 0.3 and 0.1 gives 0.1.
    float resumedLevel;
};

class TubePowerResume : public ::testing::TestWithParam<ResumeCase> {};

TEST_P (TubePowerResume, SwitchingOnDuringCoolDownResumesFromAtMostThreeTenths)
{
    TubeFixture f;
    f.ticks (20, 0.05);
    TubeFixture::set (f.processor.powerValue, 0.0f);
    f.tick (0.0);
    TA::powerLevel (f.t()) = GetParam().levelWhenSwitchedOn;
    TA::channel (f.t()) = 4;
    TubeFixture::set (f.processor.channelValue, 1.0f);
    TubeFixture::set (f.processor.powerValue, 1.0f);
    TA::captionTime (f.t()) = 0.0;

    // Powering on takes the dial at once with no switch effect, and restarts the caption at 2.2 s.
    f.tick (0.0);
    EXPECT_EQ (TA::powerDirection (f.t()), 1);
    EXPECT_FLOAT_EQ (TA::powerLevel (f.t()), GetParam().resumedLevel);
    EXPECT_EQ (TA::channel (f.t()), 1); // taken at once, no switch
    EXPECT_EQ (TA::switchTime (f.t()), 0.0);
    EXPECT_EQ (TA::captionTime (f.t()), 2.2);
}

INSTANTIATE_TEST_SUITE_P (Cases, TubePowerResume,
                          ::testing::Values (ResumeCase { 0.8f, 0.3f }, ResumeCase { 0.1f, 0.1f }));

TEST (TubePower, PowerOnActionsBlackenThePhosphorAndDropARunningSwitch)
{
    TubeFixture f (false);
    TA::phosphor (f.t()).clear ({ 0, 0, 640, 480 }, juce::Colours::white);
    TA::switchTime (f.t()) = 0.3;

    // The tube is built unpowered and stays off while the power value is off.
    f.tick (0.02);
    EXPECT_FALSE (TA::on (f.t())); // still off: the power value is off

    TubeFixture::set (f.processor.powerValue, 1.0f);
    // Powering on blackens the phosphor, cancels the running switch and begins warm-up: 0.02 / 0.9
    // after this tick.
    f.tick (0.02);
    EXPECT_TRUE (TA::on (f.t()));
    EXPECT_EQ (TA::switchTime (f.t()), 0.0);
    EXPECT_EQ (TA::phosphor (f.t()).getPixelAt (100, 100), juce::Colour (0xff000000));
    EXPECT_NEAR (TA::powerLevel (f.t()), 0.02 / 0.9, 1e-6);
}

//==================================================================================================

/** Drives a tube whose switch draws are fixed by a seed, so both switch lengths are reached. */
struct SwitchCase
{
    bool longSwitch;
    double expectedLength;
};

class TubeChannelSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P (TubeChannelSwitch, AppliesPastTwelveHundredthsAndEndsAfterItsLength)
{
    TubeFixture f (true, 2);
    f.ticks (50, 0.05);

    // Moves the dial from 2 to 6 after 2.5 s of warm-up, so the tube is fully on.
    TubeFixture::set (f.processor.channelValue, 6.0f); // "U" keeps channel 2's colours
    TA::pictureTime (f.t()) = 5.0;
    f.tick (0.01);
    ASSERT_GT (TA::switchTime (f.t()), 0.0);
    // The switch length follows this flag even when it is set after the switch began, so both
    // lengths are tested whatever the seed drew.
    TA::longSwitch (f.t()) = GetParam().longSwitch;
    // The switch restarts the caption at 2.2 s, and the same tick counts it down by 0.01.
    EXPECT_EQ (TA::captionTime (f.t()), 2.2 - 0.01);
    EXPECT_TRUE (TA::pendingPictureMode (f.t()));

    double s = TA::switchTime (f.t());
    // Advances while the next tick would still keep the switch time at or below 0.12 s, so the
    // mode must not have changed yet.
    while (s + 0.01 <= 0.12 + 1e-9)
    {
        f.tick (0.01);
        s = TA::switchTime (f.t());
    }
    EXPECT_FALSE (TA::pictureMode (f.t()));

    f.tick (0.01); // first tick past 0.12
    EXPECT_TRUE (TA::pictureMode (f.t()));
    // Dial 6 enters picture mode but keeps channel 2.
    EXPECT_EQ (TA::channel (f.t()), 2);
    EXPECT_NEAR (TA::pictureTime (f.t()), 0.01, 1e-12); // restarted, then advanced by this tick

    double lastPositive = 0.0;
    while (TA::switchTime (f.t()) > 0.0)
    {
        lastPositive = TA::switchTime (f.t());
        f.tick (0.01);
    }
    // The last positive switch time lies within one 0.01 s tick below the switch's length.
    EXPECT_LE (lastPositive, GetParam().expectedLength + 1e-9);
    EXPECT_GT (lastPositive, GetParam().expectedLength - 0.011);
}

INSTANTIATE_TEST_SUITE_P (Lengths, TubeChannelSwitch,
                          ::testing::Values (SwitchCase { false, 0.75 }, SwitchCase { true, 0.95 }));

TEST (TubeChannelSwitchRules, DialMovedTwiceGoesToTheLatestPositionAfterTheFirstSwitch)
{
    TubeFixture f (true, 0);
    f.ticks (50, 0.05);

    TubeFixture::set (f.processor.channelValue, 1.0f);
    f.tick (0.01);
    // A second dial change during a running switch does not retarget it.
    TubeFixture::set (f.processor.channelValue, 4.0f);

    int ticks = 0;
    // The 200-tick cap stops the loop if a switch never ends.
    while (TA::switchTime (f.t()) > 0.0 && ticks++ < 200)
    {
        EXPECT_NE (TA::pendingChannel (f.t()), 4);
        f.tick (0.01);
    }
    EXPECT_EQ (TA::channel (f.t()), 1);

    // Once the first switch ends, the next tick starts a new one toward the latest dial position.
    f.tick (0.01);
    EXPECT_GT (TA::switchTime (f.t()), 0.0);
    EXPECT_EQ (TA::pendingChannel (f.t()), 4);
}

TEST (TubeChannelSwitchRules, NoSwitchStartsWhileCoolingButARunningOnePlaysOn)
{
    TubeFixture f (true, 0);
    f.ticks (50, 0.05);
    TubeFixture::set (f.processor.channelValue, 3.0f);
    f.tick (0.01);
    const double started = TA::switchTime (f.t());
    ASSERT_GT (started, 0.0);

    TubeFixture::set (f.processor.powerValue, 0.0f);
    f.tick (0.05);
    // A switch that started before power-off keeps advancing during cool-down and finishes.
    EXPECT_NEAR (TA::switchTime (f.t()), started + 0.05, 1e-12);
    f.ticks (20, 0.05);
    EXPECT_EQ (TA::switchTime (f.t()), 0.0);
    EXPECT_EQ (TA::channel (f.t()), 3);

    TubeFixture f2 (true, 0);
    f2.ticks (50, 0.05);
    TubeFixture::set (f2.processor.powerValue, 0.0f);
    f2.tick (0.01);
    TubeFixture::set (f2.processor.channelValue, 5.0f);
    f2.tick (0.01);
    // Dial changes while cooling start no switch at all.
    EXPECT_EQ (TA::switchTime (f2.t()), 0.0);
}

TEST (TubeHold, LatchingCopiesTheWholeRingOnceAndEveryChangeInvalidatesTheTemplate)
{
    TubeFixture f;
    std::vector<float> left (1000), right (1000);
    for (int i = 0; i < 1000; ++i)
    {
        left[(size_t) i] = (float) i / 1000.0f;
        right[(size_t) i] = -(float) i / 1000.0f;
    }
    // Fills the newest 1000 places of the capture ring: left rises from 0 to 0.999 and right falls
    // from 0 to -0.999.
    f.processor.capture.push (left.data(), right.data(), 1000);

    f.tick();
    TA::templateValid (f.t()) = true;
    TubeFixture::set (f.processor.holdValue, 1.0f);
    f.tick();
    EXPECT_TRUE (TA::held (f.t()));
    EXPECT_FALSE (TA::templateValid (f.t()));
    // The snapshot holds the whole 262144-sample ring with the newest sample last, so index 262143
    // is left's 0.999. Index 262143 - 999 is right's oldest pushed value, 0, and 262142 is its
    // second-newest, -0.998.
    EXPECT_FLOAT_EQ (TA::heldLeft (f.t())[262143], 0.999f);
    EXPECT_FLOAT_EQ (TA::heldRight (f.t())[262143 - 999], 0.0f);
    EXPECT_FLOAT_EQ (TA::heldRight (f.t())[262142], -0.998f);

    // Later samples do not reach the snapshot.
    f.processor.capture.push (right.data(), left.data(), 1000);
    TA::templateValid (f.t()) = true;
    f.tick();
    // While held, new samples neither reach the snapshot nor invalidate the template.
    EXPECT_FLOAT_EQ (TA::heldLeft (f.t())[262143], 0.999f);
    EXPECT_TRUE (TA::templateValid (f.t()));

    TubeFixture::set (f.processor.holdValue, 0.0f);
    f.tick();
    EXPECT_FALSE (TA::held (f.t()));
    EXPECT_FALSE (TA::templateValid (f.t()));

    // Pressed again: a new snapshot of what the ring holds now.
    TubeFixture::set (f.processor.holdValue, 1.0f);
    f.tick();
    // The second push swapped the channels, so left's newest is now -0.999.
    EXPECT_FLOAT_EQ (TA::heldLeft (f.t())[262143], -0.999f);
    EXPECT_FLOAT_EQ (TA::heldRight (f.t())[262143], 0.999f);
}

TEST (TubeHold, IsFollowedWhileTheSetIsOff)
{
    TubeFixture f (false);
    TubeFixture::set (f.processor.holdValue, 1.0f);
    f.tick();
    // HOLD is latched even with the power off.
    EXPECT_TRUE (TA::held (f.t()));
}

TEST (TubeCountdowns, ReadoutRestartsAndCountdownsStopAtZero)
{
    TubeFixture f;
    f.t().showReadout ("SIZE 3");
    f.ticks (10, 0.05);
    // A readout starts at 1.8 s, so 0.5 s later 1.3 s remain.
    EXPECT_NEAR (TA::readoutTime (f.t()), 1.3, 1e-9);

    f.t().showReadout ("SIZE 4");
    // A second readout restarts the countdown and replaces the text.
    EXPECT_EQ (TA::readoutTime (f.t()), 1.8);
    EXPECT_EQ (TA::readout (f.t()), "SIZE 4");

    f.ticks (60, 0.05);
    // After 3 s both countdowns sit at 0 rather than going negative.
    EXPECT_EQ (TA::readoutTime (f.t()), 0.0);
    EXPECT_EQ (TA::captionTime (f.t()), 0.0);
}

TEST (TubeCountdowns, PictureTimeRunsInPictureModeEvenWhileOff)
{
    TubeFixture f (false, 6);
    f.ticks (5, 0.05);
    // Dial 6 is picture mode, and its clock runs 5 x 0.05 = 0.25 s although the set is off.
    EXPECT_NEAR (TA::pictureTime (f.t()), 0.25, 1e-12);
}

//==================================================================================================

struct PeriodCase
{
    const char* name;
    // Timer interval in ms before adapting; 16 is the fast period and 33 the slow one.
    int startPeriod;
    // Tick cost in ms fed on every call.
    double steadyCost;
    int ticks;
    int expectedPeriod;
};

class TubeTimerPeriod : public ::testing::TestWithParam<PeriodCase> {};

TEST_P (TubeTimerPeriod, FollowsTheSmoothedTickCostWithHysteresis)
{
    const auto c = GetParam();
    TubeFixture f;
    f.t().startTimer (c.startPeriod);
    // A slow start begins with a smoothed cost of 6 ms and a fast one with 0 ms, so each case
    // starts on the side that matches its period.
    TA::tickCostMs (f.t()) = c.startPeriod >= 25 ? 6.0 : 0.0;

    for (int i = 0; i < c.ticks; ++i)
        TA::adaptTimerPeriod (f.t(), c.steadyCost);

    EXPECT_EQ (f.t().getTimerInterval(), c.expectedPeriod) << c.name;
    f.t().stopTimer();
}

// The fast period moves to 33 ms only once the smoothed cost passes 5 ms. The slow one returns to
// 16 ms only once it drops below 2.5 ms. Costs between the two thresholds never switch, and the
// tick counts show the smoothing delays each switch.
INSTANTIATE_TEST_SUITE_P (Cases, TubeTimerPeriod,
                          ::testing::Values (PeriodCase { "4 ms stays fast", 16, 4.0, 500, 16 },
                                             PeriodCase { "6 ms, smoothed still below 5", 16, 6.0, 30, 16 },
                                             PeriodCase { "6 ms, smoothed above 5", 16, 6.0, 40, 33 },
                                             PeriodCase { "3 ms stays slow", 33, 3.0, 500, 33 },
                                             PeriodCase { "1 ms, smoothed not yet below 2.5", 33, 1.0, 20, 33 },
                                             PeriodCase { "1 ms returns to fast", 33, 1.0, 40, 16 }));

} // namespace

namespace
{
TEST (TubePaint, FillsBlackWithoutOutputAndCopiesTheOutputOtherwise)
{
    TubeFixture f;
    juce::Image canvas (juce::Image::ARGB, 40, 30, true);
    {
        juce::Graphics g (canvas);
        // Before setSize there is no output, so paint fills black.
        f.t().paint (g);
    }
    EXPECT_EQ (canvas.getPixelAt (20, 15), juce::Colour (0xff000000));

    f.t().setSize (40, 30);
    TA::output (f.t()).clear ({ 0, 0, 40, 30 }, juce::Colour (0xff123456));
    {
        juce::Graphics g (canvas);
        f.t().paint (g);
    }
    // With a size, paint copies the output image edge to edge.
    EXPECT_EQ (canvas.getPixelAt (0, 0), juce::Colour (0xff123456));
    EXPECT_EQ (canvas.getPixelAt (39, 29), juce::Colour (0xff123456));
}

TEST (TubePaint, SetBackdropAndResizeRebuildTheOutput)
{
    TubeFixture f;
    f.t().setSize (64, 48);
    const auto first = TA::output (f.t());
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (64, 48));

    juce::Image backdrop (juce::Image::ARGB, 64, 48, true);
    f.t().setBackdrop (backdrop);
    EXPECT_FALSE (TA::output (f.t()) == first); // always a new image
    // The backdrop is kept as given.
    EXPECT_TRUE (TA::backdrop (f.t()) == backdrop);
}
} // namespace
