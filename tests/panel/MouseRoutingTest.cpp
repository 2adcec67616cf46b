/*
 * Puts a real panel on the desktop and feeds events into its window peer, so hit testing and
 * listener routing run as they would in a host. Two quick clicks on the tube must open the
 * pop-out. A single click low on the cabinet must open the about overlay.
 */
#include "PanelFixture.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace panelfixture;

// Real mouse events through a window peer: the panel must hear the tube's double-clicks (it is
// the tube's mouse listener), and clicks on the cabinet reach the panel itself.

namespace
{
struct OnDesktop : ::testing::Test
{
    MarvistrelProcessor processor;
    MarvistrelContent panel { processor, noPictures() };
    // Event times start now and grow by 40 ms per event, so the four events of two clicks fall
    // close enough together to count as a double-click.
    juce::int64 time = juce::Time::currentTimeMillis();

    void SetUp() override
    {
        // Without a display there is no peer to send events to.
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "needs a display (run under xvfb)";
        panel.setTopLeftPosition (20, 20);
        panel.addToDesktop (0);
        panel.setVisible (true);
    }

    void TearDown() override
    {
        // Windows the tests open are deleted before the panel leaves the desktop.
        panel.popOut.reset();
        panel.aboutPanel.reset();
        if (panel.isOnDesktop())
            panel.removeFromDesktop();
    }

    void press (juce::Point<float> at, bool down)
    {
        time += 40;
        // The peer tells a press from a release by the change in button modifiers: left button
        // held on the way down, none on the way up.
        const auto mods = down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        panel.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                           juce::MouseInputSource::defaultPressure,
                                           juce::MouseInputSource::defaultOrientation, time);
    }

    void click (juce::Point<float> at)
    {
        press (at, true);
        press (at, false);
    }
};
} // namespace

TEST_F (OnDesktop, ADoubleClickOnTheScreenReachesThePanelAndOpensThePopOut)
{
    // Inside screenBounds (58..702 by 50..533). The panel's top-left is 20,20 on the desktop, but
    // peer coordinates are relative to the panel.
    const juce::Point<float> onScreen (380.0f, 290.0f);
    click (onScreen);
    click (onScreen);
    EXPECT_NE (panel.popOut, nullptr);
}

TEST_F (OnDesktop, AClickOnTheTitleOpensTheAboutOverlay)
{
    // Below the screen's bottom at 533 and above the control strip at 598, so this lands on the
    // cabinet itself.
    click ({ 600.0f, 559.5f });
    EXPECT_NE (panel.aboutPanel, nullptr);
}
