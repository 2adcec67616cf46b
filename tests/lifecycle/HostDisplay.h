#pragma once

#include <X11/Xlib.h>

#include <vector>

class HostWindow;

/** The host's own X connection: opened once, its events read by the host's run loop and handed
    to the host's windows. Main thread only. */
class HostDisplay
{
public:
    HostDisplay();
    ~HostDisplay();

    HostDisplay (const HostDisplay&) = delete;
    HostDisplay& operator= (const HostDisplay&) = delete;

    Display* get() const { return display; }
    int fd() const { return ConnectionNumber (display); }

    void add (HostWindow& window) { windows.push_back (&window); }
    void remove (HostWindow& window);

    /** Reads every event already queued or waiting on the socket, without blocking. */
    void serve();

    /** The windows that are children of `window` right now (none when it is gone). */
    std::vector<Window> childrenOf (Window window);

private:
    Display* display;
    std::vector<HostWindow*> windows;
};
