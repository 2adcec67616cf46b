#pragma once

#include "panel/MarviPicture.h"

#include <functional>
#include <optional>

class MarvistrelProcessor;

/** The pop-out picture window. When the desktop has a display other than the one the panel is
    on, it covers that whole display, stays on top and hides the pointer; otherwise it opens as
    a resizable 4:3 window of at most 960 pixels width, centred on the panel's display.

    The window never deletes itself: its close button and a double-click on the picture call
    onClose, and the owner deletes it later. It ignores key presses, so the host keeps them.
    Message thread only.
*/
class MarviWindow : public juce::DocumentWindow
{
public:
    /** Builds the picture on the processor, places the window by the screen position of
        origin (the panel) and shows it. */
    MarviWindow (MarvistrelProcessor& processor, juce::Component& origin);

    /** The same for a given display list and the index of the panel's display in it (-1 when
        unknown); the constructor above passes JUCE's list. */
    MarviWindow (MarvistrelProcessor& processor, const juce::Array<juce::Displays::Display>& displays, int panelDisplay);
    ~MarviWindow() override;

    /** Called when the window asks to be closed; set by the owner. */
    std::function<void()> onClose;

    /** Where the window goes. */
    struct Placement
    {
        int targetDisplay = -1;            // index of the display to cover, or -1 for a window
        juce::Rectangle<int> bounds;       // the window's bounds
        bool covers() const noexcept { return targetDisplay >= 0; }
    };

    /** The placement for a display list and the index of the panel's display in it (-1 when the
        panel's display is unknown). The last display whose total area differs from the panel
        display's (and is not empty) is covered; without one, a 4:3 window is centred in the panel display's user
        area (or in 1440 x 900 at the origin when that is unknown). */
    static Placement choosePlacement (const juce::Array<juce::Displays::Display>& displays, int panelDisplay);

    /** The covered display, as it was when the window opened; empty for a normal window. */
    const std::optional<juce::Displays::Display>& getTargetDisplay() const noexcept { return targetDisplay; }
    MarviPicture& getPicture() noexcept { return picture; }

    int getDesktopWindowStyleFlags() const override;
    void closeButtonPressed() override;

private:
    MarviPicture picture;
    std::optional<juce::Displays::Display> targetDisplay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarviWindow)
};
