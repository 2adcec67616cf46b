#pragma once

#include "panel/MarvistrelContent.h"
#include "panel/PanelPictures.h"
#include "processor/MarvistrelProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Picture tables and painting helpers shared by the panel tests. */
namespace panelfixture
{
/** A table without a single picture: the panel draws its vector cabinet. */
inline const PanelPictures& noPictures()
{
    static const auto table = PanelPictures::load ([] (const char*, int&) -> const char* { return nullptr; });
    return table;
}

/** A colour that tells where in the 3 x background a pixel came from. */
inline juce::Colour backgroundColourAt (int x, int y)
{
    return juce::Colour ((juce::uint8) (x / 9), (juce::uint8) (y / 8), (juce::uint8) 0x40);
}

inline juce::Image patternImage (int width, int height, std::function<juce::Colour (int, int)> colourAt)
{
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            data.setPixelColour (x, y, colourAt (x, y));
    return image;
}

/** A full table of made-up pictures of the real sizes: a smooth background pattern and strips of
    one flat colour each (entry i in grey level 20 i + 40). `missingStrip` leaves that entry
    without a picture. */
inline PanelPictures makePictures (bool withBackground, int missingStrip = -1)
{
    PanelPictures table = noPictures();
    if (withBackground)
        table.background = patternImage (2280, 2040, backgroundColourAt);

    for (const auto& control : panelControls)
    {
        const int i = control.id;
        auto& strip = table.strips[(size_t) i];
        strip.bounds = control.bounds;
        strip.frames = control.frames;
        if (i != missingStrip)
        {
            const auto grey = (juce::uint8) (20 * i + 40);
            strip.image = patternImage (control.bounds.getWidth() * 3, control.bounds.getHeight() * 3 * control.frames,
                                        [grey] (int, int) { return juce::Colour (grey, grey, grey); });
        }
    }
    return table;
}

/** The full table, built once for all the tests of the program. */
inline const PanelPictures& fullPictures()
{
    static const auto table = makePictures (true);
    return table;
}

/** Paints the panel alone (no children) into an image at the given scale, as a display would. */
inline juce::Image paintPanel (MarvistrelContent& panel, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (760.0f * scale), juce::roundToInt (680.0f * scale), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    panel.paint (g);
    return image;
}

/** The controls in the order of `panelControls` (and of the picture table). */
inline std::array<juce::Component*, PanelControl::count> controlsInTableOrder (MarvistrelContent& panel)
{
    std::array<juce::Component*, PanelControl::count> controls {};
    for (const auto& control : panelControls)
        controls[(size_t) control.id] = &panel.control (control.id).component;
    return controls;
}

inline std::array<const controls::Pictured*, PanelControl::count> picturedInTableOrder (MarvistrelContent& panel)
{
    std::array<const controls::Pictured*, PanelControl::count> pictured {};
    for (const auto& control : panelControls)
        pictured[(size_t) control.id] = &panel.control (control.id).pictured;
    return pictured;
}
} // namespace panelfixture
