/*
 * The pop-out window holding a MarviPicture. The public constructor finds the display the panel is
 * on and hands the real display list to the second constructor. That constructor asks
 * choosePlacement where to go, then either covers another display (always on top, pointer hidden)
 * or opens a resizable window. Closing, by the button or a double-click, only calls onClose.
 */
#include "panel/MarviWindow.h"

namespace
{
constexpr int largestWindowWidth = 960;
const juce::Rectangle<int> unknownDisplayArea { 0, 0, 1440, 900 };
} // namespace

namespace
{
int displayIndexOf (const juce::Component& origin)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* found = displays.getDisplayForRect (origin.getScreenBounds(), false);
    // The display's index comes from its position within the displays array; -1 means no display
    // matched.
    return found != nullptr ? (int) (found - displays.displays.begin()) : -1;
}
} // namespace

MarviWindow::MarviWindow (MarvistrelProcessor& processor, juce::Component& origin)
    : MarviWindow (processor, juce::Desktop::getInstance().getDisplays().displays, displayIndexOf (origin))
{
}

MarviWindow::MarviWindow (MarvistrelProcessor& processor, const juce::Array<juce::Displays::Display>& displays, int panelDisplay)
    : juce::DocumentWindow ("MARVISTREL", juce::Colours::black,
                            juce::DocumentWindow::maximiseButton | juce::DocumentWindow::closeButton, false),
      picture (processor)
{
    setUsingNativeTitleBar (true);
    setWantsKeyboardFocus (false);
    // The picture is a member, so the window must not own or delete it; the destructor detaches
    // it.
    setContentNonOwned (&picture, false);

    picture.onDoubleClick = [this] { closeButtonPressed(); };

    const auto placement = choosePlacement (displays, panelDisplay);

    if (placement.covers())
    {
        targetDisplay = displays[placement.targetDisplay];
        setResizable (false, false);
        setBounds (placement.bounds);
        // addToDesktop uses the overridden style flags, so the native window ignores key presses.
        addToDesktop (getDesktopWindowStyleFlags());
        setVisible (true);
        setAlwaysOnTop (true);
        picture.setMouseCursor (juce::MouseCursor::NoCursor);
    }
    else
    {
        setResizable (true, false);
        setResizeLimits (320, 240, 10000, 10000);
        setBounds (placement.bounds);
        addToDesktop (getDesktopWindowStyleFlags());
        setVisible (true);
    }
}

MarviWindow::~MarviWindow()
{
    // The content is not owned; detach it before the picture (and its tube) goes.
    clearContentComponent();
}

MarviWindow::Placement MarviWindow::choosePlacement (const juce::Array<juce::Displays::Display>& displays, int panelDisplay)
{
    // An out-of-range index, such as -1, is treated as an unknown panel display.
    const bool known = juce::isPositiveAndBelow (panelDisplay, displays.size());

    // A display without area (some virtual X set-ups report one) could show nothing: skip it.
    Placement placement;
    // The loop keeps the last match. With displays [panel, B, C], C is covered. When the panel
    // display is unknown, the last display that is not empty is covered.
    for (int i = 0; i < displays.size(); ++i)
    {
        const auto& total = displays.getReference (i).logicalBounds;
        // Displays are compared by logical bounds, so a display reporting the same area as the
        // panel's is never chosen.
        if (! total.toNearestInt().isEmpty()
            && (! known || total != displays.getReference (panelDisplay).logicalBounds))
            placement.targetDisplay = i;
    }

    if (placement.covers())
    {
        placement.bounds = displays.getReference (placement.targetDisplay).logicalBounds.toNearestInt();
        return placement;
    }

    const auto area = known ? displays.getReference (panelDisplay).userBounds.toNearestInt() : unknownDisplayArea;
    // Leaves a 40-pixel margin and caps the width at 960. A 1440-wide area gives 960 x 720; an
    // area under 40 wide gives zero width.
    const int width = juce::jlimit (0, largestWindowWidth, area.getWidth() - 40);
    const int height = width * 3 / 4;
    placement.bounds = juce::Rectangle<int> (area.getX() + area.getWidth() / 2 - width / 2,
                                             area.getY() + area.getHeight() / 2 - height / 2,
                                             width, height)
                           .constrainedWithin (area);
    return placement;
}

int MarviWindow::getDesktopWindowStyleFlags() const
{
    // Adds the ignore-key-presses flag to the base flags, so the host keeps keyboard input.
    return juce::DocumentWindow::getDesktopWindowStyleFlags() | juce::ComponentPeer::windowIgnoresKeyPresses;
}

void MarviWindow::closeButtonPressed()
{
    // The window never deletes itself; without an onClose set, closing does nothing.
    if (onClose)
        onClose();
}
