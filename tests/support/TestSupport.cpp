#include "support/TestSupport.h"

namespace testsupport
{
juce::File outputFolder()
{
    const auto fromEnv = juce::SystemStats::getEnvironmentVariable ("MARVISTREL_TEST_OUTPUT", {});
    auto folder = fromEnv.isNotEmpty() ? juce::File (fromEnv)
                                       : juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("marvistrel-test-output");
    folder.createDirectory();
    return folder;
}

juce::File writePng (const juce::Image& image, const juce::String& fileName)
{
    auto file = outputFolder().getChildFile (fileName);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
    return file;
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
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
