#pragma once

#include "kit/AboutPanel.h"

#include <memory>

/** The front panel's about overlay: where the two hot zones lie (the maker's badge and the
    product title at the foot of the cabinet), what the overlay says about this product and in
    which colours, and how it is opened and closed.

    The panel keeps the overlay (an owning pointer) and its Theme (the overlay references it, so
    the pointer must be declared after the theme). Message thread only.
*/
namespace aboutzones
{
/** The badge zone and the title zone for a cabinet with the given bounds, in panel coordinates.
    Both are centred on the badge line, 26.5 above the cabinet's bottom. */
juce::Rectangle<float> wordmarkZone (juce::Rectangle<int> cabinet);
juce::Rectangle<float> titleZone (juce::Rectangle<int> cabinet);

/** True when the position lies in either zone (left and top edges in, right and bottom out). */
bool isOverHotZone (juce::Rectangle<int> cabinet, juce::Point<float> position);

/** Whether a mouse release on the panel opens the overlay: it must reach the panel itself (not
    the tube), no overlay may exist yet (open or closing), it must be over a zone, and the mouse
    must not have been dragged since the press. */
bool releaseOpensAbout (bool eventIsOnPanel, bool overlayExists, bool overHotZone, bool wasDragged);

/** Writes this product's colours into the theme the overlay references. */
void writeProductColours (kelvo::family::AboutPanel::Theme& theme);

/** What the overlay says about this product. */
kelvo::family::AboutPanel::Info productInfo();

/** The maker's review page for this product. */
juce::String reviewUrl();

/** Opens a new overlay over the whole panel: writes the product colours into the theme, puts
    the new overlay into the owner's member (deleting any previous one after the new one has
    taken its place), adds it on top, sizes it to the panel and gives it the keyboard focus.
    Its dismiss request deletes it on a later turn of the message loop, only if the panel
    still exists, and only what the member holds at that moment; the panel must own both the
    theme and the member. */
void showAbout (juce::Component& panel,
                kelvo::family::AboutPanel::Theme& theme,
                std::unique_ptr<kelvo::family::AboutPanel>& overlay);
} // namespace aboutzones
