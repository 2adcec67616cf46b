#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <vector>

namespace kelvo::hostwindows
{
/** Follows, from X events, whether X windows can be seen: a window is seen while it and every
    ancestor below the root are mapped and none of them is marked hidden or iconic
    (_NET_WM_STATE_HIDDEN, WM_STATE Iconic), which is how hosts and window managers hide and
    minimise the window that holds an editor. JUCE's own check does not see this for an editor
    embedded in a host's window, and asks X on every call.

    The watch has an XCB connection of its own. The structure and property events it selects on
    other clients' windows come to it rather than to JUCE's connection, and an error caused by
    one of its requests (a window the host or its window manager destroyed meanwhile) comes
    back on this connection alone: it never reaches the host's process-wide Xlib error handler,
    which ends many hosts. The windows watched are the editors' own, made on JUCE's connection.
    A window reported destroyed is forgotten and never asked about again, and so is one that
    cannot be read once the server has answered JUCE's connection a request sent after the
    window's making (destroyed before the watch first read it: no event ever says so). A window
    that cannot be read before that (JUCE has not yet sent the request that makes it) is read
    again on the next look.

    The XCB library is opened at run time (`XcbLibrary`). Without it, without a display, or once
    the server has dropped the watch's connection, nothing is watched and everything counts as
    seen: a picture drawn for nobody costs less than one never drawn.

    Events are read when the connection's socket has data, through JUCE's event loop (which a
    plug-in's host runs), and after each of the watch's own round trips, so asking `isSeen` is a
    few table look-ups. A window mapped or unmapped costs no round trip, a hiding mark changed
    one. Other round trips happen only when a window is first watched, when a watched chain of
    windows changes (reparenting, destruction), and on each look while a watched window cannot
    be read yet: for that window's chain alone.

    Shared by every editor of the process (one connection); message thread only. */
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

    /** False while a watched window or one of its ancestors is unmapped or marked hidden, and
        for a watched window that is destroyed or cannot be read; true for a window that is not
        watched, and for everything when there is no X connection or it broke. */
    bool isSeen (unsigned long window) const;

    /** Reads whatever events have arrived, without waiting: one non-blocking call when there
        are none. For callers that look now and then, so that no wake-up missed by the event
        loop can leave a state stale; it also reads again the windows that could not be read. */
    void readPendingEvents();

    /** The round trips made to the X server so far (each a batch of requests whose answers were
        awaited): what following the windows costs, for tests and benchmarks. */
    unsigned long roundTrips() const;

    /** Told whenever a window on a watched chain was mapped, unmapped, hidden, shown again or
        destroyed. */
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
        unsigned long madeBy = 0;         // JUCE's last request when first watched (see `readChain`)
        bool gone = false;                // destroyed: never asked about again
        bool readable = true;             // false while a window of its chain cannot be read
        std::vector<unsigned long> chain; // the window, then its ancestors up to below the root
    };

    struct State
    {
        bool mapped = true;
        bool hidden = false;
    };

    bool connected() const;
    void rebuildChains();
    bool readUnreadChains();
    void readChain (unsigned long window, Watched& watched);
    void stopListening (const std::map<unsigned long, State>& previous);
    void forget (unsigned long window);
    bool handleEvent (const void* event);

    std::unique_ptr<Connection> x;
    // Lives as long as the watch: the event loop's callback holds it weakly, since the loop may
    // still call a callback it collected before the watch was deleted in the same turn.
    std::shared_ptr<X11WindowWatch*> alive;
    std::map<unsigned long, Watched> watched;
    std::map<unsigned long, State> states; // every window on a watched chain
    bool chainsChanged = false;
    juce::ListenerList<Listener> listeners;
};
} // namespace kelvo::hostwindows
