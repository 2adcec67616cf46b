#include "TubeFixture.h"
#include "tube/TestPicture.h"
#include "tube/TestPictures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
juce::Image blackImage (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    image.clear (image.getBounds(), juce::Colours::black);
    return image;
}

/** Rows of the image (inside the given columns) that hold any lit pixel. */
juce::Range<int> litRows (const juce::Image& image, int firstColumn, int endColumn)
{
    int top = image.getHeight(), bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = firstColumn; x < endColumn; ++x)
            if (image.getPixelAt (x, y).getGreen() > 120)
                top = juce::jmin (top, y), bottom = juce::jmax (bottom, y);
    return { top, bottom + 1 };
}

void pushSine (MarvistrelProcessor& processor, float amplitude, int samples)
{
    juce::AudioBuffer<float> buffer (2, samples);
    for (int i = 0; i < samples; ++i)
        for (int c = 0; c < 2; ++c)
            buffer.setSample (c, i, amplitude * std::sin ((float) i * 0.05f));
    processor.capture.push (buffer.getReadPointer (0), buffer.getReadPointer (1), samples);
}
} // namespace

TEST (TestPicture, HeadFrameByTime)
{
    struct Case { float t; int frame; };
    for (const auto& c : { Case { 0.0f, 17 }, Case { 0.1f, 17 }, Case { 0.5f, 34 }, Case { 1.5f, 18 }, Case { 2.0f, 4 },
                           Case { 3.75f, 39 } }) // second blink, with the head, arm and lamp all at 1
        EXPECT_EQ (testpicture::headFrameIndex (c.t), c.frame) << "t = " << c.t;
}

TEST (TestPicture, MessageByTimeAndItsCentring)
{
    struct Time { float t; int index; };
    for (const auto& c : { Time { 0.0f, 0 }, Time { 3.49f, 0 }, Time { 3.5f, 1 }, Time { 7.0f, 2 }, Time { 10.5f, 3 },
                           Time { 13.99f, 3 }, Time { 14.0f, 0 } })
        EXPECT_EQ (testpicture::messageIndex (c.t), c.index) << "t = " << c.t;

    const int lengths[] = { 29, 38, 27, 26 };
    const float lefts[] = { 147.0f, 93.0f, 159.0f, 165.0f };
    for (int i = 0; i < 4; ++i)
    {
        const juce::String message (interruptionMessages[(size_t) i]);
        EXPECT_EQ (message.length(), lengths[i]);
        EXPECT_EQ (testpicture::messageLeft (message.length()), lefts[i]) << message;
    }
}

TEST (TestPicture, InsetWindowLengthsBySampleRate)
{
    struct Case { double rate; int wave, figure, step, points; };
    for (const auto& c : { Case { 48000.0, 576, 1440, 2, 720 }, Case { 44100.0, 529, 1323, 2, 662 },
                           Case { 192000.0, 2304, 5760, 9, 640 }, Case { 5416.0, 64, 162, 1, 162 },
                           Case { 5417.0, 65, 162, 1, 162 }, Case { 1.0e7, 8192, 16384, 27, 607 } })
    {
        EXPECT_EQ (testpicture::waveInsetLength (c.rate), c.wave) << c.rate;
        EXPECT_EQ (testpicture::figureInsetLength (c.rate), c.figure) << c.rate;
        EXPECT_EQ (testpicture::figureInsetStep (c.figure), c.step) << c.rate;
        EXPECT_EQ ((c.figure + c.step - 1) / c.step, c.points) << c.rate;
    }

    // Rates a host should never report give the shortest insets instead of overflowing.
    for (const double rate : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), -48000.0, 0.0, 1.0e-310 })
    {
        EXPECT_EQ (testpicture::waveInsetLength (rate), 64) << rate;
        EXPECT_EQ (testpicture::figureInsetLength (rate), 64) << rate;
    }
}

