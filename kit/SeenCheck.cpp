#include "kit/SeenCheck.h"

namespace kelvo::hostwindows
{
SeenCheck::SeenCheck (juce::Component& componentToCheck)
    : component (componentToCheck)
{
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
        if (watch == nullptr)
        {
            watch = std::make_unique<juce::SharedResourcePointer<X11WindowWatch>>();
            (*watch)->addListener (this);
        }
        else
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
