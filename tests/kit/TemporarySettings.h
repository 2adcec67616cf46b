#pragma once

#include <juce_core/juce_core.h>

/** A settings file in a fresh temporary folder, so tests never touch the user's real settings.
    Neither the folder nor the file exists until a store saves. Declare it before any store on
    the file: it removes the folder when it goes, and a store's destructor may still save. */
struct TemporarySettings
{
    TemporarySettings() = default;
    ~TemporarySettings() { root.deleteRecursively(); }

    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("kelvo-settings-test", {});
    juce::File file = root.getChildFile ("kelvoaudio").getChildFile ("Window.settings");

    JUCE_DECLARE_NON_COPYABLE (TemporarySettings)
};
