#pragma once

#include "panel/BackgroundCopies.h"
#include "panel/PanelControl.h"
#include "panel/PictureStrip.h"

#include <array>
#include <functional>

/** The front panel's picture material: the whole panel and one strip per control, all at three
    times the panel's logical size. Read-only once built; shared by every panel of the process.

    The whole-panel picture is by far the biggest piece (2280 x 2040 ARGB, 18.6 MB decoded) and a
    panel only needs it to make its copies at the display's physical size, so the table built from
    the embedded resources does not hold it decoded: it keeps the PNG data and decodes it when a
    panel asks (`fullBackground`), shared through JUCE's image cache while any panel holds it. */
struct PanelPictures
{
    /** The whole panel when the table holds it decoded (tables made up whole, as tests do); empty
        in the table built from the resources, which keeps `backgroundData` instead. */
    juce::Image background;
    /** One strip per control, entry i for the control of PanelControl::Id i. */
    std::array<controls::PictureStrip, PanelControl::count> strips;

    /** The whole panel's PNG data when it decodes, else null. */
    const char* backgroundData = nullptr;
    int backgroundDataSize = 0;

    /** The whole panel rescaled to the physical sizes panels were shown at, for every panel of
        the process that uses this table. */
    mutable BackgroundCopies copies;
    /** How often the whole panel was decoded for `fullBackground` (not counting `load`'s check). */
    mutable int backgroundDecodes = 0;

    static constexpr const char* backgroundResource = "background_png";
    static constexpr int scale = 3;

    /** True when there is a whole-panel picture, held or to be decoded. */
    bool hasBackground() const;

    /** The whole panel at 2280 x 2040: `background` when held, else decoded from `backgroundData`
        (the same pixels object for every caller while anyone still holds it); null when there is
        no picture. Message thread. */
    juce::Image fullBackground() const;

    /** Lets go of decoded pictures that no one holds any more (the whole-panel picture once no
        panel holds it). Message thread. */
    static void releaseUnheldPictures();

    /** Finds an embedded resource's bytes by name; null (and any size) when there is none. */
    using ResourceLookup = std::function<const char* (const char* name, int& size)>;

    /** Decodes whatever the lookup provides, one picture at a time. Strips without a single
        transparent pixel are kept as RGB (3 bytes a pixel instead of 4; the same pixels when
        drawn). A missing or undecodable picture leaves a null image (or no background data) in
        its entry; bounds and frame counts (from `panelControls`) are set regardless. */
    static PanelPictures load (const ResourceLookup& lookup);
};

/** The process-wide table, decoded from the embedded resources on the first call. */
const PanelPictures& getPanelPictures();
