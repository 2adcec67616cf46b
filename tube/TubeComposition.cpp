#include "tube/Tube.h"

#include "processor/MarvistrelProcessor.h"
#include "tube/FramePlan.h"

#include <algorithm>
#include <cmath>

namespace
{
// Channel U's picture is dimmed as a whole, captions included.
constexpr juce::uint32 pictureDimming = 0x38000000;
} // namespace

void Tube::renderFrame()
{
    if (! output.isValid())
        return;

    if (! on)
    {
        drawPoweredOff();
        return;
    }

    const auto effects = FramePlan::switchEffectsAt (switchTime, longSwitch);

    if (channel != graticuleChannel)
        drawGraticule();

    if (effects.noise)
    {
        addNoise (1.0f);
        juce::Graphics g (picture);
        drawNoiseStreaks (g);
    }
    else if (pictureMode)
    {
        {
            juce::Graphics g (picture);
            drawTestPicture (g);
        }
        applyReception();
    }
    else
    {
        const auto colour = traceColour (0.5f);
        const float red = colour.getRed() / 255.0f;
        const float green = colour.getGreen() / 255.0f;
        const float blue = colour.getBlue() / 255.0f;

        if ((int) processor.displayValue->load() < 1)
            drawWave (red, green, blue);
        else
            drawFigure (red, green, blue);

        composeFrame();
    }

    if (effects.rollOffset >= 0)
        rollPicture (effects.rollOffset, effects.rollBar, effects.rollEdgeLine);

    if (effects.tear >= 0.0f)
        tearPicture (effects.tear);

    {
        juce::Graphics g (picture);
        drawCaptions (g);

        if (pictureMode)
        {
            g.setColour (juce::Colour (pictureDimming));
            g.fillAll();
        }
    }

    const auto collapse = FramePlan::collapseAt (powerLevel, powerDirection);

    if (collapse.active)
        collapsePicture (collapse.scaleX, collapse.scaleY, collapse.glow);

    updateBloom();

    const float brightness = FramePlan::brightnessAt (powerLevel, powerDirection);
    const float flicker = random.nextFloat();
    drawToScreen ((0.97f + 0.03f * flicker) * brightness);
}

void Tube::composeFrame()
{
    const juce::Image::BitmapData beam (phosphor, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData grid (graticule, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out (picture, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < pictureHeight; ++y)
    {
        const auto* a = beam.getLinePointer (y);
        const auto* b = grid.getLinePointer (y);
        auto* o = out.getLinePointer (y);

        for (int i = 0; i < pictureWidth * 4; i += 4)
        {
            o[i + 0] = (juce::uint8) std::min (a[i + 0] + b[i + 0], 255);
            o[i + 1] = (juce::uint8) std::min (a[i + 1] + b[i + 1], 255);
            o[i + 2] = (juce::uint8) std::min (a[i + 2] + b[i + 2], 255);
            o[i + 3] = 255;
        }
    }
}
