#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <dlfcn.h>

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

   #if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer names the frames of a module from the map it read when the module was first
    // loaded: once JUCE's hosting has unloaded and loaded the module again, its frames in a report
    // are unnamed, and the suppression of JUCE's own lock (tsan.supp) no longer matches. Kept
    // loaded here; unloading is the lifecycle test's subject, in the other builds.
    const auto module = juce::File (hostedBundlePath).getChildFile ("Contents/x86_64-linux/MARVISTREL.so");
    if (dlopen (module.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NODELETE) == nullptr)
    {
        std::fprintf (stderr, "cannot load %s: %s\n", module.getFullPathName().toRawUTF8(), dlerror());
        return 2;
    }
   #endif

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
