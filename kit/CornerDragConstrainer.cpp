#include "kit/CornerDragConstrainer.h"

namespace kelvo
{
void CornerDragConstrainer::resizeStart()
{
    dragging = true;
}

void CornerDragConstrainer::resizeEnd()
{
    dragging = false;
}

void CornerDragConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                         const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                         bool isStretchingBottom, bool isStretchingRight)
{
    if (dragging)
        ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                 isStretchingBottom, isStretchingRight);
}
} // namespace kelvo
