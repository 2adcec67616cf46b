#pragma once

#include "panel/Pictured.h"
#include "processor/ParameterSet.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace controls
{
/** The endless seven-position channel switch: "U" at the top, then "1" to "6" clockwise, wrapping
    in both directions. Stepped by a click (clockwise), by every 18 units of vertical drag and by
    the wheel, each step a host gesture of its own. Message thread only. */
class ChannelDial : public juce::Component, public Pictured
{
public:
    explicit ChannelDial (juce::RangedAudioParameter& parameter);
    ~ChannelDial() override;

    /** Moves the dial by `delta` positions, wrapping around. */
    void step (int delta);

    /** The position shown: 0 = "U" at the top, p = the number p. */
    int getPosition() const { return position; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    /** The dial without pictures, pointing at `position`, for a control occupying `area` of the
        caller's space. */
    static void drawVector (juce::Graphics& g, juce::Rectangle<float> area, int position);

    static constexpr int positions = ParameterSet::channels::pictureU + 1;

private:
    juce::ParameterAttachment attachment;
    int position = 1;
    int dragSteps = 0;
    float dragStartY = 0.0f;
    float wheelAccum = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelDial)
};
} // namespace controls
