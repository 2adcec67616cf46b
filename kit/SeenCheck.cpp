#include "kit/SeenCheck.h"

namespace kelvo::hostwindows
{
SeenCheck::SeenCheck (juce::Component& componentToCheck)
    : component (componentToCheck)
{
   #if JUCE_LINUX || JUCE_BSD
    // Made here, inside the host's request for the editor, and never from a tick: making the
    // watch registers its connection with the host's run loop (JUCE's client re-registers every
    // handler it has), and some hosts walk their list of handlers while calling one of them.
    watch = std::make_unique<juce::SharedResourcePointer<X11WindowWatch>>();
    (*watch)->addListener (this);
   #endif
}

SeenCheck::~SeenCheck()
{
    if (watch != nullptr)
    {
        (*watch)->removeListener (this);
        (*watch)->unwatch (window);
    }
}

void SeenCheck::readPendingEvents()
{
    if (watch != nullptr)
        (*watch)->readPendingEvents();
}

void SeenCheck::windowsChanged()
{
    if (onChange != nullptr)
        onChange();
}

bool SeenCheck::isSeen()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return false;

    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;

    const auto handle = (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle();
    if (handle != window)
    {
        (*watch)->unwatch (window);
        window = handle;
        (*watch)->watch (window);
    }

    return (*watch)->isSeen (window);
   #else
    return component.isShowing();
   #endif
}
} // namespace kelvo::hostwindows
