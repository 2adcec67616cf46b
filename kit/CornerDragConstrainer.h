#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kelvo
{
/** The editor's constrainer: a fixed aspect ratio and size limits that bind only the user's own
    drag of the corner resizer (between its resizeStart and resizeEnd). Any other size, such as
    the one a host hands its view, is taken exactly as given and where it was given.

    JUCE's plug-in clients place the editor through its constrainer whatever the host asked for.
    A fixed-ratio constrainer there picks a size the host's window does not have and may move
    it (centring it on the old bounds), and nothing brings it back. Hosts that follow the ratio
    ask for it through the limits and the ratio this constrainer still reports. */
class CornerDragConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void resizeStart() override;
    void resizeEnd() override;

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    bool isDragging() const noexcept { return dragging; }

private:
    bool dragging = false;
};
} // namespace kelvo
