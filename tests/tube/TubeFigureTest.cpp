#include "StageHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace stagehelpers;

namespace
{
constexpr int xyDisplay = 1, labDisplay = 2;

struct FigureFixture : TubeFixture
{
    explicit FigureFixture (int display = xyDisplay)
    {
        set (processor.displayValue, (float) display);
        set (processor.sweepValue, 3.0f);
        set (processor.sizeValue, 4.0f);
        set (processor.brightValue, 4.0f);
        TA::frameSeconds (t()) = 0.02;
    }

    const juce::Image& draw()
    {
        fillBlack (TA::phosphor (t()));
        TA::drawFigure (t(), 1.0f, 1.0f, 1.0f);
        return TA::phosphor (t());
    }

    // Light further than tolerance from the line through the centre along the direction (dx, dy).
    int strayLight (const juce::Image& image, float dx, float dy, float tolerance)
    {
        int stray = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (lightAt (image, x, y) > 0
                    && std::abs ((x + 0.5f - 320.0f) * dy - (y + 0.5f - 240.0f) * dx) / std::hypot (dx, dy) > tolerance)
                    ++stray;
        return stray;
    }
};

float sine (int i, double period, double amplitude) { return (float) (amplitude * std::sin (twoPi * i / period)); }
} // namespace

TEST (TubeFigure, StereoPairsDrawTheirLinesInBothDisplays)
{
    struct Case { const char* what; int display; float leftSign, rightSign; float dx, dy; };
    const Case cases[] {
        { "X-Y mono is vertical", xyDisplay, 1.0f, 1.0f, 0.0f, 1.0f },
        { "X-Y inverted pair is horizontal", xyDisplay, 1.0f, -1.0f, 1.0f, 0.0f },
        { "Lab mono rises to the right", labDisplay, 1.0f, 1.0f, 1.0f, -1.0f },
        { "Lab left only is horizontal", labDisplay, 1.0f, 0.0f, 1.0f, 0.0f },
    };

    for (auto& c : cases)
    {
        FigureFixture f (c.display);
        push (f.processor, 4800, [&] (int i) { return c.leftSign * sine (i, 109.0, 0.5); },
              [&] (int i) { return c.rightSign * sine (i, 109.0, 0.5); });
        const auto& image = f.draw();

        EXPECT_EQ (f.strayLight (image, c.dx, c.dy, 2.5f), 0) << c.what;
        EXPECT_GT (litBounds (image).getWidth() + litBounds (image).getHeight(), 300) << c.what;
    }
}

TEST (TubeFigure, FigureAtTheFollowedLevelReachesTwoHundredPixelsFromTheCentre)
{
    // Lab, left only: the followed level becomes the peak, which then spans 0.42 of 480 px either
    // side of the centre at size 4, twice that at size 6.
    struct Case { int size; float reach; };
    const Case cases[] { { 4, 201.6f }, { 2, 100.8f } };

    for (auto& c : cases)
    {
        FigureFixture f (labDisplay);
        TubeFixture::set (f.processor.sizeValue, (float) c.size);
        push (f.processor, 4800, [] (int i) { return sine (i, 96.0, 0.6); }, [] (int) { return 0.0f; });
        const auto& image = f.draw();

        EXPECT_NEAR (TA::xyLevel (f.t()), 0.6f, 0.001f);
        const auto bounds = litBounds (image, 20);
        EXPECT_NEAR (bounds.getX(), 320.0f - c.reach, 2.0f) << c.size;
        EXPECT_NEAR (bounds.getRight(), 320.0f + c.reach, 2.5f) << c.size;
    }
}

TEST (TubeFigure, LevelJumpsUpAndReleasesWithAHalfLifeButNotBelowThePeak)
{
    struct Case { float startLevel; float amplitude; double seconds; bool held; float level; };
    const Case cases[] {
        { 0.25f, 0.5f, 0.02, false, 0.5f },                  // louder: at once
        { 0.8f, 0.1f, 0.8, false, 0.4f },                    // quieter: halves in 0.8 s
        { 0.8f, 0.1f, 0.02, false, 0.8f * std::pow (0.5f, 0.025f) },
        { 0.8f, 0.5f, 0.8, false, 0.5f },                    // never below the current peak
        { 0.8f, 0.1f, 0.8, true, 0.8f },                     // frozen while held
        { 0.1f, 0.5f, 0.8, true, 0.1f },
    };

    for (auto& c : cases)
    {
        FigureFixture f (labDisplay);
        TA::xyLevel (f.t()) = c.startLevel;
        TA::frameSeconds (f.t()) = c.seconds;
        push (f.processor, 4800, [&] (int i) { return sine (i, 96.0, c.amplitude); }, [] (int) { return 0.0f; });
        if (c.held)
        {
            f.processor.capture.copyLatest (TA::heldLeft (f.t()).data(), TA::heldRight (f.t()).data(), 262144);
            TA::held (f.t()) = true;
        }
        f.draw();
        EXPECT_NEAR (TA::xyLevel (f.t()), c.level, 0.002f) << c.startLevel << " " << c.amplitude << " " << c.held;
    }
}

