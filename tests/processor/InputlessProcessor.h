#pragma once

#include "processor/MarvistrelProcessor.h"

// Hosts cannot remove the input (the bus rule refuses), but the callback must still cope with a
// processor that has none, so this one lets the test take it away.
struct InputlessProcessor final : MarvistrelProcessor
{
    InputlessProcessor()
    {
        BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::disabled());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        setBusesLayout (layout);
    }
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
};
