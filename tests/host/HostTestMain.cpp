#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Last: Xlib's macros (None, Bool, ...) would break the headers above.
#include "support/XlibForTests.h"

juce::String hostedBundlePath;

int main (int argc, char** argv)
{
    testsupport::prepareXlib();
    ::testing::InitGoogleTest (&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (juce::String (argv[i]).startsWith ("--bundle="))
            hostedBundlePath = juce::File (juce::String (argv[i]).fromFirstOccurrenceOf ("=", false, false)).getFullPathName();

    if (hostedBundlePath.isEmpty())
    {
        std::fprintf (stderr, "usage: test_host --bundle=<path to MARVISTREL.vst3>\n");
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
