#pragma once

#include "panel/Pictured.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace controls
{
/** A vertical three-position slide switch on a three-choice parameter. A click moves it one
    position down, from the bottom back to the top; a vertical drag puts it on the row under the
    pointer. Every write is a host gesture of its own. Message thread only. */
class Slide3 : public juce::Component, public Pictured
{
public:
    Slide3 (juce::RangedAudioParameter& parameter, juce::StringArray labels);
    ~Slide3() override;

    /** The position shown, 0 (top) to 2 (bottom). */
    int getPosition() const { return position; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** The switch without pictures, for a control occupying `area` of the caller's space, with
        the three labels (top first) and the handle at `position`. */
    static void drawVector (juce::Graphics& g, juce::Rectangle<float> area, const juce::StringArray& labels, int position);

private:
    juce::StringArray labels;
    juce::ParameterAttachment attachment;
    int position = 0;
    float dragStartY = 0.0f;
    bool dragged = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Slide3)
};
} // namespace controls
