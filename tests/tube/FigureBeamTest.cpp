/*
 * Tests the figurebeam helpers that draw a beam into a bitmap. depositPixel adds scaled colour to
 * one pixel, and depositCross spreads one point over six pixels with weights chosen by focus.
 * figurePoint and figurePeak place a left/right sample pair in X-Y or Lab axes, and
 * Travel::between splits a move into dimmed steps. traceFigure joins all of these into a whole
 * trace. Pictures are 640 x 480 opaque black ARGB software images written through readWrite
 * BitmapData, whose pixel bytes the tests read as blue, green, red, alpha.
 */
#include "tube/FigureBeam.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace figurebeam;

namespace
{
juce::Image blackPicture()
{
    juce::Image image (juce::Image::ARGB, 640, 480, true, juce::SoftwareImageType());
    // The image is opaque black, so litPixels sees only what deposits add.
    image.clear (image.getBounds(), juce::Colours::black);
    return image;
}

std::vector<juce::Point<int>> litPixels (const juce::Image& image)
{
    std::vector<juce::Point<int>> lit;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if ((image.getPixelAt (x, y).getARGB() & 0xffffffu) != 0)
                lit.push_back ({ x, y });
    return lit;
}
} // namespace

TEST (FigureBeam, DepositAddsScaledColourTruncatesAndSaturates)
{
    auto image = blackPicture();
    image.setPixelAt (5, 5, juce::Colour (0xff0a6432));   // red 10, green 100, blue 50
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const auto colour = juce::Colour (0xff40ff7a).getPixelARGB();

    // Each channel gains the weight times channel / 255 and is then truncated; full green adds the
    // whole 70.
    depositPixel (data, 5, 5, 70.0f, colour);
    // red 10 + 70 x 64 / 255 = 27.57; green 100 + 70 = 170; blue 50 + 70 x 122 / 255 = 83.49
    auto* p = data.getPixelPointer (5, 5);
    EXPECT_EQ (p[2], 27);
    EXPECT_EQ (p[1], 170);
    EXPECT_EQ (p[0], 83);
    EXPECT_EQ (p[3], 255);

    // Green saturates at 255 (170 + 200), while red independently reaches 27 + 200 x 64 / 255 =
    // 77.19, which truncates to 77.
    depositPixel (data, 5, 5, 200.0f, colour);
    EXPECT_EQ (p[1], 255);   // saturated
    EXPECT_EQ (p[2], 77);    // 27 + 50.19
}

TEST (FigureBeam, DepositsOutsideThePictureAreDropped)
{
    auto image = blackPicture();
    {
        juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
        // The points lie one pixel beyond each edge and 64 pixels beyond two opposite corners;
        // none may write or wrap into the picture.
        for (auto [x, y] : { std::pair { -1, 10 }, { 640, 10 }, { 10, -1 }, { 10, 480 }, { -64, -64 }, { 704, 544 } })
            depositPixel (data, x, y, 90.0f, juce::PixelARGB (255, 255, 255, 255));
    }
    // The BitmapData was released at the end of the inner block, before the image is read again.
    EXPECT_TRUE (litPixels (image).empty());
}

TEST (FigureBeam, PointsOfMonoInvertedAndSingleSidedPairs)
{
    struct Case { const char* what; float left, right; bool lab; float x, y; };
    // With scale 100 and centre (320, 240), X-Y uses 0.7071 x (l + r) upward and 0.7071 x (r - l)
    // across, while Lab takes x = 320 + 100l and y = 240 - 100r; so mono 0.5 gives (370, 190) in
    // Lab.
    const Case cases[] {
        { "X-Y mono goes straight up", 0.5f, 0.5f, false, 320.0f, 240.0f - 1.0f * 0.7071f * 100.0f },
        { "X-Y inverted pair goes across", -0.5f, 0.5f, false, 320.0f + 1.0f * 0.7071f * 100.0f, 240.0f },
        { "Lab mono rises at 45 degrees", 0.5f, 0.5f, true, 370.0f, 190.0f },
        { "Lab left only goes across", 0.5f, 0.0f, true, 370.0f, 240.0f },
        { "silence is the centre", 0.0f, 0.0f, false, 320.0f, 240.0f },
    };

    for (auto& c : cases)
    {
        const auto p = figurePoint (c.left, c.right, c.lab, 100.0f);
        EXPECT_FLOAT_EQ (p.x, c.x) << c.what;
        EXPECT_FLOAT_EQ (p.y, c.y) << c.what;
    }
}

