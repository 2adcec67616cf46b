#pragma once

#include "tube/Tube.h"

#include <functional>

class MarvistrelProcessor;

/** The pop-out window's content: a second tube on the processor, shown as the largest 4:3
    picture that fits, centred, with black bars around it.

    The tube renders at most 1024 x 768 pixels of its own and is enlarged by a transform, so a
    big display costs no more per frame than a 1024-pixel picture. The tube takes no clicks:
    every click lands on the picture. Message thread only.
*/
class MarviPicture : public juce::Component
{
public:
    explicit MarviPicture (MarvistrelProcessor& processor);
    ~MarviPicture() override;

    /** Called on a double-click anywhere on the picture; set by the window. */
    std::function<void()> onDoubleClick;

    /** The tube's own size and the transform that places it, for a picture area of w x h. */
    struct TubePlacement
    {
        juce::Rectangle<int> bounds;
        juce::AffineTransform transform;
    };
    static TubePlacement placeTube (float w, float h);

    const Tube& getTube() const noexcept { return tube; }

    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    Tube tube;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarviPicture)
};
