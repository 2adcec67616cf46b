#include "PanelFixture.h"

#include "tube/TubeTestAccess.h"

#include <gtest/gtest.h>

using namespace panelfixture;

// The tube repaints itself every frame; on screen the cabinet is not painted again under it.
TEST (PaintUnderTube, OnScreenTheCabinetLeavesOutWhatTheTubeCoversButNotTheBackdrop)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display (run under xvfb)";

    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, fullPictures());
    const auto s = MarvistrelContent::screenBounds;

    // Off screen (snapshots, the tests' own paints) the panel paints everything.
    const auto offScreen = paintPanel (panel, 0.9f);
    const auto wholeAtScaleOne = paintPanel (panel, 1.0f);
    EXPECT_EQ (offScreen.getPixelAt (juce::roundToInt (s.getCentreX() * 0.9f), juce::roundToInt (s.getCentreY() * 0.9f)).getAlpha(), 255);

    panel.addToDesktop (0);
    panel.setVisible (true);
    const auto onScreen = paintPanel (panel, 0.9f);

    // Device pixels wholly under the tube stay untouched; those it shares with the cabinet at its
    // edges (x 52 and 631, y 479 at 0.9) and everything around it are painted.
    EXPECT_EQ (onScreen.getPixelAt (300, 240).getAlpha(), 0);
    EXPECT_EQ (onScreen.getPixelAt (53, 46).getAlpha(), 0);
    EXPECT_EQ (onScreen.getPixelAt (630, 478).getAlpha(), 0);
    for (auto [x, y] : { std::pair { 52, 200 }, { 631, 200 }, { 300, 479 }, { 300, 44 }, { 10, 10 }, { 300, 600 } })
        EXPECT_EQ (onScreen.getPixelAt (x, y), offScreen.getPixelAt (x, y)) << x << ", " << y;

    // A paint that lies within the screen is the backdrop being made: it holds the cabinet.
    panel.resized();
    const auto backdrop = TubeTestAccess::backdrop (panel.tube);
    int differing = 0;
    for (int y = 0; y < s.getHeight(); y += 5)
        for (int x = 0; x < s.getWidth(); x += 5)
            if (backdrop.getPixelAt (x, y) != wholeAtScaleOne.getPixelAt (s.getX() + x, s.getY() + y))
                ++differing;
    EXPECT_EQ (differing, 0);

    panel.removeFromDesktop();
}
