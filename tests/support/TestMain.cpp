#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Last: Xlib's macros (None, Bool, ...) would break the headers above.
#include "support/XlibForTests.h"

int main (int argc, char** argv)
{
    testsupport::prepareXlib();
    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    return testsupport::exitStatus (result);
}
