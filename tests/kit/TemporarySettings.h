#pragma once

#include "support/TemporaryFolder.h"

/** A settings file in a temporary folder of this process's own, so tests never touch the user's
    real settings nor those of another copy of the tests running at the same time. The folder
    exists at once; the maker's folder inside it and the file only once a store saves. Declare
    it before any store on the file: it removes the folder when it goes, and a store's destructor
    may still save. */
struct TemporarySettings
{
    testsupport::TemporaryFolder folder { "kelvo-settings-test" };
    const juce::File root = folder.getFolder();
    const juce::File file = root.getChildFile ("kelvoaudio").getChildFile ("Window.settings");
};
