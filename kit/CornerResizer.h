#pragma once

#include "kit/CornerDragConstrainer.h"

namespace kelvo
{
/** The bottom-right corner the user drags to resize the editor. JUCE's own corner, but each of
    its moves, and nothing else, is held to the editor's ratio and size limits. */
class CornerResizer : public juce::ResizableCornerComponent
{
public:
    static constexpr int size = 18;

    CornerResizer (juce::Component& componentToResize, CornerDragConstrainer& constrainerToBind);

    void mouseDrag (const juce::MouseEvent& e) override;

private:
    CornerDragConstrainer& constrainer;
};
} // namespace kelvo
