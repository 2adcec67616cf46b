#include "tube/TestPictures.h"

#include "BinaryData.h"

namespace
{
juce::Image decode (const char* resourceName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);
    if (data == nullptr || size <= 0)
        return {};

    // Whatever image type the decoder hands back, the tube reads pixels directly.
    return juce::SoftwareImageType().convert (juce::ImageCache::getFromMemory (data, size));
}
} // namespace

const TestPictures& testPictures()
{
    // Members are released in reverse order when the module unloads: the sheet, then the scene.
    static const TestPictures pictures { decode ("channelu_png"), decode ("channeluvorra_png") };
    return pictures;
}
