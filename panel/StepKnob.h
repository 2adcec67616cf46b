#pragma once

#include "panel/Pictured.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace controls
{
/** A stepped rotary knob on a whole-number parameter: dragged up and down (the whole range over
    140 units), stepped by the wheel, reset by a double-click. Each change the knob makes is
    announced through onHint as "<label> <value text>". Draws one frame of its strip, or the
    vector knob without one.

    Message thread only: host changes reach it through the attachment on the message thread. */
class StepKnob : public juce::Component, public Pictured
{
public:
    StepKnob (juce::RangedAudioParameter& parameter, juce::String label);
    ~StepKnob() override;

    /** Called with the readout text after each change the knob itself makes. */
    std::function<void (const juce::String&)> onHint;

    /** Moves to a step (clamped to the range); writes nothing when already there. A complete
        gesture is a host gesture of its own; otherwise the write joins the gesture the press
        opened. */
    void setIndex (int index, bool completeGesture);

    /** The step shown: 0 at the range start. */
    int getIndex() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    /** The knob without pictures at step `index` of `count` (the range starting at `minimum`),
        for a control occupying `area` of the caller's space. A caller that renders a picture
        strip at 3 x scales the context by 3 first. */
    static void drawVector (juce::Graphics& g, juce::Rectangle<float> area, int index, int count, int minimum);

private:
    juce::RangedAudioParameter& parameter;
    juce::String label;
    juce::ParameterAttachment attachment;
    float value = 0.0f;
    float dragStartY = 0.0f;
    float wheelAccum = 0.0f;
    int minimum = 0;
    int count = 1;
    int dragStartIndex = 0;
    // A press opened a host gesture that its release has not closed yet.
    bool gestureOpen = false;

    int indexOf (float v) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepKnob)
};
} // namespace controls