TEST (FigureBeam, PeakOfTheFigureInItsOwnAxes)
{
    const std::vector<float> l { 0.1f, -0.6f, 0.3f };
    const std::vector<float> r { 0.2f, 0.2f, 0.3f };
    // Lab's peak is the largest absolute sample, here 0.6 from -0.6.
    EXPECT_FLOAT_EQ (figurePeak (l.data(), r.data(), 3, true), 0.6f);
    // X-Y: largest of |r - l| and |r + l| (0.8 at the second pair), turned by 45 degrees.
    EXPECT_FLOAT_EQ (figurePeak (l.data(), r.data(), 3, false), 0.8f * 0.7071f);
}

TEST (FigureBeam, TravelStepsAboutOnePerOnePointTwoPixelsUpToTwentyFour)
{
    struct Case { float distance; bool first; int steps; };
    // The step counts fit ceil(distance / 1.2) kept within 1 to 24: 1.3 gives 2, 12 gives 10, and
    // 30 would give 25 but stops at 24. The first move is always a single step.
    const Case cases[] { { 0.0f, false, 1 }, { 1.2f, false, 1 }, { 1.3f, false, 2 }, { 12.0f, false, 10 },
                         { 30.0f, false, 24 }, { 500.0f, false, 24 }, { 500.0f, true, 1 } };

    for (auto& c : cases)
    {
        const auto t = Travel::between ({ 100.0f, 100.0f }, { 100.0f + c.distance, 100.0f }, c.first);
        EXPECT_EQ (t.steps, c.steps) << c.distance;
        // Each step is dimmed by 1 / sqrt(steps); for example, 24 steps get about 0.204 each.
        EXPECT_FLOAT_EQ (t.dim, 1.0f / std::sqrt ((float) c.steps)) << c.distance;
    }
}

TEST (FigureBeam, CrossTruncatesTowardZeroAtTheLeftEdge)
{
    // x = -0.5 truncates to column 0; x = -1.5 to column -1, where only the deposits one column
    // to the right (column 0) reach the picture.
    struct Case { float x; std::vector<juce::Point<int>> lit; };
    // The cross covers (u, w), (u+1, w), (u, w+1), (u-1, w), (u, w-1) and (u+1, w+1). With y =
    // 100.2 giving w = 100, x = -0.5 gives u = 0 and drops only (-1, 100), while u = -1 keeps only
    // (0, 100) and (0, 101).
    const Case cases[] {
        { -0.5f, { { 0, 99 }, { 0, 100 }, { 1, 100 }, { 0, 101 }, { 1, 101 } } },
        { -1.5f, { { 0, 100 }, { 0, 101 } } },
    };

    for (auto& c : cases)
    {
        auto image = blackPicture();
        {
            juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
            depositCross (data, { c.x, 100.2f }, Weights::forFocus (0.5f), 1.0f, juce::PixelARGB (255, 255, 255, 255));
        }
        EXPECT_EQ (litPixels (image), c.lit) << c.x;
    }
}

