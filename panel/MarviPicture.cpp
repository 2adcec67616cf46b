/*
 * Fits a tube into the largest centred 4:3 area of the component, over a black background.
 * placeTube sizes the tube to at most 1024 pixels wide and scales it up with a transform, so its
 * own rendering stays small. Double-clicks are passed to onDoubleClick.
 */
#include "panel/MarviPicture.h"

namespace
{
constexpr float largestTubeWidth = 1024.0f;
} // namespace

MarviPicture::MarviPicture (MarvistrelProcessor& processor)
    : tube (processor)
{
    setOpaque (true);
    addAndMakeVisible (tube);
    tube.setInterceptsMouseClicks (false, false);
}

MarviPicture::~MarviPicture() = default;

MarviPicture::TubePlacement MarviPicture::placeTube (float w, float h)
{
    // s is the width of the largest 4:3 area that fits. Example: 1920 x 1080 gives s = 1440, r =
    // 1024 and bounds of 1024 x 768, scaled by 1.40625 and moved 240 to the right.
    const auto s = juce::jmin (h * 4.0f / 3.0f, w);
    const auto r = (int) juce::jmin (largestTubeWidth, s);

    // A picture too small to hold a single pixel shows no tube rather than a degenerate scale.
    if (r <= 0)
        return {};

    return { { 0, 0, r, r * 3 / 4 },
             juce::AffineTransform::scale (s / (float) r)
                 .translated (w * 0.5f - s * 0.5f, h * 0.5f - s * 0.375f) };
}

void MarviPicture::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}

void MarviPicture::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void MarviPicture::resized()
{
    const auto placement = placeTube ((float) getWidth(), (float) getHeight());
    // The transform is cleared before setBounds, so the bounds are set in untransformed
    // coordinates; the new transform is applied after.
    tube.setTransform ({});
    tube.setBounds (placement.bounds);
    tube.setTransform (placement.transform);
}