TEST (TubeFigure, SilenceIsADotAtTheCentre)
{
    FigureFixture f;
    TA::xyLevel (f.t()) = 0.0f;
    const auto& image = f.draw();
    EXPECT_EQ (litBounds (image), juce::Rectangle<int> (319, 239, 3, 3));
    EXPECT_GT (lightAt (image, 320, 240), 3 * 70);
}

TEST (TubeFigure, QuietSignalsAreNotBlownUpBeyondTheQuietestLevel)
{
    // A peak of 0.01 is drawn as if the level were 0.02: half of 201.6 px.
    FigureFixture f (labDisplay);
    TA::xyLevel (f.t()) = 0.0f;
    push (f.processor, 4800, [] (int i) { return sine (i, 96.0, 0.01); }, [] (int) { return 0.0f; });
    const auto bounds = litBounds (f.draw(), 20);
    EXPECT_NEAR (bounds.getX(), 320.0f - 100.8f, 2.0f);
}

TEST (TubeFigure, RainbowPointsTakeTheirHueFromTheirPlaceInTheWindow)
{
    // Lab, left a slow ramp from -0.5 to 0.5 across the 40 ms window: the oldest samples at the
    // left take hue 0, the newest at the right 0.83 of the circle further.
    FigureFixture f (labDisplay);
    TA::channel (f.t()) = 5;
    push (f.processor, 1920, [] (int i) { return -0.5f + (float) i / 1920.0f; }, [] (int) { return 0.0f; });
    const auto& image = f.draw();

    // Row 239 gets only the faint side light of the beam, which never saturates a colour byte.
    const auto leftEnd = image.getPixelAt (130, 239), rightEnd = image.getPixelAt (510, 239);
    EXPECT_NEAR (leftEnd.getHue(), 0.02f, 0.03f);
    EXPECT_NEAR (rightEnd.getHue(), 0.80f, 0.03f);
}

TEST (TubeFigure, FigureFramesClearRollingSoThePhosphorFadesByTheBrightRule)
{
    FigureFixture f;
    TA::rolling (f.t()) = true;   // as after a roll-mode Wave frame
    TubeFixture::set (f.processor.brightValue, 7.0f);
    auto& phosphor = TA::phosphor (f.t());
    fillBlack (phosphor);
    phosphor.setPixelAt (5, 5, juce::Colours::white);
    TA::drawFigure (f.t(), 1.0f, 1.0f, 1.0f);

    EXPECT_FALSE (TA::rolling (f.t()));
    EXPECT_GT (phosphor.getPixelAt (5, 5).getGreen(), 200);   // faded a little, not cleared

    TA::held (f.t()) = true;
    TA::drawFigure (f.t(), 1.0f, 1.0f, 1.0f);
    EXPECT_EQ (phosphor.getPixelAt (5, 5), juce::Colour (0xff000000));   // held: cleared every frame
}

TEST (TubeFigure, LongWindowsArePlottedSparingly)
{
    // Sweep 8 at 48 kHz: 48000 samples, every 12th plotted. A figure of isolated points (a
    // square wave alternating between two corners every 6 samples) lights only its corners
    // when every 12th sample is plotted, and the line between them otherwise.
    const auto square = [] (int i) { return (i / 6) % 2 == 0 ? 0.5f : -0.5f; };

    FigureFixture f (labDisplay);
    TubeFixture::set (f.processor.sweepValue, 8.0f);
    push (f.processor, 48000, square, square);
    const auto& sparse = f.draw();
    EXPECT_EQ (lightAt (sparse, 320, 240), 0);

    TubeFixture::set (f.processor.sweepValue, 3.0f);
    const auto& dense = f.draw();
    EXPECT_GT (lightAt (dense, 320, 240), 0);
}

TEST (TubeFigure, DepositPixelAddsLightAndKeepsInsideThePicture)
{
    FigureFixture f;
    auto& phosphor = TA::phosphor (f.t());
    fillBlack (phosphor);
    {
        juce::Image::BitmapData data (phosphor, juce::Image::BitmapData::readWrite);
        TA::depositPixel (f.t(), data, 3, 4, 51.0f, juce::Colour (0xffff8000));
        TA::depositPixel (f.t(), data, 640, 4, 51.0f, juce::Colour (0xffff8000));
    }
    EXPECT_EQ (phosphor.getPixelAt (3, 4), juce::Colour (0xff331900));
    EXPECT_EQ (litBounds (phosphor), juce::Rectangle<int> (3, 4, 1, 1));
}

TEST (TubeFigure, ASnapshotOvertakenByAFastHostDrawsOnlyItsRealPairs)
{
    // A host bouncing faster than real time can overtake the HOLD copy: its oldest pairs come
    // back as silence, and only the newest ones are real. Silence plotted would pull a line from
    // the real figure (here one dot above the centre) into the centre.
    FigureFixture f;
    auto& left = TA::heldLeft (f.t());
    auto& right = TA::heldRight (f.t());
    std::fill (left.end() - 200, left.end(), 0.05f);
    std::fill (right.end() - 200, right.end(), 0.05f);
    TA::heldReal (f.t()) = 200;
    TA::held (f.t()) = true;

    const auto& image = f.draw();
    const auto lit = litBounds (image);
    ASSERT_FALSE (lit.isEmpty()) << "the real pairs are drawn";
    EXPECT_LT (lit.getBottom(), 230) << "nothing reaches the centre: " << lit.toString();
}
