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

    // A fresh home: the plug-in keeps its zoom in the user's settings file, and the editor test
    // expects the size an editor opens at when nothing is stored.
    const auto home = juce::File::createTempFile ("marvistrel-host-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    home.deleteRecursively();
    return testsupport::exitStatus (result);
}
