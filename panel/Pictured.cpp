#include "panel/Pictured.h"

#include "panel/PictureScaling.h"

namespace controls
{
namespace
{
/** Every frame shrunk on its own and stacked again, so that no frame bleeds into its neighbours
    and each one starts on a whole row (a halved 105-row frame would not). */
juce::Image shrinkFrames (const juce::Image& strip, int frames, int width, int height)
{
    const int sourceHeight = strip.getHeight() / frames;
    juce::Image copy (strip.getFormat(), width, height * frames, true);
    juce::Graphics g (copy);
    for (int i = 0; i < frames; ++i)
    {
        const auto frame = strip.getClippedImage ({ 0, sourceHeight * i, strip.getWidth(), sourceHeight });
        g.drawImageAt (shrinkSmoothly (frame, width, height), 0, height * i);
    }
    return copy;
}
} // namespace

void Pictured::drawFrame (const PictureStrip& pictures, juce::Graphics& g, int index, juce::Rectangle<int> area)
{
    const int w = pictures.image.isValid() ? pictures.image.getWidth() : 0;
    const int h = pictures.image.isValid() ? pictures.image.getHeight() : 0;
    const int frames = std::max (pictures.frames, 1);
    const int frameHeight = h / frames;
    if (w <= 0 || frameHeight <= 0)
        return;

    const int i = juce::jlimit (0, frames - 1, index);

    // The frame's size on the device. Shrinking the 3 x strip while drawing would blend only the
    // source pixels nearest each device pixel and break the labels and tick marks up, so the
    // frame is cut from a smoothly shrunk copy of that size and lands (nearly) one to one.
    const auto s = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int pw = juce::roundToInt ((float) area.getWidth() * s);
    const int ph = juce::roundToInt ((float) area.getHeight() * s);
    if (pw <= 0 || ph <= 0)
        return;

    const auto& image = imageFor (pictures, frames, pw, ph);
    const int sw = image == pictures.image ? w : pw;
    const int sh = image == pictures.image ? frameHeight : ph;

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (image,
                 area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                 0, sh * i, sw, sh,
                 false);
}

const juce::Image& Pictured::imageFor (const PictureStrip& pictures, int frames, int width, int height)
{
    if (width >= pictures.image.getWidth() && height >= pictures.image.getHeight() / frames)
    {
        // Enlarging blends neighbours well enough on its own; a bigger copy would only cost memory.
        scaled = {};
        return pictures.image;
    }

    const juce::Rectangle<int> frameSize (width, height);
    if (scaled.source != pictures.image || scaled.frames != frames || scaled.frameSize != frameSize)
        scaled = { pictures.image, frames, frameSize, shrinkFrames (pictures.image, frames, width, height) };

    return scaled.image;
}
} // namespace controls
