#include "StageHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace stagehelpers;

namespace
{
struct CaptionFixture : TubeFixture
{
    CaptionFixture()
    {
        // Steady, no caption or readout unless a test sets one.
        TA::powerDirection (t()) = 0;
        TA::captionTime (t()) = 0.0;
        TA::readoutTime (t()) = 0.0;
        TA::time (t()) = 0.25;
    }

    juce::Image draw()
    {
        auto& picture = TA::picture (t());
        fillBlack (picture);
        juce::Graphics g (picture);
        TA::drawCaptions (t(), g);
        return picture;
    }

    /** Brightest value of one colour byte over a rectangle of the picture. */
    static int brightest (const juce::Image& image, juce::Rectangle<int> area, int byte)
    {
        int best = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                best = std::max (best, byte == 0 ? (int) c.getRed() : byte == 1 ? (int) c.getGreen() : (int) c.getBlue());
            }
        return best;
    }
};

const auto channelCaptionBox = juce::Rectangle<int>::leftTopRightBottom (527, 24, 614, 53);
} // namespace

TEST (TubeCaptions, ChannelCaptionSitsAtTheTopRightInTheTraceColour)
{
    // "CH 2": right edge 612, top 26, 3.6 px dots; the glow copies reach 1.5 px further.
    CaptionFixture f;
    TA::channel (f.t()) = 1;
    TA::captionTime (f.t()) = 2.2;
    const auto image = f.draw();

    EXPECT_EQ (litBounds (image), channelCaptionBox);
    // Solid in the middle of a dot: the caption colour over its own glow.
    const auto c = image.getPixelAt ((int) (529.2f + 1.8f), (int) (26.0f + 3.6f + 1.8f));
    EXPECT_EQ (c.getRed(), 0xff);
    EXPECT_NEAR (c.getGreen(), 0xb0, 1);
    EXPECT_NEAR (c.getBlue(), 0x0d, 1);
}

TEST (TubeCaptions, CaptionFadesOverItsLastThirdOfASecond)
{
    struct Case { double seconds; float opacity; };
    const Case cases[] { { 2.2, 1.0f }, { 0.5, 1.0f }, { 0.2, 0.6f }, { 0.1, 0.3f } };

    for (auto& c : cases)
    {
        CaptionFixture f;
        TA::captionTime (f.t()) = c.seconds;
        const auto image = f.draw();
        // Channel 1's green byte is 255. Inside a dot the four glow copies at 0.28 of the opacity
        // lie under the text itself at the full opacity.
        const auto a = c.opacity;
        const auto glow = 1.0f - std::pow (1.0f - 0.28f * a, 4.0f);
        const auto green = CaptionFixture::brightest (image, channelCaptionBox, 1);
        EXPECT_NEAR (green, 255.0f * (a + (1.0f - a) * glow), 3.0f) << c.seconds;
    }

    CaptionFixture f;
    TA::captionTime (f.t()) = 0.0;
    EXPECT_TRUE (litBounds (f.draw()).isEmpty());
}

TEST (TubeCaptions, PictureModeCaptionIsChannelUInCoolWhite)
{
    CaptionFixture f;
    TA::pictureMode (f.t()) = true;
    TA::channel (f.t()) = 1;
    TA::captionTime (f.t()) = 2.2;
    const auto image = f.draw();

    EXPECT_EQ (litBounds (image).getRight(), 614);
    const auto c = image.getPixelAt ((int) (529.2f + 1.8f), (int) (26.0f + 3.6f + 1.8f));
    EXPECT_EQ (c.getARGB(), 0xffdbf2ffu);
}

TEST (TubeCaptions, HoldBlinksAtTheBottomRightOutsidePictureMode)
{
    struct Case { bool held; bool pictureMode; double time; bool shown; };
    const Case cases[] {
        { true, false, 0.25, true },
        { true, false, 3.69, true },
        { true, false, 0.75, false },   // dark for the last 0.3 s of every second
        { true, false, 5.99, false },
        { false, false, 0.25, false },
        { true, true, 0.25, false },    // never over channel U
    };

    for (auto& c : cases)
    {
        CaptionFixture f;
        TA::held (f.t()) = c.held;
        TA::pictureMode (f.t()) = c.pictureMode;
        TA::time (f.t()) = c.time;
        const auto bounds = litBounds (f.draw());

        if (c.shown)
            EXPECT_EQ (bounds, juce::Rectangle<int>::leftTopRightBottom (550, 434, 614, 456)) << c.time;
        else
            EXPECT_TRUE (bounds.isEmpty()) << c.held << c.pictureMode << c.time;
    }
}

