#include "tube/Tube.h"

#include "processor/MarvistrelProcessor.h"
#include "processor/ParameterSet.h"
#include "tube/FigureBeam.h"
#include "tube/RectFill.h"
#include "tube/TraceWindow.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float quietestLevel = 0.02f;    // silence is never blown up beyond this level
constexpr float releaseHalfLife = 0.8f;   // seconds
constexpr int maxPlottedPoints = 4000;    // points plotted stay below twice this
} // namespace

void Tube::drawFigure (float red, float green, float blue)
{
    rolling = false;

    const int window = figureWindowLength (sweepStepOf (processor.sweepValue->load()), processor.capture.sampleRate.load());
    // Only the pairs that are real: a copy overtaken by a host rendering faster than real time
    // leaves silence at its oldest end, which would draw a line into the centre.
    const int n = fetchSamples (window);
    const float* left = workLeft.data() + (window - n);
    const float* right = workRight.data() + (window - n);

    const bool lab = (int) processor.displayValue->load() == ParameterSet::displays::lab;
    const float peak = figurebeam::figurePeak (left, right, n, lab);

    // Automatic gain: jumps up with the signal, falls back slowly, frozen while held.
    if (! held)
        xyLevel = peak > xyLevel ? peak
                                 : std::max (peak, xyLevel * std::pow (0.5f, (float) frameSeconds / releaseHalfLife));

    const float gain = ParameterSet::sizeGain ((int) processor.sizeValue->load());
    const float level = std::max (quietestLevel, xyLevel);
    const float w = gain * (float) pictureHeight * 0.42f / level;


    const auto plain = juce::Colour::fromFloatRGBA (red, green, blue, 1.0f);
    const bool rainbow = channel == ParameterSet::channels::rainbow;
    const juce::Image::BitmapData pixels (phosphor, juce::Image::BitmapData::readWrite);
    fillAllDirect (pixels, juce::Colours::black.withAlpha (phosphorDecay()));

    figurebeam::traceFigure (pixels, left, right, n, std::max (n / maxPlottedPoints, 1), lab, w,
                             figurebeam::Weights::forFocus (focusAmount),
                             [&] (int v) { return rainbow ? traceColour ((float) v / (float) n) : plain; });
}

void Tube::depositPixel (juce::Image::BitmapData& pixels, int x, int y, float weight, juce::Colour colour)
{
    figurebeam::depositPixel (pixels, x, y, weight, colour.getPixelARGB());
}
