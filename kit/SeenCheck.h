#pragma once

#include "kit/X11WindowWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace kelvo::hostwindows
{
/** Whether a component can be seen, cheap enough to ask on every frame.

    Beyond what `juce::Component::isShowing` knows (the component and its parents visible, on a
    window), the window must be on screen: a host that hides or minimises the window holding an
    embedded editor leaves the editor's own window mapped and "showing" to JUCE. The X window
    states come from an `X11WindowWatch` kept current by events, so asking makes no X round trip
    (JUCE's `isShowing` makes one on every call). Message thread only. */
class SeenCheck : private X11WindowWatch::Listener
{
public:
    explicit SeenCheck (juce::Component& componentToCheck);
    ~SeenCheck() override;

    bool isSeen();

    /** Reads the window events that have arrived, without waiting (see
        `X11WindowWatch::readPendingEvents`); for a caller that looks now and then while unseen. */
    void readPendingEvents();

    /** Called when the windows above the component changed in a way that may show or hide it. */
    std::function<void()> onChange;

private:
    void windowsChanged() override;

    juce::Component& component;
    // Shared by every check of the process; held from construction to destruction, so that only
    // making and deleting an editor (the host's own calls) start and end the watch.
    std::unique_ptr<juce::SharedResourcePointer<X11WindowWatch>> watch;
    unsigned long window = 0;

    JUCE_DECLARE_NON_COPYABLE (SeenCheck)
};
} // namespace kelvo::hostwindows
