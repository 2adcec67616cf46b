/*
 * Calls the panel's mouse handlers directly with hand-built events to test the about overlay and
 * the pop-out window. A click over either zone opens aboutPanel as the front child covering the
 * panel, a double click on the tube toggles popOut, and mouseMove sets a hand cursor over the
 * zones. Closing either one goes through a close posted to the message loop. The tests therefore
 * pump the loop to see the deletion, and check that repeated closes, a refilled member and a
 * destroyed panel leave nothing behind.
 */
#include "PanelFixture.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace panelfixture;

namespace
{
// The event's component and originator are both on, so at is in that component's own coordinates.
// Only the click count and the dragged flag vary between tests.
juce::MouseEvent mouseEvent (juce::Component& on, juce::Point<float> at, int clicks = 1, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             at,
             juce::ModifierKeys(),
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &on,
             &on,
             now,
             at,
             now,
             clicks,
             dragged };
}

/** Lets every message already posted run. */
void runPostedMessages()
{
    // The message queue runs in order, so once this late message has set done, every message
    // queued before it has run.
    bool done = false;
    juce::MessageManager::callAsync ([&done] { done = true; });
    testsupport::pumpUntil ([&done] { return done; });
}

const juce::Point<float> overTitle { 600.0f, 559.5f };
const juce::Point<float> overWordmark { 120.0f, 559.5f };

struct AboutOverlay : ::testing::Test
{
    MarvistrelProcessor processor;
    // noPictures gives the vector cabinet, so no background copies are made.
    MarvistrelContent panel { processor, noPictures() };
};
} // namespace

TEST_F (AboutOverlay, AnUndraggedClickOnEitherZoneOpensItOverTheWholePanel)
{
    for (auto at : { overTitle, overWordmark })
    {
        // Emptied before each zone, so an overlay left from the previous one can't block the next
        // opening.
        panel.aboutPanel.reset();
        panel.mouseUp (mouseEvent (panel, at));
        ASSERT_NE (panel.aboutPanel, nullptr);
        EXPECT_EQ (panel.aboutPanel->getBounds(), panel.getLocalBounds());
        EXPECT_EQ (panel.aboutPanel->getParentComponent(), &panel);
        // The last child is the frontmost one, in front of the tube.
        EXPECT_EQ (panel.getChildComponent (panel.getNumChildComponents() - 1), panel.aboutPanel.get());
        // Opening also writes the colours of aboutTheme.
        EXPECT_EQ (panel.aboutTheme.accent, juce::Colour (0xfff3b13d));
    }
}

TEST_F (AboutOverlay, ADraggedClickOrAClickOnTheTubeOpensNothing)
{
    // The dragged flag alone stops it opening.
    panel.mouseUp (mouseEvent (panel, overTitle, 1, true));
    EXPECT_EQ (panel.aboutPanel, nullptr);

    // Positions of the tube's events are its own; this one would be over the title on the panel.
    panel.mouseUp (mouseEvent (panel.tube, overTitle));
    EXPECT_EQ (panel.aboutPanel, nullptr);

    // A point on the panel outside both zones.
    panel.mouseUp (mouseEvent (panel, { 300.0f, 300.0f }));
    EXPECT_EQ (panel.aboutPanel, nullptr);
}

TEST_F (AboutOverlay, WhileOneExistsAClickOpensNoOther)
{
    panel.showAbout();
    auto* first = panel.aboutPanel.get();
    panel.mouseUp (mouseEvent (panel, overTitle));
    // The click leaves the existing overlay in place rather than replacing it.
    EXPECT_EQ (panel.aboutPanel.get(), first);
}

TEST_F (AboutOverlay, DismissDeletesItOnlyOnALaterTurnOfTheMessageLoop)
{
    panel.showAbout();
    juce::Component::SafePointer<juce::Component> overlay (panel.aboutPanel.get());

    // onDismiss only queues the deletion, so the overlay must still exist until the loop turns.
    panel.aboutPanel->onDismiss();
    EXPECT_NE (overlay, nullptr);
    runPostedMessages();
    EXPECT_EQ (overlay, nullptr);
    EXPECT_EQ (panel.aboutPanel, nullptr);
}

TEST_F (AboutOverlay, TwoDismissRequestsDeleteItOnce)
{
    panel.showAbout();
    // A copy of the callback, called twice so two closes are queued; after they run, the member
    // must be empty and reopening must still work.
    auto dismiss = panel.aboutPanel->onDismiss;
    dismiss();
    dismiss();
    runPostedMessages();
    EXPECT_EQ (panel.aboutPanel, nullptr);

    // Reopening works and the colours are written again.
    panel.aboutTheme = {};
    panel.mouseUp (mouseEvent (panel, overWordmark));
    ASSERT_NE (panel.aboutPanel, nullptr);
    EXPECT_EQ (panel.aboutTheme.panel, juce::Colour (0xff221f1b));
}

