#include "tube/CopyPicture.h"

#include "tube/PictureSize.h"

#include <cstring>

void copyPicture (const juce::Image& source, juce::Image& destination)
{
    constexpr int width = pictureWidth;
    constexpr int height = pictureHeight;
    jassert (source.getWidth() == width && source.getHeight() == height);
    // A working copy is made on its first use: it is only needed while an effect runs.
    if (! destination.isValid())
        destination = juce::Image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());

    jassert (destination.getWidth() == width && destination.getHeight() == height);

    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (destination, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
        std::memcpy (to.getLinePointer (y), from.getLinePointer (y), (size_t) width * 4);
}
