#include "HostDisplay.h"

#include "HostWindow.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <stdexcept>

HostDisplay::HostDisplay()
    : display (XOpenDisplay (nullptr))
{
    if (display == nullptr)
        throw std::runtime_error (std::string ("cannot open the X display ") + (std::getenv ("DISPLAY") != nullptr ? std::getenv ("DISPLAY") : "(DISPLAY unset)"));

    // A desktop's window manager has made these long before any plug-in starts. JUCE looks them
    // up without making them, and on a bare X server asks for window properties named by atom
    // None (BadAtom): that is JUCE meeting a server without a desktop, not the plug-in's fault.
    const char* desktopAtoms[] = { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE", "WM_TAKE_FOCUS", "_NET_WM_PING",
                                   "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                   "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT" };
    for (const char* name : desktopAtoms)
        XInternAtom (display, name, False);
    XSync (display, False);
}

HostDisplay::~HostDisplay()
{
    XCloseDisplay (display);
}

void HostDisplay::remove (HostWindow& window)
{
    std::erase (windows, &window);
}

void HostDisplay::serve()
{
    while (XPending (display) > 0)
    {
        XEvent event;
        XNextEvent (display, &event);
        for (auto* w : windows)
            if (w->topLevel() == event.xany.window)
                w->handle (event);
    }
}

std::vector<Window> HostDisplay::childrenOf (Window window)
{
    std::vector<Window> result;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &count) != 0 && children != nullptr)
    {
        result.assign (children, children + count);
        XFree (children);
    }
    return result;
}