TEST (FigureBeam, CrossGivesTheSameBytesAsSixSingleDeposits)
{
    // The fixed seed fills the picture with the same random opaque colours on every run, so
    // saturation and truncation start from varied bytes.
    juce::Random random (99);
    auto viaCross = blackPicture();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            viaCross.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));
    auto viaPixels = viaCross.createCopy();

    juce::Image::BitmapData a (viaCross, juce::Image::BitmapData::readWrite);
    juce::Image::BitmapData b (viaPixels, juce::Image::BitmapData::readWrite);

    for (int k = 0; k < 4000; ++k)
    {
        // Everywhere, but often on and around the edges.
        const juce::Point<float> at { random.nextFloat() * 780.0f - 70.0f, k % 3 == 0 ? random.nextFloat() * 4.0f - 2.0f + (k % 2) * 478.0f
                                                                                      : random.nextFloat() * 620.0f - 70.0f };
        const auto weights = Weights::forFocus (random.nextFloat());
        const auto dim = 1.0f / std::sqrt ((float) (1 + random.nextInt (24)));
        const auto colour = juce::PixelARGB (255, (juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256));

        depositCross (a, at, weights, dim, colour);

        // The reference clamps the point to within 64 pixels of the picture and truncates it, and
        // depositCross must produce identical bytes even for points far outside.
        const int u = (int) std::clamp (at.x, -64.0f, 704.0f), w = (int) std::clamp (at.y, -64.0f, 544.0f);
        depositPixel (b, u, w, weights.centre * dim, colour);
        depositPixel (b, u + 1, w, weights.near * dim, colour);
        depositPixel (b, u, w + 1, weights.near * dim, colour);
        depositPixel (b, u - 1, w, weights.side * dim, colour);
        depositPixel (b, u, w - 1, weights.side * dim, colour);
        depositPixel (b, u + 1, w + 1, weights.side * dim, colour);
    }

    for (int y = 0; y < 480; ++y)
        ASSERT_EQ (std::memcmp (a.getLinePointer (y), b.getLinePointer (y), 640 * 4), 0) << "row " << y;
}

TEST (FigureBeam, CrossWeightsFollowFocus)
{
    struct Case { float focus; float centre, near, side; };
    // Sharper focus raises the centre and near weights and lowers the side weight.
    const Case cases[] { { 0.0f, 70.0f, 42.0f, 26.0f }, { 1.0f, 90.0f, 54.0f, 8.0f } };

    for (auto& c : cases)
    {
        const auto w = Weights::forFocus (c.focus);
        EXPECT_FLOAT_EQ (w.centre, c.centre);
        EXPECT_FLOAT_EQ (w.near, c.near);
        EXPECT_FLOAT_EQ (w.side, c.side);
    }

    // Centre, near and side pixels of one grey deposit at full weight, focus 0.
    auto image = blackPicture();
    {
        juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
        // White at dim 1 adds each weight unchanged to green, so the pixels read 70, 42 and 26,
        // and the diagonal (99, 99), which is not in the cross, stays 0.
        depositCross (data, { 100.0f, 100.0f }, Weights::forFocus (0.0f), 1.0f, juce::PixelARGB (255, 255, 255, 255));
    }
    EXPECT_EQ (image.getPixelAt (100, 100).getGreen(), 70);
    EXPECT_EQ (image.getPixelAt (101, 100).getGreen(), 42);
    EXPECT_EQ (image.getPixelAt (100, 101).getGreen(), 42);
    EXPECT_EQ (image.getPixelAt (99, 100).getGreen(), 26);
    EXPECT_EQ (image.getPixelAt (100, 99).getGreen(), 26);
    EXPECT_EQ (image.getPixelAt (101, 101).getGreen(), 26);
    EXPECT_EQ (image.getPixelAt (99, 99).getGreen(), 0);
}

TEST (FigureBeam, TraceJoinsPointsAndDimsLongJumps)
{
    // Two points 30 px apart: the first deposited once at full weight, the jump in 24 dimmed steps.
    const std::vector<float> left { 0.0f, 0.3f };
    const std::vector<float> right { 0.0f, 0.0f };
    auto image = blackPicture();
    {
        juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
        // Left 0.3 with right 0 puts the second point at (350, 240), 30 pixels from the first, as
        // the Lab mapping at scale 100 places it; the colour callback returns white for every
        // index.
        traceFigure (data, left.data(), right.data(), 2, 1, true, 100.0f, Weights::forFocus (1.0f),
                     [] (int) { return juce::Colours::white; });
    }

    // The first point's centre got 90 plus a dimmed side deposit from the first step of the jump.
    EXPECT_GE (image.getPixelAt (320, 240).getGreen(), 90);
    // Every column between the points is lit on the row of the line.
    for (int x = 321; x <= 350; ++x)
        EXPECT_GT (image.getPixelAt (x, 240).getGreen(), 0) << x;
    // The far end got one step's centre weight 90 / sqrt(24) = 18.37 (plus neighbours' side light).
    EXPECT_GE (image.getPixelAt (350, 240).getGreen(), 18);
    // The bound of 40 shows the far end gets only dimmed steps and not a full 90 deposit.
    EXPECT_LT (image.getPixelAt (350, 240).getGreen(), 40);
}
