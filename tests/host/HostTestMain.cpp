#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <cstdlib>

juce::String hostedBundlePath;

namespace
{
int ignoreXError (Display*, XErrorEvent*) { return 0; }
} // namespace

int main (int argc, char** argv)
{
    // A console program is no JUCEApplication: JUCE sets up neither Xlib threading nor its
    // tolerant error handler, and the plug-in's editor needs both under Xvfb.
    if (std::getenv ("DISPLAY") != nullptr)
    {
        XInitThreads();
        XSetErrorHandler (ignoreXError);
    }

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
