/*
 * Creates an X top-level window with a same-sized child on the host's connection and changes its
 * state through flushed requests. `handle` gets the top-level's events and keeps `mapped`,
 * `closeAsked` and `top` in step with what the server reports. Both `destroy` and a DestroyNotify
 * for `top` zero `top` and `child`, so `exists` and the guards in `resize` and `destroy` see the
 * window as gone either way.
 */
#include "HostWindow.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

HostWindow::HostWindow (Display* d, const std::string& title)
    : display (d),
      deleteWindow (XInternAtom (d, "WM_DELETE_WINDOW", False))
{
    const auto screen = DefaultScreen (display);
    top = XCreateSimpleWindow (display, RootWindow (display, screen), 40, 40, 400, 300, 0,
                               BlackPixel (display, screen), BlackPixel (display, screen));
    // Selecting StructureNotify is what brings the MapNotify, UnmapNotify and DestroyNotify events
    // that `handle` reads.
    XSelectInput (display, top, StructureNotifyMask);
    XStoreName (display, top, title.c_str());
    // With WM_DELETE_WINDOW registered, a window manager's close arrives as a ClientMessage that
    // `handle` turns into `closeAsked`.
    XSetWMProtocols (display, top, &deleteWindow, 1);

    child = XCreateSimpleWindow (display, top, 0, 0, 400, 300, 0, BlackPixel (display, screen),
                                 BlackPixel (display, screen));
    // The child is mapped now but only shows once `show` maps the top-level.
    XMapWindow (display, child);
    XFlush (display);
}

HostWindow::~HostWindow()
{
    destroy();
}

void HostWindow::resize (int width, int height)
{
    if (top == 0)
        return;
    XResizeWindow (display, top, (unsigned) width, (unsigned) height);
    // The child is resized too so it keeps filling the top-level that the editor view sits in.
    XResizeWindow (display, child, (unsigned) width, (unsigned) height);
    XFlush (display);
}

void HostWindow::show()
{
    XMapWindow (display, top);
    XFlush (display);
}

void HostWindow::hide()
{
    XWithdrawWindow (display, top, DefaultScreen (display));
    XFlush (display);
}

void HostWindow::iconify()
{
    XIconifyWindow (display, top, DefaultScreen (display));
    XFlush (display);
}

void HostWindow::askToClose()
{
    XEvent e {};
    e.xclient.type = ClientMessage;
    e.xclient.window = top;
    e.xclient.message_type = XInternAtom (display, "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2; // source: a pager or other direct user action
    // The message goes to the root with the substructure masks, so only a window manager listening
    // there receives it.
    XSendEvent (display, DefaultRootWindow (display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush (display);
}

void HostWindow::destroy()
{
    if (top == 0)
        return;
    XDestroyWindow (display, top);
    // XSync waits until the server has handled the destroy, so any error it raises is logged
    // before the caller goes on.
    XSync (display, False);
    // Zeroed so a later call, such as the one from the destructor, returns at once.
    top = child = 0;
    mapped = false;
}

void HostWindow::handle (const XEvent& event)
{
    switch (event.type)
    {
        case MapNotify: mapped = true; break;
        case UnmapNotify: mapped = false; break;
        case DestroyNotify: if (event.xdestroywindow.window == top) top = child = 0; break;
        case ClientMessage:
            // Protocol messages carry their protocol's atom in `l[0]`; any other ClientMessage is
            // ignored.
            if ((Atom) event.xclient.data.l[0] == deleteWindow)
                closeAsked = true;
            break;
        default: break;
    }
}
