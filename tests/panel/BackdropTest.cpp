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
