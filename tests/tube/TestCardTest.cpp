/*
 * Checks the test card from its parts up to whole cards: a fixed grain table bounded to ±20, a
 * warm grade per pixel that the run version must match byte for byte, the circle's column span per
 * row, the tube's grain pass and the drawn layout with and without a scene. The tube tests reach
 * private state through TubeTestAccess, and both helpers make 640 × 480 pictures, one pixel per
 * grain entry. The last test builds cards in two tubes that share one processor and compares them.
 */
#include "processor/MarvistrelProcessor.h"
#include "tube/TestCard.h"
#include "tube/TubeTestAccess.h"

#include <gtest/gtest.h>

using Access = TubeTestAccess;

namespace
{
// The image is created without clearing and then filled, so every pixel starts at the given
// colour, alpha included.
juce::Image blankPicture (juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 640, 480, false, juce::SoftwareImageType());
    image.clear (image.getBounds(), colour);
    return image;
}

// Drawing over transparent black means any pixel the card leaves alone reads 0x00000000, apart
// from the card's opaque colours.
juce::Image cardWith (const TestPictures& pictures)
{
    auto card = blankPicture (juce::Colours::transparentBlack);
    juce::Graphics g (card);
    testcard::draw (g, pictures);
    return card;
}
} // namespace

TEST (TestCard, GrainTableIsFixedAndBounded)
{
    const auto grain = testcard::makeGrain();
    // 307200 = 640 × 480, one grain value for each picture pixel.
    ASSERT_EQ (grain.size(), 307200u);
    // Pinning the first twelve entries and both extremes catches any change in how the table is
    // generated.
    const int firstTwelve[] = { -13, -15, 14, -4, 16, -2, 1, -11, 5, -3, 17, 5 };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (grain[(size_t) i], firstTwelve[i]) << "value " << i;
    EXPECT_EQ (*std::min_element (grain.begin(), grain.end()), -20);
    EXPECT_EQ (*std::max_element (grain.begin(), grain.end()), 20);
}

TEST (TestCard, WarmGradeOfOnePixel)
{
    struct Case { juce::uint8 grey; int grain; int red, green, blue; };
    // Grain is added to every graded channel and then held to 0..255: cream 241, 230, 208 plus 20
    // gives 255, 250, 228, and brown 22, 16, 10 minus 20 gives 2, 0, 0.
    const Case cases[] = {
        { 0, 0, 22, 16, 10 },     // black turns a warm dark brown
        { 255, 0, 241, 230, 208 }, // white turns cream
        { 255, 20, 255, 250, 228 }, // held at 255
        { 0, -20, 2, 0, 0 },       // held at 0
    };
    for (const auto& c : cases)
    {
        // The bytes are in blue, green, red order, so red is read at index 2.
        juce::uint8 bgr[3] = { c.grey, c.grey, c.grey };
        testcard::gradePixel (bgr, c.grain);
        EXPECT_EQ ((int) bgr[2], c.red) << (int) c.grey << " " << c.grain;
        EXPECT_EQ ((int) bgr[1], c.green);
        EXPECT_EQ ((int) bgr[0], c.blue);
    }
}

TEST (TestCard, GradingARunGivesTheBytesOfGradingEachPixel)
{
    juce::Random random (5);
    // 203 = 50 × 4 + 3, so the run covers whole steps of four pixels and a three-pixel tail.
    constexpr int count = 203; // several steps of four and a remainder
    std::vector<juce::uint8> run ((size_t) count * 4);
    std::vector<juce::int8> grain ((size_t) count);
    for (auto& byte : run)
        byte = (juce::uint8) random.nextInt (256);
    for (auto& value : grain)
        value = (juce::int8) (random.nextInt (41) - 20);
    // The first two pixels force both clamps, so the run path must clamp exactly as gradePixel
    // does.
    run[0] = run[1] = run[2] = 255, grain[0] = 20;   // held at 255
    run[4] = run[5] = run[6] = 0, grain[1] = -20;    // held at 0

    auto oneByOne = run;
    for (int i = 0; i < count; ++i)
        testcard::gradePixel (oneByOne.data() + 4 * i, grain[(size_t) i]);
    testcard::gradeRun (run.data(), grain.data(), count);

    EXPECT_EQ (run, oneByOne); // alpha bytes untouched in both
}

