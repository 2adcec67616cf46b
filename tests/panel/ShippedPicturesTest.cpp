#include "PanelFixture.h"

#include <gtest/gtest.h>

// The embedded artwork: the panel draws strip frames over the background, so a frame that is not
// an exact, opaque crop of the panel around its control would show a seam or a hole.

namespace
{
bool isOpaque (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
            if (data.getPixelColour (x, y).getAlpha() != 255)
                return false;
    return true;
}

/** Mean absolute difference per channel between two images of equal size. */
double meanDifference (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    double sum = 0.0;
    for (int y = 0; y < da.height; ++y)
        for (int x = 0; x < da.width; ++x)
        {
            const auto p = da.getPixelColour (x, y), q = db.getPixelColour (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                   + std::abs (p.getBlue() - q.getBlue());
        }
    return sum / (3.0 * da.width * da.height);
}

int defaultFrame (size_t entry)
{
    // power on, size 4, sweep 3, bright 4, focus 4, hold off, channel "1", Wave
    constexpr int frames[] = { 1, 4, 3, 4, 4, 0, 1, 0 };
    return frames[entry];
}
} // namespace

TEST (ShippedPictures, TheBackgroundIsTheWholePanelOpaqueButForItsRoundedCorners)
{
    const auto background = getPanelPictures().fullBackground();
    ASSERT_TRUE (background.isValid());
    EXPECT_EQ (background.getWidth(), 2280);
    EXPECT_EQ (background.getHeight(), 2040);
    EXPECT_EQ (background.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (background.getPixelAt (2279, 2039).getAlpha(), 0);
    EXPECT_TRUE (isOpaque (background.getClippedImage ({ 60, 60, 2160, 1920 })));
}

TEST (ShippedPictures, EveryFrameIsAnOpaqueCropOfThePanelAtItsBounds)
{
    const auto& table = getPanelPictures();
    const auto background = table.fullBackground();
    ASSERT_TRUE (background.isValid());
    for (size_t i = 0; i < 8; ++i)
    {
        const auto& strip = table.strips[i];
        ASSERT_TRUE (strip.image.isValid()) << i;
        EXPECT_EQ (strip.image.getWidth(), strip.bounds.getWidth() * 3) << i;
        EXPECT_EQ (strip.image.getHeight(), 210 * strip.frames) << i;
        EXPECT_TRUE (isOpaque (strip.image)) << i;

        // The frame of the parameter's default state is the background's own picture there.
        const auto frame = strip.image.getClippedImage ({ 0, 210 * defaultFrame (i), strip.image.getWidth(), 210 });
        const auto crop = background.getClippedImage (strip.bounds * 3);
        EXPECT_LT (meanDifference (frame, crop), 0.5) << i;

        // The other frames show the control in other states.
        for (int f = 0; f < strip.frames; ++f)
            if (f != defaultFrame (i))
                EXPECT_GT (meanDifference (strip.image.getClippedImage ({ 0, 210 * f, strip.image.getWidth(), 210 }), crop), 0.5)
                    << i << " frame " << f;
    }
}
