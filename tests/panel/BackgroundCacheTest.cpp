#include "PanelFixture.h"

#include <gtest/gtest.h>

using namespace panelfixture;

namespace
{
std::vector<int> keys (const MarvistrelContent& panel)
{
    std::vector<int> k;
    for (const auto& [width, image] : panel.backgroundCache)
        k.push_back (width);
    return k;
}

struct BackgroundCache : ::testing::Test
{
    MarvistrelProcessor processor;
    MarvistrelContent panel { processor, fullPictures() };
};
} // namespace

TEST (BackgroundCacheOfANewTable, TheBackdropLeavesNoCopyOfTheWholePanelBehind)
{
    const auto table = fullPictures(); // the same picture, no copies made yet
    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, table);
    EXPECT_TRUE (panel.backgroundCache.empty());
    EXPECT_EQ (table.copies.bytesKept(), 0u);
    EXPECT_TRUE (table.copies.backdrop.isValid());
}

TEST_F (BackgroundCache, AZoomOfPointNineAddsACopyOfThatPhysicalSize)
{
    paintPanel (panel, 0.9f);
    EXPECT_EQ (keys (panel), (std::vector<int> { 684 }));
    EXPECT_EQ (panel.backgroundCache[684].getWidth(), 684);
    EXPECT_EQ (panel.backgroundCache[684].getHeight(), 612);
}

TEST_F (BackgroundCache, ASecondPaintAtTheSameSizeReusesTheCopy)
{
    paintPanel (panel, 0.9f);
    const auto* first = panel.backgroundCache[684].getPixelData().get();
    paintPanel (panel, 0.9f);
    EXPECT_EQ (panel.backgroundCache[684].getPixelData().get(), first);
}

TEST_F (BackgroundCache, AtScaleThreeThePictureItselfIsStoredAndDrawn)
{
    const auto image = paintPanel (panel, 3.0f);
    EXPECT_EQ (panel.backgroundCache[2280].getPixelData().get(), fullPictures().background.getPixelData().get());

    // One to one: every device pixel is the picture's own pixel.
    for (auto [x, y] : { std::pair { 0, 0 }, { 1000, 777 }, { 2279, 2039 } })
        EXPECT_EQ (image.getPixelAt (x, y), backgroundColourAt (x, y)) << x << ", " << y;
}

TEST_F (BackgroundCache, AFifthSizeEmptiesTheCacheFirst)
{
    for (auto s : { 0.9f, 1.0f, 1.2f, 1.6f })
        paintPanel (panel, s);
    ASSERT_EQ (keys (panel), (std::vector<int> { 684, 760, 912, 1216 }));

    paintPanel (panel, 1.5f);
    EXPECT_EQ (keys (panel), std::vector<int> { 1140 });
}

TEST_F (BackgroundCache, AnEntryOfTheWrongHeightIsReplaced)
{
    panel.backgroundCache[684] = juce::Image (juce::Image::ARGB, 684, 100, true);
    paintPanel (panel, 0.9f);
    EXPECT_EQ (panel.backgroundCache[684].getHeight(), 612);
    EXPECT_EQ (keys (panel), (std::vector<int> { 684 }));
}

TEST_F (BackgroundCache, TheCopyLandsOnDevicePixelsAtAnyZoom)
{
    // The rescaled copy is drawn one to one, so the painted image equals the copy exactly.
    const auto image = paintPanel (panel, 1.2f);
    const auto& copy = panel.backgroundCache[912];
    for (auto [x, y] : { std::pair { 0, 0 }, { 455, 300 }, { 911, 815 } })
        EXPECT_EQ (image.getPixelAt (x, y), copy.getPixelAt (x, y)) << x << ", " << y;
}

TEST (BackgroundCacheWithoutPicture, TheVectorCabinetNeedsNoCopies)
{
    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, noPictures());
    paintPanel (panel, 0.9f);
    EXPECT_TRUE (panel.backgroundCache.empty());
}

TEST (BackgroundCacheFinePrint, ShrinkingKeepsEveryPixelOfThePictureIn)
{
    // Hairlines one picture pixel wide, every third column: at zoom 1 each panel pixel covers one
    // of them, so every copy pixel must come out a third lit. Sampling only the nearest 2 x 2
    // source pixels would miss the hairlines altogether (or catch them whole).
    auto table = noPictures();
    table.background = patternImage (2280, 2040, [] (int x, int) { return x % 3 == 0 ? juce::Colours::white : juce::Colours::black; });

    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, table);
    paintPanel (panel, 1.0f);
    const auto& copy = panel.backgroundCache[760];
    ASSERT_EQ (copy.getWidth(), 760);

    double sum = 0.0;
    int darkest = 255, brightest = 0;
    for (int x = 8; x < 752; ++x)
    {
        const int level = copy.getPixelAt (x, 300).getGreen();
        sum += level;
        darkest = std::min (darkest, level);
        brightest = std::max (brightest, level);
    }
    EXPECT_NEAR (sum / 744.0, 85.0, 10.0);
    EXPECT_GT (darkest, 30);
    EXPECT_LT (brightest, 170);
}
