#pragma once

// Include after every JUCE header: Xlib's macros (None, Bool, ...) would break them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <initializer_list>
#include <vector>

namespace testsupport
{
/** A host's windows, made by a client of their own as a host would: a top-level window with a
    box inside it that an editor is embedded in. It also does to the top-level window what a
    reparenting window manager does: frames it, unframes it, iconifies it. */
struct HostWindows
{
    ::Display* x = XOpenDisplay (nullptr);
    ::Window top = 0, box = 0;
    ::Window frame = 0; // the frame the top-level window is in, if any

    HostWindows()
    {
        const auto root = DefaultRootWindow (x);
        top = XCreateSimpleWindow (x, root, 20, 20, 700, 540, 0, 0, 0);
        box = XCreateSimpleWindow (x, top, 10, 10, 680, 520, 0, 0, 0);
        XMapWindow (x, box);
        XMapWindow (x, top);
        XSync (x, False);
    }

    ~HostWindows()
    {
        destroy (top);
        destroy (frame);
        XSync (x, False);
        XCloseDisplay (x);
    }

    HostWindows (const HostWindows&) = delete;
    HostWindows& operator= (const HostWindows&) = delete;

    Atom atom (const char* name) { return XInternAtom (x, name, False); }

    void setAtoms (::Window w, const char* property, Atom type, std::initializer_list<long> values)
    {
        std::vector<long> data (values);
        XChangeProperty (x, w, atom (property), type, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (data.data()), (int) data.size());
    }

    void sync() { XSync (x, False); }

    ::Window parentOf (::Window w)
    {
        if (w == 0)
            return 0;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        XQueryTree (x, w, &root, &parent, &children, &count);
        if (children != nullptr)
            XFree (children);
        return parent;
    }

    /** Destroys a window of ours (and everything in it) once; a window already destroyed is 0. */
    void destroy (::Window& w)
    {
        if (w == 0)
            return;
        const bool withTop = &w == &top || parentOf (top) == w;
        XDestroyWindow (x, w);
        if (withTop)
            top = box = 0;
        w = 0;
    }

    /** Puts the top-level window into a new frame on the root, as a window manager does when
        the window is first shown; the frame is mapped or not. The old frame, if any, is
        destroyed after the move, as when a window manager re-frames a window. */
    void frameTop (bool mapFrame = true)
    {
        auto old = frame;
        frame = XCreateSimpleWindow (x, DefaultRootWindow (x), 0, 0, 720, 560, 0, 0, 0);
        XReparentWindow (x, top, frame, 0, 0);
        if (mapFrame)
            XMapWindow (x, frame);
        destroy (old);
    }

    /** What a window manager does when a framed window is closed (hidden) by its client: the
        window is unmapped, moved back to the root and its frame destroyed. */
    void closeFramedTop()
    {
        XUnmapWindow (x, top);
        XReparentWindow (x, top, DefaultRootWindow (x), 20, 20);
        destroy (frame);
    }

    void setIconic (bool iconic)
    {
        setAtoms (top, "WM_STATE", atom ("WM_STATE"), { iconic ? IconicState : NormalState, 0 });
        if (frame != 0)
        {
            if (iconic)
                XUnmapWindow (x, frame);
            else
                XMapWindow (x, frame);
        }
    }
};
} // namespace testsupport
