#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kelvo
{
/** The editor's constrainer: a fixed aspect ratio and size limits that bind only the user's own
    drag of the corner (`CornerResizer`, which binds them for each of its moves). Any other size,
    such as one a host hands its view, also while the user drags, is taken exactly as given and
    where it was given.

    JUCE's plug-in clients place the editor through its constrainer whatever the host asked for.
    A fixed-ratio constrainer there picks a size the host's window does not have and may move
    it (centring it on the old bounds), and nothing brings it back. Hosts that follow the ratio
    ask for it through the limits and the ratio this constrainer still reports. */
class CornerDragConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    /** Binds the ratio and limits to the next size checked only: the corner's own move. A size
        the host answers that move with (an onSize from inside the resize the move asked for)
        is checked after it, and taken as given. */
    void bindNextCheck() noexcept { bindNext = true; }
    void releaseNextCheck() noexcept { bindNext = false; }

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

private:
    bool bindNext = false;
};
} // namespace kelvo