TEST_F (AboutOverlay, ACloseThatRunsAfterARefillDeletesWhatTheMemberHoldsThen)
{
    panel.showAbout();
    auto dismiss = panel.aboutPanel->onDismiss;
    // This close is queued for the first overlay, but the member is refilled before it runs. The
    // test requires it to delete what the member holds at that point.
    dismiss();
    panel.aboutPanel.reset();
    panel.showAbout();
    juce::Component::SafePointer<juce::Component> second (panel.aboutPanel.get());
    runPostedMessages();
    EXPECT_EQ (second, nullptr);
}

TEST (DeferredClose, AQueuedCloseFindsThePanelGoneAndDoesNothing)
{
    MarvistrelProcessor processor;
    // std::optional destroys and rebuilds the panel in the same storage, which the second half
    // depends on.
    std::optional<MarvistrelContent> panel (std::in_place, processor, noPictures());
    panel->showAbout();
    juce::Component::SafePointer<juce::Component> overlay (panel->aboutPanel.get());
    auto dismiss = panel->aboutPanel->onDismiss;

    dismiss();
    panel.reset(); // the host closes the editor before the message loop runs
    // Destroying the panel deletes its overlay at once, without waiting for the queue.
    EXPECT_EQ (overlay, nullptr);

    // The next panel, built in the very same memory, opens its own overlay: the queued close
    // must find its own panel gone and leave this one's overlay open.
    panel.emplace (processor, noPictures());
    panel->showAbout();
    auto* nextOverlay = panel->aboutPanel.get();
    // The first panel's queued close runs here and must leave the new overlay alone, even though
    // the new panel sits at the same address.
    runPostedMessages();
    EXPECT_EQ (panel->aboutPanel.get(), nextOverlay);
}

TEST (PopOut, ADoubleClickOnTheScreenOpensItAndASecondClosesIt)
{
    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, noPictures());

    panel.mouseDoubleClick (mouseEvent (panel, { 300.0f, 300.0f }, 2));
    EXPECT_EQ (panel.popOut, nullptr); // outside the screen: nothing

    // The event comes from the tube, so (300, 200) is in the tube's coordinates.
    panel.mouseDoubleClick (mouseEvent (panel.tube, { 300.0f, 200.0f }, 2));
    ASSERT_NE (panel.popOut, nullptr);
    ASSERT_TRUE (panel.popOut->onClose != nullptr);

    // The second double click closes the window at once, with no turn of the loop.
    panel.mouseDoubleClick (mouseEvent (panel.tube, { 300.0f, 200.0f }, 2));
    EXPECT_EQ (panel.popOut, nullptr);
}

TEST (PopOut, ItsCloseButtonClosesItThroughTheDeferredClose)
{
    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, noPictures());
    panel.mouseDoubleClick (mouseEvent (panel.tube, { 300.0f, 200.0f }, 2));
    ASSERT_NE (panel.popOut, nullptr);

    // Each press queues a close, yet the window stays until the loop runs; the member is then
    // empty.
    panel.popOut->closeButtonPressed();
    panel.popOut->closeButtonPressed();
    EXPECT_NE (panel.popOut, nullptr);
    runPostedMessages();
    EXPECT_EQ (panel.popOut, nullptr);
}

TEST (PopOut, ClosingThePanelWithTheWindowOpenDeletesItAndLeavesQueuedClosesHarmless)
{
    MarvistrelProcessor processor;
    auto panel = std::make_unique<MarvistrelContent> (processor, noPictures());
    panel->mouseDoubleClick (mouseEvent (panel->tube, { 300.0f, 200.0f }, 2));
    ASSERT_NE (panel->popOut, nullptr);
    juce::Component::SafePointer<juce::Component> window (panel->popOut.get());

    panel->popOut->closeButtonPressed();
    // The queued close outlives the panel; runPostedMessages then runs it with both panel and
    // window gone, and the test passes if that does nothing.
    panel.reset();
    EXPECT_EQ (window, nullptr);
    runPostedMessages();
}

TEST_F (AboutOverlay, ThePointerTurnsIntoAHandOverTheZonesOfThePanelOnly)
{
    panel.mouseMove (mouseEvent (panel, overTitle));
    EXPECT_EQ (panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    panel.mouseMove (mouseEvent (panel.tube, overTitle)); // the tube's own coordinates
    EXPECT_EQ (panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    panel.mouseMove (mouseEvent (panel, overWordmark));
    EXPECT_EQ (panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    // Off both zones the cursor goes back to normal.
    panel.mouseMove (mouseEvent (panel, { 300.0f, 300.0f }));
    EXPECT_EQ (panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}
