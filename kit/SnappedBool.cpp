/*
 * Implements a host-automatable on/off parameter that snaps every normalised value to one of two
 * states, stored atomically, with the default kept apart from the state. Text goes both ways
 * through the attributes' converters when they are given, otherwise through built-in words and
 * numbers.
 */
#include "kit/SnappedBool.h"

#include <cstdlib>

namespace kelvo
{
SnappedBool::SnappedBool (const juce::ParameterID& parameterID,
                          const juce::String& parameterName,
                          bool defaultValue,
                          const juce::AudioParameterBoolAttributes& attributes)
    : juce::RangedAudioParameter (parameterID, parameterName, attributes.getAudioProcessorParameterWithIDAttributes()),
      state (defaultValue),
      defaultState (defaultValue)
{
    // Each converter is taken only when the attributes supply one, so a missing one leaves the
    // built-in text handling in place.
    if (attributes.getStringFromValueFunction() != nullptr)
        stringFromValue = attributes.getStringFromValueFunction();
    if (attributes.getValueFromStringFunction() != nullptr)
        valueFromString = attributes.getValueFromStringFunction();
}

SnappedBool::~SnappedBool() = default;

float SnappedBool::getValue() const { return state.load() ? 1.0f : 0.0f; }

void SnappedBool::setValue (float newValue)
{
    // A NaN compares false and so switches off.
    state.exchange (newValue >= 0.5f);
}

float SnappedBool::getDefaultValue() const { return defaultState ? 1.0f : 0.0f; }
// Two steps, matching the only two states setValue can store.
int SnappedBool::getNumSteps() const { return 2; }
bool SnappedBool::isDiscrete() const { return true; }
bool SnappedBool::isBoolean() const { return true; }

juce::String SnappedBool::getText (float normalisedValue, int maximumStringLength) const
{
    // Snaps at the same threshold as setValue, so the text always matches the stored state: 0.49
    // shows Off and 0.5 shows On.
    const bool on = normalisedValue >= 0.5f;
    if (stringFromValue)
        return stringFromValue (on, maximumStringLength);
    return on ? "On" : "Off";
}

float SnappedBool::getValueForText (const juce::String& text) const
{
    if (valueFromString)
        return valueFromString (text) ? 1.0f : 0.0f;

    // Hosts type numbers as often as words: any non-zero leading integer means on.
    if (std::atol (text.toRawUTF8()) != 0)
        return 1.0f;

    // Words are matched whole after trimming, ignoring case; "0.7" reads as 0 above and ends here
    // as off, as does any other text.
    const auto word = text.trim();
    for (auto* on : { "on", "true", "yes" })
        if (word.equalsIgnoreCase (on))
            return 1.0f;

    return 0.0f;
}

const juce::NormalisableRange<float>& SnappedBool::getNormalisableRange() const { return range; }
} // namespace kelvo
