#pragma once

#include <juce_events/juce_events.h>

namespace juce { class AudioProcessorEditor; }

namespace kelvo::hostwindows
{
/** A timer that belongs to a plug-in editor and exists for host windows that need a periodic
    nudge to keep delivering mouse clicks to the plug-in's view.

    None of the platforms this kit builds for needs that nudge today, so nothing starts it:
    the editor owns one, and the callback does no more than read the millisecond counter.
    Message thread only.
*/
class KeepClickable : public juce::Timer
{
public:
    explicit KeepClickable (juce::AudioProcessorEditor& owner);
    ~KeepClickable() override;

    void timerCallback() override;

private:
    juce::AudioProcessorEditor& owner;
    int ticks = 0;

    JUCE_DECLARE_NON_COPYABLE (KeepClickable)
};
} // namespace kelvo::hostwindows
