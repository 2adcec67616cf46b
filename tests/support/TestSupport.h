#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace testsupport
{
/** Folder for pictures and other files that tests write for people to look at
    (build/test-output under ctest, a temporary folder otherwise). */
juce::File outputFolder();

/** Writes an image as PNG into outputFolder() and returns the file. */
juce::File writePng (const juce::Image& image, const juce::String& fileName);

/** True when both images have the same size and every pixel reads back the same colour
    (whatever their pixel formats). */
bool samePixels (const juce::Image& a, const juce::Image& b);

/** Runs the message loop until the condition holds or the time is up; true when it held. */
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 2000);
} // namespace testsupport
