#pragma once

#include "processor/CaptureRing.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The plug-in's audio processor: passes audio through untouched and copies every input sample
    into the capture ring that the picture engine draws from.

    Threads: the host's audio thread runs processBlock (and nothing else of ours); construction,
    preparation and the state calls run on the host's chosen threads; everything that reads
    `capture` or the raw value pointers for drawing runs on the message thread. The two sides
    share only the ring and the parameters' atomic values.
*/
class MarvistrelProcessor : public juce::AudioProcessor
{
public:
    MarvistrelProcessor();
    ~MarvistrelProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    juce::AudioProcessorValueTreeState apvts;
    CaptureRing capture;

    // Real (not normalised) parameter values, read lock-free by the picture engine.
    std::atomic<float>* const sizeValue;
    std::atomic<float>* const sweepValue;
    std::atomic<float>* const brightValue;
    std::atomic<float>* const holdValue;
    std::atomic<float>* const focusValue;
    std::atomic<float>* const channelValue;
    std::atomic<float>* const displayValue;
    std::atomic<float>* const powerValue;

    /** [prepareToPlay and the audio thread only] Zeros pushed when the processor has no input. */
    juce::Array<float> silence;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarvistrelProcessor)
};