TEST (TestPicture, WaveInsetStartsAtTheLastRisingCrossingBeforeTheMiddle)
{
    const int n = 8;
    std::vector<float> left (2 * n, 0.25f), right (2 * n, 0.25f);
    EXPECT_EQ (testpicture::waveInsetStart (left.data(), right.data(), n), n) << "no crossing";

    left[2] = right[2] = -0.5f; // rises again at 3
    left[5] = right[5] = -0.5f; // and at 6, the later one wins
    EXPECT_EQ (testpicture::waveInsetStart (left.data(), right.data(), n), 6);

    left[11] = right[11] = -0.5f; // a crossing after the middle is not looked at
    EXPECT_EQ (testpicture::waveInsetStart (left.data(), right.data(), n), 6);

    left[0] = -1.0f; // (left + right) counts: -0.75 at 0 rising to 0.5 at 1 is too early (index 1)
    left[2] = right[2] = left[5] = right[5] = 0.25f;
    EXPECT_EQ (testpicture::waveInsetStart (left.data(), right.data(), n), n);
}

TEST (TestPicture, InsetGainFollowsThePeak)
{
    TubeFixture f;
    auto& level = TA::insetLevel (f.t());
    EXPECT_FLOAT_EQ (level, 0.25f);
    TubeFixture::set (f.processor.sizeValue, 4.0f); // u = 1
    TA::frameSeconds (f.t()) = 0.8;

    EXPECT_FLOAT_EQ (TA::insetGain (f.t(), 0.5f), 0.85f / 0.5f) << "instant attack";
    EXPECT_FLOAT_EQ (level, 0.5f);
    EXPECT_FLOAT_EQ (TA::insetGain (f.t(), 0.1f), 0.85f / 0.25f) << "one half-life of release";
    EXPECT_FLOAT_EQ (TA::insetGain (f.t(), 0.2f), 0.85f / 0.2f) << "release stops at the peak";

    TubeFixture::set (f.processor.sizeValue, 6.0f); // u = 2
    level = 0.001f;
    EXPECT_FLOAT_EQ (TA::insetGain (f.t(), 0.0f), 2.0f * 42.5f) << "silence: the gain stops growing";
}

TEST (TestPicture, WaveInsetDrawsTheLiveInputAndIgnoresHold)
{
    TubeFixture f;
    TubeFixture::set (f.processor.displayValue, 0.0f);
    TubeFixture::set (f.processor.sizeValue, 4.0f);
    auto draw = [&f] {
        auto image = blackImage (72, 52);
        juce::Graphics g (image);
        TA::drawScopeInset (f.t(), g, juce::Rectangle<float> (0.0f, 0.0f, 72.0f, 52.0f), 2.0f);
        return image;
    };

    // Silence: a flat line through the middle.
    TA::insetLevel (f.t()) = 0.0f;
    const auto flat = litRows (draw(), 0, 72);
    EXPECT_LE (flat.getLength(), 4);
    EXPECT_NEAR (flat.getStart() + flat.getLength() / 2, 26, 2);

    // A HOLD snapshot full of signal changes nothing: the inset reads the ring.
    TA::held (f.t()) = true;
    std::fill (TA::heldLeft (f.t()).begin(), TA::heldLeft (f.t()).end(), 0.9f);
    EXPECT_EQ (litRows (draw(), 0, 72), flat);

    // A live sine fills 85 % of the half height, centred.
    pushSine (f.processor, 0.5f, 4096);
    const auto sine = litRows (draw(), 0, 72);
    EXPECT_NEAR (sine.getStart(), 26 - 0.85 * 26, 3);
    EXPECT_NEAR (sine.getEnd(), 26 + 0.85 * 26, 3);
}