TEST (TubeCaptions, ReadoutIsLeftAlignedAtTheBottomInCapitals)
{
    CaptionFixture f;
    f.t().showReadout ("Sweep 2 ms/div");
    const auto image = f.draw();

    // "SWEEP 2 MS/DIV": 14 characters of 2.6 px dots from x = 28, top 435.8.
    const auto width = 6 * 14 * 2.6f - 2.6f;
    EXPECT_EQ (litBounds (image), juce::Rectangle<int>::leftTopRightBottom (26, 434, (int) std::ceil (28.0f + width + 1.5f), 456));
    EXPECT_EQ (TA::readout (f.t()), "Sweep 2 ms/div");

    // The same text given in capitals draws the same picture.
    CaptionFixture g;
    g.t().showReadout ("SWEEP 2 MS/DIV");
    const auto upper = g.draw();
    for (int y = 430; y < 460; ++y)
        for (int x = 20; x < 260; ++x)
            ASSERT_EQ (image.getPixelAt (x, y), upper.getPixelAt (x, y)) << x << "," << y;
}

TEST (TubeCaptions, ReadoutColourAndFade)
{
    struct Case { bool pictureMode; int channel; double seconds; juce::uint32 colour; float opacity; };
    const Case cases[] {
        { false, 3, 1.8, 0xff4cc2ff, 1.0f },
        { true, 3, 1.8, 0xffdbf2ff, 1.0f },
        { false, 4, 0.15, 0xffff3d38, 0.45f },
    };

    for (auto& c : cases)
    {
        CaptionFixture f;
        TA::pictureMode (f.t()) = c.pictureMode;
        TA::channel (f.t()) = c.channel;
        TA::readout (f.t()) = "B";
        TA::readoutTime (f.t()) = c.seconds;
        const auto image = f.draw();

        // The middle of the top-left dot of "B" is the text colour at its opacity over glow.
        const auto dot = image.getPixelAt (29, 437);
        const auto expected = juce::Colour (c.colour);
        EXPECT_NEAR (dot.getRed(), expected.getRed() * c.opacity, expected.getRed() * 0.3f + 2) << c.channel;
        EXPECT_NEAR (dot.getBlue(), expected.getBlue() * c.opacity, expected.getBlue() * 0.3f + 2) << c.channel;
        if (c.opacity == 1.0f)
            EXPECT_EQ (dot.getARGB(), c.colour);
    }
}

TEST (TubeCaptions, EmptyReadoutAndPoweringOffDrawNothing)
{
    CaptionFixture f;
    TA::readout (f.t()) = {};
    TA::readoutTime (f.t()) = 1.0;
    EXPECT_TRUE (litBounds (f.draw()).isEmpty());

    CaptionFixture g;
    TA::powerDirection (g.t()) = -1;
    TA::captionTime (g.t()) = 2.0;
    TA::held (g.t()) = true;
    g.t().showReadout ("SIZE 4");
    EXPECT_TRUE (litBounds (g.draw()).isEmpty());

    // Warming up, the captions show.
    TA::powerDirection (g.t()) = 1;
    EXPECT_FALSE (litBounds (g.draw()).isEmpty());
}

TEST (TubeCaptions, RainbowCaptionsFollowTheHuesAtTheirEnds)
{
    // On channel 6 the caption and HOLD take the rainbow at 0.9, the readout at 0.1.
    CaptionFixture f;
    TA::channel (f.t()) = 5;
    TA::captionTime (f.t()) = 2.2;
    TA::readout (f.t()) = "B";
    TA::readoutTime (f.t()) = 1.8;

    TA::time (f.t()) = 0.25;
    const auto first = f.draw();
    const auto caption = first.getPixelAt ((int) (529.2f + 1.8f), (int) (26.0f + 3.6f + 1.8f));
    const auto readout = first.getPixelAt (29, 437);
    EXPECT_EQ (caption, TA::traceColour (f.t(), 0.9f));
    EXPECT_EQ (readout, TA::traceColour (f.t(), 0.1f));

    TA::time (f.t()) = 4.0;
    EXPECT_NE (f.draw().getPixelAt (29, 437), readout);
}
