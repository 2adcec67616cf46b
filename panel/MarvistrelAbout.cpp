#include "panel/MarvistrelContent.h"

namespace
{
// Both zones hang on the badge line, 26.5 units above the cabinet's bottom edge.
float badgeLine() { return (float) MarvistrelContent::cabinetBounds.getBottom() - 26.5f; }

// Left and top edges belong to a zone, right and bottom edges do not.
bool inside (juce::Point<float> p, float x1, float y1, float x2, float y2)
{
    return p.x >= x1 && p.x < x2 && p.y >= y1 && p.y < y2;
}
} // namespace

bool MarvistrelContent::isOverAboutHotZone (juce::Point<float> p)
{
    const auto c = badgeLine();
    const auto overWordmark = inside (p, 82.0f, c - 13.0f, 174.0f, c - 13.0f + 26.0f);
    const auto overTitle = inside (p, 500.0f, c - 18.0f, 678.0f, c - 18.0f + 36.0f);
    return overWordmark || overTitle;
}

void MarvistrelContent::mouseMove (const juce::MouseEvent& e)
{
    const auto overZone = e.eventComponent == this && isOverAboutHotZone (e.position);
    setMouseCursor (overZone ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void MarvistrelContent::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent == this && aboutPanel == nullptr && isOverAboutHotZone (e.position)
        && ! e.mouseWasDraggedSinceMouseDown())
        showAbout();
}

void MarvistrelContent::showAbout()
{
    aboutTheme.panel = juce::Colour (0xff221f1b);
    aboutTheme.outline = juce::Colour (0xff3a3630);
    aboutTheme.text = juce::Colour (0xffe7e1d3);
    aboutTheme.muted = juce::Colour (0xff9a9488);
    aboutTheme.accent = juce::Colour (0xfff3b13d);

    kelvo::family::AboutPanel::Info info;
    info.name = "MARVISTREL";
    info.tagline = "Free oscilloscope";
    info.version = "1.1.1";
    info.description = "Double-click the screen and the picture opens on its own: full screen on a second screen "
                       "or a TV, or as a big window on one screen. Double-click it again to close it.";
    info.compact = false;
    info.reviewUrl = "https://orlenta.com/plugins/marvistrel/?review=1#reviews";

    // The old overlay (there is none while the zones are covered) goes only after the new one
    // has taken its place.
    auto previous = std::exchange (aboutPanel, std::make_unique<kelvo::family::AboutPanel> (aboutTheme, std::move (info)));
    aboutPanel->onDismiss = deferredClose (&MarvistrelContent::aboutPanel);
    addAndMakeVisible (*aboutPanel);
    aboutPanel->setBounds (getLocalBounds());
    aboutPanel->grabKeyboardFocus();
}
