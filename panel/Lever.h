#pragma once

#include "panel/Pictured.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace controls
{
/** A two-position toggle on an on/off parameter, labelled above (lit while on) and below (lit
    while off), optionally with a lamp that lights while on. Each press toggles it, as a host
    gesture of its own. Message thread only. */
class Lever : public juce::Component, public Pictured
{
public:
    Lever (juce::RangedAudioParameter& parameter, juce::String topLabel, juce::String bottomLabel, bool lamp);
    ~Lever() override;

    bool isOn() const { return on; }

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** The lever without pictures, for a control occupying `area` of the caller's space. */
    static void drawVector (juce::Graphics& g, juce::Rectangle<float> area,
                            const juce::String& topLabel, const juce::String& bottomLabel, bool lamp, bool on);

private:
    juce::String topLabel;
    juce::String bottomLabel;
    bool lamp = false;
    bool on = false;
    juce::ParameterAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lever)
};
} // namespace controls
