#include "panel/PanelPictures.h"

#include "BinaryData.h"

namespace
{
bool isOpaque (const juce::Image& image)
{
    if (! image.hasAlphaChannel())
        return true;

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < data.height; ++y)
    {
        const auto* pixel = data.getLinePointer (y);
        for (int x = 0; x < data.width; ++x, pixel += data.pixelStride)
            if (reinterpret_cast<const juce::PixelARGB*> (pixel)->getAlpha() != 255)
                return false;
    }
    return true;
}

/** An opaque picture as a 3-byte software image. Copying opaque pixels onto it is exact, and
    drawing it later gives what the 4-byte picture would have given. */
juce::Image withoutAlpha (const juce::Image& opaque)
{
    juce::Image rgb (juce::Image::RGB, opaque.getWidth(), opaque.getHeight(), false, juce::SoftwareImageType());
    juce::Graphics g (rgb);
    g.drawImageAt (opaque, 0, 0);
    return rgb;
}

/** Decodes a strip, keeping it without alpha when it has none to show. The image cache keys on
    the data's address, as its own loader does, so a table built later shares the decoded strip. */
juce::Image decodeStrip (const char* data, int size)
{
    const auto key = (juce::int64) (juce::pointer_sized_int) data;
    if (auto cached = juce::ImageCache::getFromHashCode (key); cached.isValid())
        return cached;

    auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
    if (image.isValid() && isOpaque (image))
        image = withoutAlpha (image);

    juce::ImageCache::addImageToCache (image, key);
    return image;
}
} // namespace

bool PanelPictures::hasBackground() const
{
    return background.isValid() || backgroundData != nullptr;
}

juce::Image PanelPictures::fullBackground() const
{
    if (background.isValid() || backgroundData == nullptr)
        return background;

    if (auto held = juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) backgroundData); held.isValid())
        return held;

    ++backgroundDecodes;
    return juce::ImageCache::getFromMemory (backgroundData, backgroundDataSize);
}

void PanelPictures::releaseUnheldPictures()
{
    // The image cache would keep an unheld picture for seconds more; anything asked for again
    // is simply decoded again.
    juce::ImageCache::releaseUnusedImages();
}

PanelPictures PanelPictures::load (const ResourceLookup& lookup)
{
    PanelPictures pictures;

    int size = 0;
    if (const char* data = lookup (backgroundResource, size); data != nullptr && size > 0)
    {
        // Decoded once here to know that it decodes; the panel that asked for the table takes
        // this same decoded picture from the image cache for its first copies.
        if (juce::ImageCache::getFromMemory (data, size).isValid())
        {
            pictures.backgroundData = data;
            pictures.backgroundDataSize = size;
        }
    }

    for (const auto& control : panelControls)
    {
        auto& strip = pictures.strips[(size_t) control.id];
        size = 0;
        if (const char* data = lookup (control.strip, size); data != nullptr && size > 0)
            strip.image = decodeStrip (data, size);
        strip.bounds = control.bounds;
        strip.frames = control.frames;
    }

    return pictures;
}

const PanelPictures& getPanelPictures()
{
    // Built once per process under the language's once-only initialisation; if decoding throws
    // (memory exhausted), the partial table is released and the next call starts over.
    static const PanelPictures pictures = PanelPictures::load ([] (const char* name, int& size)
    {
        return BinaryData::getNamedResource (name, size);
    });
    return pictures;
}
