#include "panel/Pictured.h"

namespace controls
{
void Pictured::drawFrame (const PictureStrip& strip, juce::Graphics& g, int index, juce::Rectangle<int> area)
{
    const int w = strip.image.isValid() ? strip.image.getWidth() : 0;
    const int h = strip.image.isValid() ? strip.image.getHeight() : 0;
    const int frames = std::max (strip.frames, 1);
    const int frameHeight = h / frames;
    if (w <= 0 || frameHeight <= 0)
        return;

    const int i = juce::jlimit (0, frames - 1, index);

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (strip.image,
                 area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                 0, frameHeight * i, w, frameHeight,
                 false);
}
} // namespace controls
