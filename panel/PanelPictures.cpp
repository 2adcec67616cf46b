#include "panel/PanelPictures.h"

#include "BinaryData.h"

const std::array<PanelPictures::StripSource, 8> PanelPictures::stripSources { {
    { "power_png", { 60, 598, 90, 70 }, 2 },
    { "size_png", { 177, 598, 57, 70 }, 9 },
    { "sweep_png", { 244, 598, 57, 70 }, 9 },
    { "bright_png", { 311, 598, 57, 70 }, 8 },
    { "focus_png", { 378, 598, 57, 70 }, 8 },
    { "hold_png", { 457, 598, 64, 70 }, 2 },
    { "channel_png", { 543, 598, 65, 70 }, 7 },
    { "display_png", { 634, 598, 72, 70 }, 3 },
} };

namespace
{
juce::Image decode (const PanelPictures::ResourceLookup& lookup, const char* name)
{
    int size = 0;
    const char* data = lookup (name, size);
    if (data == nullptr || size <= 0)
        return {};

    // The cache keys on the data's address, so a panel opened later shares the decoded picture.
    return juce::ImageCache::getFromMemory (data, size);
}
} // namespace

PanelPictures PanelPictures::load (const ResourceLookup& lookup)
{
    PanelPictures pictures;
    pictures.background = decode (lookup, backgroundResource);

    for (size_t i = 0; i < stripSources.size(); ++i)
    {
        auto& strip = pictures.strips[i];
        strip.image = decode (lookup, stripSources[i].resource);
        strip.bounds = stripSources[i].bounds;
        strip.frames = stripSources[i].frames;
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
