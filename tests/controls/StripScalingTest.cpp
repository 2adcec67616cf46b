#include "panel/Pictured.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
/** A strip of the knobs' layout at 3 x: nine frames of 171 x 210 pixels. */
controls::PictureStrip knobStrip (std::function<juce::Colour (int x, int y)> colourAt)
{
    controls::PictureStrip strip;
    strip.frames = 9;
    strip.bounds = { 177, 598, 57, 70 };
    strip.image = juce::Image (juce::Image::ARGB, 171, 210 * 9, false);
    juce::Image::BitmapData data (strip.image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < strip.image.getHeight(); ++y)
        for (int x = 0; x < strip.image.getWidth(); ++x)
            data.setPixelColour (x, y, colourAt (x, y));
    return strip;
}

/** Frame `index` drawn by `pictured` into the knob's 57 x 70 area at a display scale. */
juce::Image drawnAt (controls::Pictured& pictured, const controls::PictureStrip& strip, int index, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (57.0f * scale), juce::roundToInt (70.0f * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    pictured.drawFrame (strip, g, index, { 0, 0, 57, 70 });
    return image;
}

const std::vector<juce::Colour> frameColours { juce::Colours::red,    juce::Colours::lime,   juce::Colours::blue,
                                               juce::Colours::yellow, juce::Colours::cyan,   juce::Colours::magenta,
                                               juce::Colours::white,  juce::Colours::orange, juce::Colours::purple };
} // namespace

TEST (StripScaling, ShrinkingKeepsEveryPixelOfTheFrameIn)
{
    // Hairlines one picture pixel wide, every third column: at zoom 1 each device pixel covers
    // one of them and must come out a third lit. Blending only the 2 x 2 source pixels nearest
    // each device pixel misses the hairlines altogether (dark columns) or catches them whole.
    const auto strip = knobStrip ([] (int x, int) { return x % 3 == 0 ? juce::Colours::white : juce::Colours::black; });

    for (const float scale : { 1.0f, 0.9f })
    {
        controls::Pictured pictured;
        const auto image = drawnAt (pictured, strip, 4, scale);
        const int y = image.getHeight() / 2;

        double sum = 0.0;
        int darkest = 255, brightest = 0;
        for (int x = 1; x < image.getWidth() - 1; ++x)
        {
            const int level = image.getPixelAt (x, y).getGreen();
            sum += level;
            darkest = std::min (darkest, level);
            brightest = std::max (brightest, level);
        }
        EXPECT_NEAR (sum / (image.getWidth() - 2), 85.0, 10.0) << "scale " << scale;
        EXPECT_GT (darkest, 30) << "scale " << scale;
        EXPECT_LT (brightest, 170) << "scale " << scale;
    }
}

TEST (StripScaling, EveryFrameOfTheCopyStaysItsOwnColour)
{
    // At 0.6 the frames halve to 105 rows and then to 52.5 if the strip were halved whole: rows
    // of neighbouring frames would mix at every seam.
    const auto strip = knobStrip ([] (int, int y) { return frameColours[(size_t) (y / 210)]; });
    controls::Pictured pictured;
    drawnAt (pictured, strip, 0, 0.6f);

    const auto& copy = pictured.scaled.image;
    ASSERT_EQ (copy.getBounds(), juce::Rectangle<int> (34, 42 * 9));
    for (int y = 0; y < copy.getHeight(); ++y)
        for (int x : { 0, 17, 33 })
            ASSERT_EQ (copy.getPixelAt (x, y), frameColours[(size_t) (y / 42)]) << x << ", " << y;
}

TEST (StripScaling, TheCopyFollowsTheScaleAndOnlyTheLatestIsKept)
{
    const auto strip = knobStrip ([] (int x, int y) { return juce::Colour ((juce::uint8) x, (juce::uint8) (y / 8), (juce::uint8) 0x40); });
    controls::Pictured pictured;

    // Each row: the display scale and the frame size on the device (0 x 0: drawn from the strip).
    const struct { float scale; juce::Rectangle<int> frame; } cases[] = {
        { 0.9f, { 51, 63 } }, { 1.0f, { 57, 70 } }, { 0.6f, { 34, 42 } }, { 3.0f, {} }, { 2.0f, { 114, 140 } },
    };
    for (const auto& c : cases)
    {
        drawnAt (pictured, strip, 2, c.scale);
        EXPECT_EQ (pictured.scaled.frameSize, c.frame) << "scale " << c.scale;
        EXPECT_EQ (pictured.scaled.image.getBounds(), c.frame.withHeight (c.frame.getHeight() * 9)) << "scale " << c.scale;
    }

    // Painting again at the same size reuses the copy.
    const auto* pixels = pictured.scaled.image.getPixelData().get();
    drawnAt (pictured, strip, 5, 2.0f);
    EXPECT_EQ (pictured.scaled.image.getPixelData().get(), pixels);

    // Another picture at the same size replaces it.
    const auto other = knobStrip ([] (int, int) { return juce::Colours::grey; });
    drawnAt (pictured, other, 5, 2.0f);
    EXPECT_EQ (pictured.scaled.source, other.image);
    EXPECT_EQ (pictured.scaled.image.getPixelAt (50, 300), juce::Colours::grey);
}

TEST (StripScaling, AtThreeTheFrameIsTheStripsOwnPixelsAndTheCopyIsCut)
{
    // Frame 3 drawn from the copy at 1 x, then at 3 x: the copy is dropped and every device
    // pixel is the strip's own.
    const auto strip = knobStrip ([] (int x, int y) { return juce::Colour ((juce::uint8) x, (juce::uint8) (y % 210), (juce::uint8) (y / 210 * 20)); });
    controls::Pictured pictured;

    const auto small = drawnAt (pictured, strip, 3, 1.0f);
    for (auto [x, y] : { std::pair { 0, 0 }, { 28, 35 }, { 56, 69 } })
        EXPECT_EQ (small.getPixelAt (x, y), pictured.scaled.image.getPixelAt (x, 70 * 3 + y)) << x << ", " << y;

    const auto full = drawnAt (pictured, strip, 3, 3.0f);
    EXPECT_FALSE (pictured.scaled.image.isValid());
    for (auto [x, y] : { std::pair { 0, 0 }, { 100, 150 }, { 170, 209 } })
        EXPECT_EQ (full.getPixelAt (x, y), strip.image.getPixelAt (x, 210 * 3 + y)) << x << ", " << y;
}
