#include "PanelFixture.h"

#include "tube/TubeTestAccess.h"

#include <gtest/gtest.h>

using namespace panelfixture;

namespace
{
/** True when the backdrop holds exactly the panel's own pixels under the screen at scale 1. */
void expectBackdropIsThePanelUnderTheScreen (MarvistrelContent& panel)
{
    const auto backdrop = TubeTestAccess::backdrop (panel.tube);
    ASSERT_TRUE (backdrop.isValid());
    ASSERT_EQ (backdrop.getBounds(), juce::Rectangle<int> (0, 0, 644, 483));

    const auto whole = paintPanel (panel, 1.0f);
    const auto s = MarvistrelContent::screenBounds;
    int differing = 0;
    for (int y = 0; y < s.getHeight(); y += 7)
        for (int x = 0; x < s.getWidth(); x += 7)
            if (backdrop.getPixelAt (x, y) != whole.getPixelAt (s.getX() + x, s.getY() + y))
                ++differing;
    EXPECT_EQ (differing, 0);
}
} // namespace

TEST (Backdrop, WithoutPicturesItHoldsTheVectorCabinetUnderTheScreen)
{
    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, noPictures());
    expectBackdropIsThePanelUnderTheScreen (panel);

    // The dark opening fills the middle; the extreme corner lies outside the opening's rounded
    // corner, on the cabinet face.
    const auto backdrop = TubeTestAccess::backdrop (panel.tube);
    EXPECT_EQ (backdrop.getPixelAt (322, 240), juce::Colour (0xff0a0a09));
    EXPECT_NE (backdrop.getPixelAt (0, 0), juce::Colour (0xff0a0a09));
    EXPECT_EQ (backdrop.getPixelAt (0, 0).getAlpha(), 255);
}

TEST (Backdrop, WithPicturesItHoldsTheBackgroundPictureUnderTheScreen)
{
    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, fullPictures());
    expectBackdropIsThePanelUnderTheScreen (panel);

    // Read straight from the pattern: each backdrop pixel shows the background picture's 3 x 3
    // block under that point of the panel, red x / 9 and green y / 8 of the block's pixels.
    const auto backdrop = TubeTestAccess::backdrop (panel.tube);
    const auto s = MarvistrelContent::screenBounds;
    for (int y = 0; y < s.getHeight(); y += 23)
        for (int x = 0; x < s.getWidth(); x += 29)
        {
            const auto expected = backgroundColourAt (3 * (s.getX() + x) + 1, 3 * (s.getY() + y) + 1);
            const auto shown = backdrop.getPixelAt (x, y);
            ASSERT_NEAR (shown.getRed(), expected.getRed(), 1) << x << "," << y;
            ASSERT_NEAR (shown.getGreen(), expected.getGreen(), 1) << x << "," << y;
            ASSERT_EQ (shown.getBlue(), expected.getBlue()) << x << "," << y;
        }
}

TEST (Backdrop, ItIsASoftwareImage)
{
    // The tube reads it pixel by pixel when it builds its bezel.
    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, noPictures());
    const auto backdrop = TubeTestAccess::backdrop (panel.tube);
    EXPECT_EQ (backdrop.getFormat(), juce::Image::ARGB);
    EXPECT_NE (dynamic_cast<juce::SoftwareImageType*> (backdrop.getPixelData()->createType().get()), nullptr);
}
