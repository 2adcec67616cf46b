#include "tube/Tube.h"

#include "processor/MarvistrelProcessor.h"
#include "processor/ParameterSet.h"
#include "tube/RectFill.h"
#include "tube/TraceColumns.h"
#include "tube/TraceWindow.h"
#include "tube/WaveTrigger.h"

#include <algorithm>

int Tube::fetchSamples (int count)
{
    jassert (count >= 0 && count <= sampleCapacity);

    if (! held)
        return processor.capture.copyLatest (workLeft.data(), workRight.data(), count);

    // The newest count samples of the snapshot (silence if none was ever taken).
    heldLeft.resize ((size_t) sampleCapacity, 0.0f);
    heldRight.resize ((size_t) sampleCapacity, 0.0f);
    std::copy (heldLeft.end() - count, heldLeft.end(), workLeft.begin());
    std::copy (heldRight.end() - count, heldRight.end(), workRight.begin());
    return std::min (count, heldReal);
}

float Tube::phosphorDecay() const
{
    return phosphorDecayOpacity ((int) processor.brightValue->load(), frameSeconds, held || rolling);
}

void Tube::findCrossings (int start, float peak, int windowLength, int preTrigger, int fetched)
{
    // The last crossing searched is the one that puts the window's end on the newest sample.
    const int margin = fetched - windowLength;
    wavetrigger::findCrossings (workLeft.data(), workRight.data(), start, preTrigger + margin, preTrigger, peak, crossings);
}

float Tube::monoSampleAt (double position, int fetched) const
{
    return ::monoSampleAt (workLeft.data(), workRight.data(), fetched, position);
}

void Tube::drawWave (float red, float green, float blue)
{
    const auto window = waveWindowFor (sweepStepOf (processor.sweepValue->load()), processor.capture.sampleRate.load());
    const int n = window.length;
    const float* left = workLeft.data();
    const float* right = workRight.data();
    int start = 0;

    rolling = window.rolling;
    // The ring leaves silence where a host rendering faster than real time overtook the copy (or
    // the HOLD snapshot); those oldest samples are no signal, so they neither trigger nor draw.
    const int firstReal = window.fetched - fetchSamples (window.fetched);

    if (rolling)
    {
        templateValid = false;
    }
    else
    {
        // By default the window ends on the newest sample.
        start = window.margin;
        const int searchFrom = std::max (window.searchFrom, firstReal);
        auto peak = wavetrigger::sumPeak (left, right, searchFrom, window.fetched);

        // Silence has no trigger, and keeps the shape remembered from the last real signal.
        if (peak > 0.0001f)
        {
            findCrossings (searchFrom, peak, n, window.pre, window.fetched);

            if (crossings.size() < 2)
            {
                // Slow signals: look through the whole block, older history included (as far as
                // it is real).
                peak = std::max (peak, wavetrigger::sumPeak (left, right, firstReal, searchFrom));
                findCrossings (firstReal, peak, n, window.pre, window.fetched);
            }

            if (n != templateLength)
                templateValid = false;

            start = wavetrigger::chooseStart (left, right, crossings, n, peak,
                                              templateValid ? &triggerTemplate : nullptr, window.margin);
            // A window reaching back into the silence is no shape to look for next frame.
            if (start >= firstReal)
            {
                wavetrigger::storeTemplate (left, right, start, n, peak, triggerTemplate);
                templateValid = true;
                templateLength = n;
            }
        }
    }

    TraceColumns strokes;
    const float scale = ParameterSet::sizeGain ((int) processor.sizeValue->load()) * 240.0f;
    measureTraceColumns (left, right, window.fetched, start, n, scale, strokes, firstReal);

    const auto shape = BeamShape::forFocus (focusAmount);
    const auto plain = juce::Colour::fromFloatRGBA (red, green, blue, 1.0f);
    const bool rainbow = channel == ParameterSet::channels::rainbow;
    const juce::Image::BitmapData pixels (phosphor, juce::Image::BitmapData::readWrite);
    fillAllDirect (pixels, juce::Colours::black.withAlpha (phosphorDecay()));

    for (int x = 0; x < traceColumnCount; ++x)
        if (strokes[(size_t) x].height > 0.0f)
            paintBeamColumn (pixels, x, strokes[(size_t) x],
                             rainbow ? traceColour ((float) x / (float) traceColumnCount) : plain, shape);
}