TEST (TestCard, GradeSpansOfTheCircle)
{
    struct Case { int row, first, last; };
    for (const auto& c : { Case { 74, 184, 454 }, Case { 232, 112, 526 }, Case { 387, 181, 457 } })
    {
        // Centre (320, 232) and radius 208; row 232 is the widest, spanning columns 112 to 526,
        // and the end of the range is exclusive.
        const auto span = testcard::gradeSpan (320.0f, 232.0f, 208.0f, c.row);
        EXPECT_EQ (span.getStart(), c.first) << "row " << c.row;
        EXPECT_EQ (span.getEnd() - 1, c.last) << "row " << c.row;
    }
    // Row 460 lies below the circle's bottom at 232 + 208 = 440, so its span is empty.
    EXPECT_TRUE (testcard::gradeSpan (320.0f, 232.0f, 208.0f, 460).isEmpty());
}

TEST (TestCard, AddGrainTouchesOnlyTheCircleBetweenBarsAndSteps)
{
    MarvistrelProcessor processor;
    Tube tube (processor);
    // With zero grain, a graded black pixel shows the bare grade 22, 16, 10 and an untouched one
    // stays 0.
    Access::grain (tube).assign (307200, 0);
    auto& picture = Access::picture (tube);
    picture = blankPicture (juce::Colour (0x80000000)); // black, alpha 0x80 to see that alpha stays

    Access::addGrain (tube, 320.0f, 232.0f, 208.0f, 74.0f, 388.0f);

    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < 480; ++y)
    {
        // Rows outside 74..387 must keep their black, so they get an empty span.
        const auto span = (y >= 74 && y < 388) ? testcard::gradeSpan (320.0f, 232.0f, 208.0f, y) : juce::Range<int>();
        for (int x = 0; x < 640; ++x)
        {
            const auto* p = pixels.getPixelPointer (x, y);
            const bool inside = span.contains (x);
            ASSERT_EQ ((int) p[2], inside ? 22 : 0) << x << "," << y;
            ASSERT_EQ ((int) p[1], inside ? 16 : 0) << x << "," << y;
            ASSERT_EQ ((int) p[0], inside ? 10 : 0) << x << "," << y;
            // Alpha must stay 0x80, so the pass writes only the three colour bytes.
            ASSERT_EQ ((int) p[3], 0x80) << x << "," << y;
        }
    }
}

TEST (TestCard, AddGrainShiftsThePatternByOneRandomDrawPerCall)
{
    MarvistrelProcessor processor;
    Tube tube (processor);
    auto& grain = Access::grain (tube);
    grain.resize (307200);
    // Values cycle through -20..20, so a shifted index lands on a different grain value.
    for (size_t i = 0; i < grain.size(); ++i)
        grain[i] = (juce::int8) ((int) (i % 41) - 20);
    Access::picture (tube) = blankPicture (juce::Colours::black);
    Access::random (tube).setSeed (4321);

    juce::Random reference (4321);
    // The offset is the first draw of an equally seeded Random; pixel (x, y) reads grain[(offset +
    // 640 y + x) mod 307200], wrapping around the table.
    const int offset = reference.nextInt (307200);
    Access::addGrain (tube, 320.0f, 232.0f, 208.0f, 74.0f, 388.0f);

    const int x = 320, y = 232;
    const int n = grain[(size_t) ((offset + 640 * y + x) % 307200)];
    const auto colour = Access::picture (tube).getPixelAt (x, y);
    EXPECT_EQ ((int) colour.getRed(), juce::jlimit (0, 255, 22 + n));
    EXPECT_EQ ((int) colour.getBlue(), juce::jlimit (0, 255, 10 + n));
    // The following draws only match if addGrain consumed exactly one.
    EXPECT_EQ (Access::random (tube).nextInt(), reference.nextInt()) << "exactly one draw per call";
}

