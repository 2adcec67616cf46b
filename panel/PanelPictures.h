#pragma once

#include "panel/PictureStrip.h"

#include <array>
#include <functional>

/** The front panel's picture material: the whole panel and one strip per control, all at three
    times the panel's logical size. Read-only once built; shared by every panel of the process. */
struct PanelPictures
{
    juce::Image background;
    std::array<controls::PictureStrip, 8> strips;

    /** Where each strip comes from and where its control sits. Entries in the order of `strips`:
        power, size, sweep, bright, focus, hold, channel, display. The panel picture generator
        uses the same table to cut its strips. */
    struct StripSource
    {
        const char* resource;
        juce::Rectangle<int> bounds;
        int frames;
    };

    static constexpr const char* backgroundResource = "background_png";
    static constexpr int scale = 3;
    static const std::array<StripSource, 8> stripSources;

    /** Finds an embedded resource's bytes by name; null (and any size) when there is none. */
    using ResourceLookup = std::function<const char* (const char* name, int& size)>;

    /** Decodes whatever the lookup provides. A missing or undecodable picture leaves a null
        image in its entry; bounds and frame counts are set regardless. */
    static PanelPictures load (const ResourceLookup& lookup);
};

/** The process-wide table, decoded from the embedded resources on the first call. */
const PanelPictures& getPanelPictures();
