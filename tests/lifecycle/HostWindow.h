#pragma once

#include <X11/Xlib.h>

#include <string>

/** One of the host's windows for a plug-in editor, on the host's own X connection: a top-level
    window (framed by the window manager when one runs) with a child that the editor's view is
    attached to. The host reads its events through `HostDisplay`. Main thread only. */
class HostWindow
{
public:
    HostWindow (Display* display, const std::string& title);
    ~HostWindow();

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    /** The window the editor attaches to. */
    Window parent() const { return child; }
    Window topLevel() const { return top; }

    void resize (int width, int height);
    void show();
    /** Withdraws the window as ICCCM says, so a window manager stops managing it (and destroys
        the frame it made). */
    void hide();
    void iconify();
    /** Asks the window manager to close the window, as its close button does: it sends the
        host WM_DELETE_WINDOW, which `closeRequested` then reports. */
    void askToClose();
    /** Destroys the top-level window (and with it the child and any window inside). */
    void destroy();

    bool exists() const { return top != 0; }
    bool isMapped() const { return mapped; }
    bool closeRequested() const { return closeAsked; }

    /** Takes an event for the top-level window. */
    void handle (const XEvent& event);

private:
    Display* display;
    Window top = 0;
    Window child = 0;
    Atom deleteWindow;
    bool mapped = false;
    bool closeAsked = false;
};
