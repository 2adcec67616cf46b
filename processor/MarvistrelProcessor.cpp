#include "processor/MarvistrelProcessor.h"

#include "panel/MarvistrelEditor.h"
#include "processor/ParameterSet.h"

MarvistrelProcessor::MarvistrelProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "MARVISTREL", createParameterLayout()),
      sizeValue (apvts.getRawParameterValue (ParameterSet::ids::size)),
      sweepValue (apvts.getRawParameterValue (ParameterSet::ids::sweep)),
      brightValue (apvts.getRawParameterValue (ParameterSet::ids::bright)),
      holdValue (apvts.getRawParameterValue (ParameterSet::ids::hold)),
      focusValue (apvts.getRawParameterValue (ParameterSet::ids::focus)),
      channelValue (apvts.getRawParameterValue (ParameterSet::ids::channel)),
      displayValue (apvts.getRawParameterValue (ParameterSet::ids::display)),
      powerValue (apvts.getRawParameterValue (ParameterSet::ids::power))
{
}

MarvistrelProcessor::~MarvistrelProcessor() = default;

const juce::String MarvistrelProcessor::getName() const { return "MARVISTREL"; }

void MarvistrelProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // The rate is kept as given: the drawing measures every window through a guard of its own.
    capture.sampleRate.store (sampleRate);
    // The zero path pushes the block in runs, so it never needs more than a ring's worth; an
    // absurd block size from the host must not become an absurd allocation.
    silence.clearQuick();
    silence.insertMultiple (0, 0.0f, std::clamp (maximumBlockSize, 1, CaptureRing::capacity));
}

void MarvistrelProcessor::releaseResources() {}

void MarvistrelProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int n = buffer.getNumSamples();
    if (n < 1)
        return;

    const int inputs = getTotalNumInputChannels();

    // A host that hands over fewer channels than the layout it agreed to gets its block passed
    // through as given; there is nothing safe to capture from it.
    if (buffer.getNumChannels() < inputs)
        return;

    if (inputs >= 1)
    {
        const auto* left = buffer.getReadPointer (0);
        const auto* right = inputs >= 2 ? buffer.getReadPointer (1) : left;
        capture.push (left, right, n);
        return;
    }

    // No input: keep the ring's clock running with zeros, so the picture still scrolls.
    static constexpr float fallbackZeros[64] {};
    const float* zeros = silence.isEmpty() ? fallbackZeros : silence.getRawDataPointer();
    const int zerosLength = silence.isEmpty() ? (int) std::size (fallbackZeros) : silence.size();
    for (int written = 0; written < n;)
    {
        const int run = std::min (zerosLength, n - written);
        capture.push (zeros, zeros, run);
        written += run;
    }
}

double MarvistrelProcessor::getTailLengthSeconds() const { return 0.0; }
bool MarvistrelProcessor::acceptsMidi() const { return false; }
bool MarvistrelProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* MarvistrelProcessor::createEditor()
{
    return new MarvistrelEditor (*this);
}

bool MarvistrelProcessor::hasEditor() const { return true; }
int MarvistrelProcessor::getNumPrograms() { return 1; }
int MarvistrelProcessor::getCurrentProgram() { return 0; }
void MarvistrelProcessor::setCurrentProgram (int) {}
const juce::String MarvistrelProcessor::getProgramName (int) { return {}; }
void MarvistrelProcessor::changeProgramName (int, const juce::String&) {}

void MarvistrelProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState takes the tree's lock while it syncs and copies; the XML is written outside it.
    if (auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void MarvistrelProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // getXmlFromBinary checks the "VC2!" header and a positive length, and reads at most to the
    // end of the data; anything unparsable or of another product leaves every value as it was.
    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    auto loaded = juce::ValueTree::fromXml (*xml);

    // JUCE would reset a parameter that the state does not mention to its default (it appends an
    // empty child, which reads as "no value"). A state from an older or hand-edited project should
    // leave such a parameter alone, so it gets a child holding its current value.
    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr || loaded.getChildWithProperty ("id", ranged->getParameterID()).isValid())
            continue;
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", ranged->getParameterID(), nullptr);
        child.setProperty ("value", apvts.getRawParameterValue (ranged->getParameterID())->load(), nullptr);
        loaded.appendChild (child, nullptr);
    }

    apvts.replaceState (loaded);
}

bool MarvistrelProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == out;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MarvistrelProcessor();
}
