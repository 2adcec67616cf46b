#include "kit/LocalTreeQueries.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

// Last: Xlib's macros (None, Bool, ...) would break the headers above.
#include "support/XlibForTests.h"

int main (int argc, char** argv)
{
    testsupport::prepareXlib();
    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        // Our windows only ever open inside an editor, and making one has JUCE ask the X server
        // about windows through XCB, whose errors come back to JUCE (ScaledEditor). The tests show
        // parts of the editor on windows of their own, so each program starts as an editor would
        // leave it. Otherwise JUCE's focus check asks about whichever window has the focus: on an
        // X server shared with other programs (ctest -j, copies side by side) another program's,
        // which may be destroyed that very moment, and the error fails whatever test is running.
        if (std::getenv ("DISPLAY") != nullptr)
            kelvo::hostwindows::answerTreeQueriesLocally();
        result = RUN_ALL_TESTS();
    }
    return testsupport::exitStatus (result);
}
