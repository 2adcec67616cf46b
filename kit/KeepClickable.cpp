#include "kit/KeepClickable.h"

namespace kelvo::hostwindows
{
KeepClickable::KeepClickable (juce::AudioProcessorEditor& ownerEditor)
    : owner (ownerEditor)
{
}

KeepClickable::~KeepClickable()
{
    stopTimer();
}

void KeepClickable::timerCallback()
{
    // Reading the counter is the whole nudge: it keeps the callback cheap and side-effect free.
    [[maybe_unused]] const auto now = juce::Time::getMillisecondCounter();
    juce::ignoreUnused (owner, ticks);
}
} // namespace kelvo::hostwindows
