#include "kit/CornerDragConstrainer.h"

namespace kelvo
{
void CornerDragConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                         const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                         bool isStretchingBottom, bool isStretchingRight)
{
    if (! std::exchange (bindNext, false))
        return;

    ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                             isStretchingBottom, isStretchingRight);

    // The editor asks the host for each size it is dragged to, and hosts may check that size
    // with the plug-in (checkSizeConstraint, which fits the width to the height when the size is
    // wider than the ratio, and the height to the width otherwise). A width rounded from the
    // height is a size that check gives back unchanged; one rounded the other way may come back
    // a pixel off, and a host that sizes its window to the request but the view to the answer
    // would leave a gap.
    const auto ratio = getFixedAspectRatio();
    if (ratio <= 0.0)
        return;

    const auto width = juce::jlimit (getMinimumWidth(), getMaximumWidth(), juce::roundToInt (bounds.getHeight() * ratio));
    if (isStretchingLeft)
        bounds.setLeft (bounds.getRight() - width);
    else
        bounds.setWidth (width);
}
} // namespace kelvo
