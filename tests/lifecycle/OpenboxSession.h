#pragma once

#include <X11/Xlib.h>

#include <sys/types.h>

/** Debian's openbox, a reparenting window manager, run on the test's display for as long as this
    lives: it frames every top-level window, and destroys the frame when the window is withdrawn
    or closed, which is what a user's desktop does to a host's windows. Ready once it owns the
    WM_S0 selection. */
class OpenboxSession
{
public:
    explicit OpenboxSession (Display* display);
    ~OpenboxSession();

    OpenboxSession (const OpenboxSession&) = delete;
    OpenboxSession& operator= (const OpenboxSession&) = delete;

private:
    Display* display;
    pid_t pid = -1;
};
