#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace abouttest
{
/** A mouse event on a component at a position in its own coordinates. */
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                 bool wasDragged = false, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, {},
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now,
             clicks, wasDragged };
}

/** True when the X display behind the tests is there (GUI tests run under Xvfb). */
inline bool haveDisplay() { return juce::Desktop::getInstance().getDisplays().displays.size() > 0; }
} // namespace abouttest