TEST (TestPicture, FigureInsetsShowTheirFigureAtTheirGainInsideTheirArea)
{
    // A sine of its own amplitude in each channel; the figure's half extents across and up, in
    // pixels of the 72 x 52 area (half height 26), follow from the gain u 0.85 / peak.
    struct Case
    {
        float display, size, left, right;
        float halfWidth, halfHeight;
        int slope; // +1 rising to the right, -1 falling, 0 upright
    };
    const Case cases[] {
        { 2.0f, 4.0f, 1.5f, 0.75f, 22.1f, 11.05f, 1 },  // Lab: left across, right up
        { 2.0f, 2.0f, 1.5f, 0.75f, 11.05f, 5.5f, 1 },   // size 2 halves the gain
        { 1.0f, 4.0f, 1.5f, 0.0f, 22.1f, 22.1f, -1 },   // X-Y: side across, mid up
        { 1.0f, 4.0f, 1.5f, 1.5f, 0.0f, 22.1f, 0 },     // X-Y of a mono signal stands upright
    };

    for (const auto& c : cases)
    {
        TubeFixture f;
        TubeFixture::set (f.processor.displayValue, c.display);
        TubeFixture::set (f.processor.sizeValue, c.size);
        std::vector<float> left (4096), right (4096);
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = c.left * std::sin ((float) i * 0.05f);
            right[i] = c.right * std::sin ((float) i * 0.05f);
        }
        f.processor.capture.push (left.data(), right.data(), (int) left.size());

        auto image = blackImage (72, 100);
        {
            juce::Graphics g (image);
            TA::drawScopeInset (f.t(), g, juce::Rectangle<float> (0.0f, 24.0f, 72.0f, 52.0f), 2.0f);
        }

        // Where the figure's bright core lies (its glow is wider): its box, and its mean row at the
        // far left and the far right.
        const auto what = "display " + juce::String (c.display) + ", size " + juce::String (c.size) + ", "
                        + juce::String (c.left) + " / " + juce::String (c.right);
        int x0 = 72, x1 = -1, y0 = 100, y1 = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 72; ++x)
                if (image.getPixelAt (x, y).getRed() > 120)
                    x0 = std::min (x0, x), x1 = std::max (x1, x), y0 = std::min (y0, y), y1 = std::max (y1, y);
        ASSERT_GE (x1, 0) << what;
        EXPECT_GE (y0, 24) << what;
        EXPECT_LE (y1, 75) << what;
        EXPECT_NEAR ((x0 + x1 + 1) / 2.0f, 36.0f, 1.5f) << what;
        EXPECT_NEAR ((y0 + y1 + 1) / 2.0f, 50.0f, 1.5f) << what;
        EXPECT_NEAR ((x1 + 1 - x0) / 2.0f, c.halfWidth, 2.0f) << what;
        EXPECT_NEAR ((y1 + 1 - y0) / 2.0f, c.halfHeight, 2.0f) << what;

        if (c.slope != 0)
        {
            const auto meanRow = [&image] (int x)
            {
                float sum = 0.0f, n = 0.0f;
                for (int y = 0; y < 100; ++y)
                    if (image.getPixelAt (x, y).getRed() > 120)
                        sum += (float) y, n += 1.0f;
                return sum / n;
            };
            const float rise = meanRow (x0) - meanRow (x1); // rows grow downwards
            EXPECT_GT (rise * (float) c.slope, c.halfHeight) << what;
        }
    }
}

TEST (TestPicture, HeadFrameComesFromTheSheetAndANullSheetDrawsNothing)
{
    const auto& sheet = testPictures().sheet;
    ASSERT_TRUE (sheet.isValid());
    auto card = blackImage (640, 480);
    {
        juce::Graphics g (card);
        testpicture::drawHeadFrame (g, sheet, 34);
    }
    EXPECT_EQ (card.getPixelAt (120, 67), sheet.getPixelAt (0, 232 * 34));
    EXPECT_EQ (card.getPixelAt (335, 298), sheet.getPixelAt (215, 232 * 34 + 231));
    EXPECT_EQ (card.getPixelAt (336, 298), juce::Colours::black);
    EXPECT_EQ (card.getPixelAt (335, 299), juce::Colours::black);

    auto untouched = blackImage (640, 480);
    {
        juce::Graphics g (untouched);
        testpicture::drawHeadFrame (g, juce::Image(), 17);
    }
    for (int y = 0; y < 480; y += 5)
        for (int x = 0; x < 640; x += 5)
            ASSERT_EQ (untouched.getPixelAt (x, y), juce::Colours::black);
}

