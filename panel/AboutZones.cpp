#include "panel/AboutZones.h"

namespace aboutzones
{
namespace
{
// The review page lives on the maker's site; only this line knows the host.
constexpr const char* reviewAddress = "https://orlenta.audio/plugins/marvistrel/?review=1#reviews";

float badgeLine (juce::Rectangle<int> cabinet) { return (float) cabinet.getBottom() - 26.5f; }
} // namespace

juce::Rectangle<float> wordmarkZone (juce::Rectangle<int> cabinet)
{
    return { 82.0f, badgeLine (cabinet) - 13.0f, 92.0f, 26.0f };
}

juce::Rectangle<float> titleZone (juce::Rectangle<int> cabinet)
{
    return { 500.0f, badgeLine (cabinet) - 18.0f, 178.0f, 36.0f };
}

bool isOverHotZone (juce::Rectangle<int> cabinet, juce::Point<float> position)
{
    return wordmarkZone (cabinet).contains (position) || titleZone (cabinet).contains (position);
}

bool releaseOpensAbout (bool eventIsOnPanel, bool overlayExists, bool overHotZone, bool wasDragged)
{
    return eventIsOnPanel && ! overlayExists && overHotZone && ! wasDragged;
}

void writeProductColours (kelvo::family::AboutPanel::Theme& theme)
{
    theme.panel = juce::Colour (0xff221f1b);
    theme.outline = juce::Colour (0xff3a3630);
    theme.text = juce::Colour (0xffe7e1d3);
    theme.muted = juce::Colour (0xff9a9488);
    theme.accent = juce::Colour (0xfff3b13d);
}

juce::String reviewUrl() { return reviewAddress; }

kelvo::family::AboutPanel::Info productInfo()
{
    kelvo::family::AboutPanel::Info info;
    info.name = "MARVISTREL";
    info.tagline = "Free oscilloscope";
    info.version = "1.1.1";
    info.description = "Double-click the screen and the picture opens on its own: full screen on a second screen "
                       "or a TV, or as a big window on one screen. Double-click it again to close it.";
    info.compact = false;
    info.reviewUrl = reviewUrl();
    return info;
}

void showAbout (juce::Component& panel,
                kelvo::family::AboutPanel::Theme& theme,
                std::unique_ptr<kelvo::family::AboutPanel>& overlay)
{
    writeProductColours (theme);

    // The old overlay (if any) goes only after the new one has taken its place.
    auto previous = std::exchange (overlay, std::make_unique<kelvo::family::AboutPanel> (theme, productInfo()));
    previous.reset();

    // The request arrives inside the overlay's own key or mouse handler, so the deletion waits
    // for the message loop; the safe pointer skips it when the panel has gone meanwhile, and
    // the member is read only then, so a second request finds it empty.
    overlay->onDismiss = [safePanel = juce::Component::SafePointer<juce::Component> (&panel), &overlay]
    {
        juce::MessageManager::callAsync ([safePanel, &overlay]
        {
            if (safePanel != nullptr)
                overlay.reset();
        });
    };

    panel.addAndMakeVisible (*overlay);
    overlay->toFront (false);
    overlay->setBounds (panel.getLocalBounds());
    overlay->grabKeyboardFocus();
}
} // namespace aboutzones
