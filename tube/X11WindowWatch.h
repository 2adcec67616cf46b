#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <vector>

/** Follows, from X events, whether X windows can be seen: a window is seen while it and every
    ancestor below the root are mapped and none of them is marked hidden or iconic
    (_NET_WM_STATE_HIDDEN, WM_STATE Iconic), which is how hosts and window managers hide and
    minimise the window that holds an editor. JUCE's own check does not see this for an editor
    embedded in a host's window, and asks X on every call.

    The watch has its own X connection, so the structure and property events it selects on other
    clients' windows come to it rather than to JUCE's connection, which drops them. It reads them
    when the connection's socket has data, through JUCE's event loop (which a plug-in's host runs),
    so asking `isSeen` is a few table look-ups. Round trips happen only when a window is first
    watched or a watched chain of windows changes (reparenting, destruction).

    Shared by every tube of the process (one connection); message thread only. */
class X11WindowWatch
{
public:
    X11WindowWatch();
    ~X11WindowWatch();

    X11WindowWatch (const X11WindowWatch&) = delete;
    X11WindowWatch& operator= (const X11WindowWatch&) = delete;

    /** Starts following a window (an X window id); pairs with `unwatch`. */
    void watch (unsigned long window);
    void unwatch (unsigned long window);

    /** False while a watched window or one of its ancestors is unmapped or marked hidden; true
        for a window that is not watched, and for everything when there is no X connection. */
    bool isSeen (unsigned long window) const;

    /** Told whenever a window on a watched chain was mapped, unmapped, hidden or shown again. */
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void windowsChanged() = 0;
    };
    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

private:
    struct Connection;

    struct Watched
    {
        int users = 0;
        std::vector<unsigned long> chain; // the window, then its ancestors up to below the root
    };

    struct State
    {
        bool mapped = true;
        bool hidden = false;
    };

    void rebuildChains();
    void readChain (unsigned long window, Watched& watched);
    void readState (unsigned long window);
    void readHidden (unsigned long window);
    void readEvents();

    std::unique_ptr<Connection> x;
    std::map<unsigned long, Watched> watched;
    std::map<unsigned long, State> states; // every window on a watched chain
    bool chainsChanged = false;
    juce::ListenerList<Listener> listeners;
};
