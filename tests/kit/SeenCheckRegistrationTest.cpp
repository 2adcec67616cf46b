// Inside a plug-in, every change to JUCE's set of descriptor callbacks makes JUCE's VST3 client
// unregister and register again all of its handlers with the host's run loop. Frame ticks run
// inside that loop's dispatch, so asking whether a component is seen must never change the set.

#include "kit/SeenCheck.h"
#include "support/TestSupport.h"

#include <juce_events/native/juce_EventLoopInternal_linux.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

// Last: Xlib's macros (None, Bool, ...) would break the headers above.
#include "support/HostWindows.h"

namespace
{
struct CallbackChanges final : juce::LinuxEventLoopInternal::Listener
{
    CallbackChanges() { juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this); }
    ~CallbackChanges() override { juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this); }

    void fdCallbacksChanged() override { ++count; }

    int count = 0;
};
} // namespace

TEST (SeenCheck, AskingChangesNoDescriptorCallbacksOnlyMakingAndDeletingDo)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    testsupport::HostWindows host;
    juce::Component editor;
    editor.setSize (300, 200);
    editor.addToDesktop (0, (void*) host.box);
    editor.setVisible (true);

    std::optional<kelvo::hostwindows::SeenCheck> first, second;
    {
        // Making the first check (the editor being made, in the host's call) may register.
        CallbackChanges made;
        first.emplace (editor);
        EXPECT_GT (made.count, 0) << "no check in the process yet: the watch's connection is new";
    }

    CallbackChanges asked;
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return first->isSeen(); }));
    // A second check on the same process (the pop-out picture, made from a mouse click) and the
    // window it asks about: still nothing.
    second.emplace (editor);
    EXPECT_TRUE (second->isSeen());
    second.reset();
    first->readPendingEvents();
    EXPECT_EQ (asked.count, 0) << "a check changed the run loop's descriptors while being asked";

    CallbackChanges deleted;
    first.reset();
    EXPECT_GT (deleted.count, 0) << "the last check lets the watch's connection go";
    editor.removeFromDesktop();
}