TEST (TestCard, CardWithoutSceneShowsGroundAndGridInTheCircle)
{
    const auto card = cardWith (TestPictures {});
    EXPECT_EQ (card.getPixelAt (320, 200).getARGB(), 0xff7d7f80u);  // ground inside the circle
    EXPECT_EQ (card.getPixelAt (339, 200).getARGB(), 0xffe9e9e9u);  // a grid line inside the circle
    EXPECT_EQ (card.getPixelAt (300, 181).getARGB(), 0xffe9e9e9u);
    EXPECT_EQ (card.getPixelAt (294, 40).getARGB(), 0xff00ff00u);  // the bars lie over them
    EXPECT_EQ (card.getPixelAt (220, 395).getARGB(), 0xff333333u); // and the grey steps
    EXPECT_EQ (card.getPixelAt (420, 395).getARGB(), 0xffccccccu);
}

TEST (TestCard, CardLayoutWithTheScene)
{
    const auto& pictures = testPictures();
    ASSERT_TRUE (pictures.scene.isValid());
    const auto card = cardWith (pictures);

    // The scene fills the circle one to one.
    EXPECT_EQ (card.getPixelAt (320, 200), pictures.scene.getPixelAt (208, 176));
    // Both points differ from their scene pixels by (112, 24), the top left of the circle's
    // bounding square: 320 − 208 and 232 − 208.
    EXPECT_EQ (card.getPixelAt (200, 300), pictures.scene.getPixelAt (88, 276));

    // Bars 52 px apart from x = 112 (the circle shows the middle ones in full at row 70).
    const juce::uint32 bars[] = { 0xffffffff, 0xffffff00, 0xff00ffff, 0xff00ff00, 0xffff00ff, 0xffff0000, 0xff0000ff, 0xff000000 };
    // Bar k starts at x = 112 + 52 k; its second and its 52nd pixel are checked.
    for (int k = 2; k <= 5; ++k)
    {
        EXPECT_EQ (card.getPixelAt (112 + 52 * k + 1, 70).getARGB(), bars[k]) << "bar " << k;
        EXPECT_EQ (card.getPixelAt (112 + 52 * k + 51, 70).getARGB(), bars[k]) << "bar " << k;
    }
    // Row 74 is the first row that addGrain grades in the test above.
    EXPECT_NE (card.getPixelAt (300, 74), card.getPixelAt (300, 73)) << "bars end at row 73";

    // Stripe blocks outside the circle, the maker's box, the ground beyond.
    EXPECT_EQ (card.getPixelAt (30, 100).getARGB(), 0xffffffffu);
    EXPECT_EQ (card.getPixelAt (36, 100).getARGB(), 0xff111111u);
    EXPECT_EQ (card.getPixelAt (606, 100).getARGB(), 0xffffffffu);
    EXPECT_EQ (card.getPixelAt (613, 100).getARGB(), 0xff111111u);
    EXPECT_EQ (card.getPixelAt (617, 100).getARGB(), 0xff7d7f80u); // the first row ends 36 px in
    // Stripe rows start at y 76 and repeat every 62 px, so this point is 10 px into the fifth row.
    EXPECT_EQ (card.getPixelAt (28 + 31, 76 + 62 * 4 + 10).getARGB(), 0xff111111u); // the last row's
    EXPECT_EQ (card.getPixelAt (28 + 33, 76 + 62 * 4 + 10).getARGB(), 0xff7d7f80u); // 32 px
    EXPECT_EQ (card.getPixelAt (41, 19).getARGB(), 0xff111111u);
    EXPECT_EQ (card.getPixelAt (5, 470).getARGB(), 0xff7d7f80u);
}

TEST (TestCard, TubesBuildIdenticalCardsFromOneSharedRecord)
{
    MarvistrelProcessor processor;
    Tube panelTube (processor), popOutTube (processor);
    Access::buildTestCard (panelTube);
    Access::buildTestCard (popOutTube);

    const auto& a = Access::testCard (panelTube);
    const auto& b = Access::testCard (popOutTube);
    ASSERT_EQ (a.getBounds(), juce::Rectangle<int> (0, 0, 640, 480));
    EXPECT_EQ (a.getFormat(), juce::Image::ARGB);
    // juce::Image equality compares the shared pixel data, not the pixels, so false means two
    // separate images while the grid below shows equal content.
    EXPECT_FALSE (a == b) << "each tube owns its card";
    EXPECT_EQ (Access::grain (panelTube), Access::grain (popOutTube));
    // A grid of every 7th row and 3rd column compares the two cards.
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 3)
            ASSERT_EQ (a.getPixelAt (x, y), b.getPixelAt (x, y)) << x << "," << y;
}