TEST (TestPicture, FrameStartsFromTheCardAndKeepsItsFrame)
{
    TubeFixture f;
    auto& tube = f.t();
    TA::pictureTime (tube) = 0.0;
    {
        juce::Graphics g (TA::picture (tube));
        TA::drawTestPicture (tube, g);
    }
    const auto card = TA::testCard (tube);
    ASSERT_TRUE (card.isValid());
    const auto& picture = TA::picture (tube);

    // Outside the circle and the message box the frame is the card itself.
    EXPECT_EQ (picture.getPixelAt (30, 100), card.getPixelAt (30, 100));
    EXPECT_EQ (picture.getPixelAt (600, 300), card.getPixelAt (600, 300));
    // The bars are drawn again over the head, ungraded.
    EXPECT_EQ (picture.getPixelAt (300, 60).getARGB(), 0xff00ff00u);
    // The message box is plain dark outside its text.
    EXPECT_EQ (picture.getPixelAt (62, 447).getARGB(), 0xff111111u);
    // The chest screen shows the inset's near-black ground under the grade.
    const auto screen = picture.getPixelAt (170, 262);
    EXPECT_LT (screen.getPerceivedBrightness(), 0.2f);
    // Every composed pixel is opaque.
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 640; x += 3)
            ASSERT_EQ (picture.getPixelAt (x, y).getAlpha(), 255) << x << "," << y;

    // The next frame reuses the same card.
    {
        juce::Graphics g (TA::picture (tube));
        TA::drawTestPicture (tube, g);
    }
    EXPECT_TRUE (TA::testCard (tube) == card);
}

TEST (TestPicture, MessageIsCentredInItsBox)
{
    TubeFixture f;
    auto& tube = f.t();
    struct Case { double seconds; int left, right; };
    for (const auto& c : { Case { 0.0, 147, 492 }, Case { 4.0, 93, 546 }, Case { 8.0, 159, 480 }, Case { 12.0, 165, 474 } })
    {
        TA::pictureTime (tube) = c.seconds;
        {
            juce::Graphics g (TA::picture (tube));
            TA::drawTestPicture (tube, g);
        }
        int left = 640, right = -1;
        for (int y = 445; y < 475; ++y)
            for (int x = 60; x < 580; ++x)
                if (TA::picture (tube).getPixelAt (x, y).getARGB() == 0xfff2f2f2u)
                    left = juce::jmin (left, x), right = juce::jmax (right, x);
        EXPECT_EQ (left, c.left) << c.seconds;
        EXPECT_EQ (right, c.right) << c.seconds;
    }
}

TEST (TestPicture, ChannelUThroughTheFrameLoop)
{
    TubeFixture f (true, 6);
    f.tube->setSize (644, 483);
    TA::random (f.t()).setSeed (3);
    pushSine (f.processor, 0.6f, 8192);

    // Off the circle and the message box the picture is the card, dimmed by black at 0x38 -
    // unless reception is poor. Points on a coarse grid, how many stray from the dimmed card.
    const auto strayPoints = [] (Tube& tube)
    {
        const auto& card = TA::testCard (tube);
        const auto& picture = TA::picture (tube);
        int stray = 0, points = 0;
        for (int y = 4; y < 440; y += 12)
            for (int x = 4; x < 640; x += 12)
            {
                if (juce::Point<float> ((float) x, (float) y).getDistanceFrom ({ 320.0f, 232.0f }) < 215.0f)
                    continue;
                ++points;
                const auto c = card.getPixelAt (x, y), p = picture.getPixelAt (x, y);
                const auto dimmed = [] (int v) { return v * (255 - 0x38) / 255; };
                stray += (std::abs (p.getRed() - dimmed (c.getRed())) > 2 || std::abs (p.getGreen() - dimmed (c.getGreen())) > 2
                          || std::abs (p.getBlue() - dimmed (c.getBlue())) > 2) ? 1 : 0;
            }
        return (float) stray / (float) points;
    };

    // Through the interference of the first seconds into the clean spell of the first cycle.
    auto& tube = f.t();
    struct Moment { double seconds; float leastStray, mostStray; };
    for (const auto& m : { Moment { 2.0, 0.3f, 1.0f }, Moment { 4.4, 0.0f, 0.0f } })
    {
        while (TA::pictureTime (tube) < m.seconds)
            f.tick (1.0 / 60.0);
        ASSERT_TRUE (TA::pictureMode (tube));
        const auto name = "channel-u-" + juce::String (m.seconds, 1);
        testsupport::writePng (TA::picture (tube), name + "-picture.png");
        testsupport::writePng (TA::output (tube), name + "-output.png");

        const auto stray = strayPoints (tube);
        EXPECT_GE (stray, m.leastStray) << m.seconds;
        EXPECT_LE (stray, m.mostStray) << m.seconds;

        // The screen shows it: the colour bars' green at the top of the circle reach the output.
        const auto bar = TA::output (tube).getPixelAt (298, 60);
        EXPECT_GT (bar.getGreen(), 2 * bar.getRed()) << m.seconds;
    }
}
