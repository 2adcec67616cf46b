#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace kelvo
{
/** An on/off host parameter whose value is always exactly 0 or 1.

    JUCE's AudioParameterBool keeps a float and lets hosts leave values in between on some
    paths; this one stores an atomic bool, so every reader (the audio thread, the picture
    engine through the raw value pointer, the host) sees a clean switch.

    Thread use: setValue from any host thread or the message thread, getValue anywhere; both
    are single lock-free atomic operations.
*/
class SnappedBool : public juce::RangedAudioParameter
{
public:
    SnappedBool (const juce::ParameterID& parameterID,
                 const juce::String& parameterName,
                 bool defaultValue,
                 const juce::AudioParameterBoolAttributes& attributes = {});

    ~SnappedBool() override;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override;

private:
    juce::NormalisableRange<float> range { 0.0f, 1.0f, 1.0f };
    std::atomic<bool> state;
    const bool defaultState;
    std::function<juce::String (bool, int)> stringFromValue;
    std::function<bool (const juce::String&)> valueFromString;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnappedBool)
};
} // namespace kelvo
