#include "support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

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
    // Copies of a test program running at once write the same names. Each writes a file that only
    // it has (mkstemp makes the name and the file in one step) and renames it over the picture, so
    // a reader finds one writer's whole picture, never a mix or a half.
    const auto file = outputFolder().getChildFile (fileName);
    std::string ownPath = (file.getFullPathName() + ".XXXXXX").toStdString();
    const int fd = ::mkstemp (ownPath.data());
    if (fd < 0)
        return file;
    ::fchmod (fd, 0644);
    ::close (fd);

    const juce::File own (ownPath);
    bool written = false;
    {
        juce::FileOutputStream out (own);
        written = out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out) && out.getStatus().wasOk();
        out.flush();
        written = written && out.getStatus().wasOk();
    }
    if (! written || ::rename (ownPath.c_str(), file.getFullPathName().toRawUTF8()) != 0)
        own.deleteFile();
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
