/*
 * Helpers for the tests: choosing where output files go, writing PNGs there, comparing images
 * pixel by pixel, and running the message loop until a condition holds.
 */
#include "support/TestSupport.h"

#include "support/WholeFile.h"

#include <cstdio>

namespace testsupport
{
juce::File outputFolder()
{
    const auto fromEnv = juce::SystemStats::getEnvironmentVariable ("MARVISTREL_TEST_OUTPUT", {});
    // MARVISTREL_TEST_OUTPUT is used only when it is set and not empty.
    auto folder = fromEnv.isNotEmpty() ? juce::File (fromEnv)
                                       : juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("marvistrel-test-output");
    folder.createDirectory();
    return folder;
}

juce::File writePng (const juce::Image& image, const juce::String& fileName)
{
    const auto file = outputFolder().getChildFile (fileName);
    juce::MemoryOutputStream png;
    // If encoding fails, nothing is written, yet the file is still returned, so it may not exist.
    if (juce::PNGImageFormat().writeImageToStream (image, png))
        writeWholeFile (file.getFullPathName().toStdString(),
                        [&] (FILE* out) { return std::fwrite (png.getData(), 1, png.getDataSize(), out) == png.getDataSize(); });
    return file;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    // The condition is tested before any waiting, and the deadline only between dispatch runs of
    // up to 5 ms, so a timeout can come slightly late.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}
} // namespace testsupport
