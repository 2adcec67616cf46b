// Tracks whether given X11 windows can be seen, over a second connection to JUCE's display; the
// define makes JUCE's include bring in the Xlib declarations. Each watched window keeps its chain
// of ancestors below the root, and each window in any chain keeps whether it is mapped and whether
// the window manager marks it hidden or iconic. A window is seen when every link of its chain is.
// Events arrive through an event-loop fd callback, update those states, rebuild all chains when
// the structure changes, and then notify listeners. Other platforms get stubs where everything is
// seen.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "tube/X11WindowWatch.h"

#include <algorithm>

#if JUCE_LINUX || JUCE_BSD

using juce::X11Symbols;

struct X11WindowWatch::Connection
{
    ::Display* display = nullptr;
    // Stays −1 when no connection was opened.
    int fd = -1;
    Atom netWmState = None, netWmStateHidden = None, wmState = None;
};

namespace
{
// Every Xlib call goes through JUCE's X11Symbols table.
X11Symbols& xlib() { return *X11Symbols::getInstance(); }

// Structure events report map, unmap, reparent, destroy and configure changes; property events
// report changes to the window-manager state.
constexpr long watchedEvents = StructureNotifyMask | PropertyChangeMask;
} // namespace

X11WindowWatch::X11WindowWatch()
{
    // The same display JUCE's windows live on; without one nothing is watched and all is seen.
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (system == nullptr || system->getDisplay() == nullptr)
        return;

    // A connection of its own keeps these event selections and this event queue apart from JUCE's.
    auto* display = xlib().xOpenDisplay (DisplayString (system->getDisplay()));
    if (display == nullptr)
        return;

    x = std::make_unique<Connection>();
    x->display = display;
    x->fd = xlib().xConnectionNumber (display);
    x->netWmState = xlib().xInternAtom (display, "_NET_WM_STATE", False);
    x->netWmStateHidden = xlib().xInternAtom (display, "_NET_WM_STATE_HIDDEN", False);
    x->wmState = xlib().xInternAtom (display, "WM_STATE", False);

    // readEvents runs whenever the connection's socket becomes readable.
    juce::LinuxEventLoop::registerFdCallback (x->fd, [this] (int) { readEvents(); });
}

X11WindowWatch::~X11WindowWatch()
{
    if (x == nullptr)
        return;

    // The callback is removed before the display closes, so it cannot run on a closed connection.
    juce::LinuxEventLoop::unregisterFdCallback (x->fd);
    // Closing the connection also ends every event selection it made on other clients' windows.
    xlib().xCloseDisplay (x->display);
}

void X11WindowWatch::watch (unsigned long window)
{
    if (x == nullptr || window == 0)
        return;

    auto& entry = watched[window];
    // Watches are counted per window: only the first one reads the chain, and readEvents then
    // drains whatever the round trips queued.
    if (entry.users++ == 0)
    {
        readChain (window, entry);
        readEvents();
    }
}

void X11WindowWatch::unwatch (unsigned long window)
{
    const auto entry = watched.find (window);
    if (entry == watched.end() || --entry->second.users > 0)
        return;

    watched.erase (entry);
    // Ancestors may be shared between chains, so all chains are reread to learn which windows
    // nothing uses any more.
    rebuildChains();
}

bool X11WindowWatch::isSeen (unsigned long window) const
{
    const auto entry = watched.find (window);
    // Unwatched windows count as seen, and so do chain members that have no recorded state.
    if (entry == watched.end())
        return true;

    return std::all_of (entry->second.chain.begin(), entry->second.chain.end(), [this] (unsigned long w)
    {
        const auto state = states.find (w);
        return state == states.end() || (state->second.mapped && ! state->second.hidden);
    });
}

void X11WindowWatch::readChain (unsigned long window, Watched& entry)
{
    entry.chain.clear();
    for (::Window w = window; w != None;)
    {
        ::Window root = None, parent = None, *children = nullptr;
        unsigned int count = 0;
        if (xlib().xQueryTree (x->display, w, &root, &parent, &children, &count) == 0)
            break; // gone: its destruction is on the way as an event
        if (children != nullptr)
            xlib().xFree (children);
        // The root ends the chain and is not stored in it.
        if (w == root)
            break;

        entry.chain.push_back (w);
        // A window shared by several chains is selected and read only once.
        if (states.find (w) == states.end())
        {
            // Selected before reading, so no change between the two is missed.
            xlib().xSelectInput (x->display, w, watchedEvents);
            readState (w);
        }
        w = parent;
    }
}

void X11WindowWatch::rebuildChains()
{
    // Chains change only when the windows above an editor are rearranged: read them all again,
    // and stop listening to windows that left every chain.
    const auto previous = std::move (states);
    // Starting from empty makes readChain select and read every chain window afresh; windows left
    // only in previous are then deselected.
    states.clear();
    for (auto& [window, entry] : watched)
        readChain (window, entry);

    for (const auto& [window, state] : previous)
        if (states.find (window) == states.end())
            xlib().xSelectInput (x->display, window, NoEventMask);
    // The flush sends the deselections now instead of with the next request.
    xlib().xFlush (x->display);
}

void X11WindowWatch::readState (unsigned long window)
{
    XWindowAttributes attributes {};
    auto& state = states[window];
    // A failed attribute read counts as mapped, so an error leans toward seen.
    state.mapped = xlib().xGetWindowAttributes (x->display, window, &attributes) == 0
                   || attributes.map_state != IsUnmapped;
    readHidden (window);
}

void X11WindowWatch::readHidden (unsigned long window)
{
    auto read = [this, window] (Atom property, Atom type, auto&& check)
    {
        Atom actualType = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Reads up to 64 items; a property in any format other than 32 is treated as absent.
        const bool found = xlib().xGetWindowProperty (x->display, window, property, 0, 64, False, type,
                                                      &actualType, &format, &items, &after, &data) == Success
                           && data != nullptr && format == 32;
        // Xlib hands format-32 data back as an array of long.
        const bool result = found && check (reinterpret_cast<const long*> (data), items);
        if (data != nullptr)
            xlib().xFree (data);
        return result;
    };

    const bool minimised = read (x->netWmState, XA_ATOM, [this] (const long* atoms, unsigned long n)
    {
        return std::find (atoms, atoms + n, (long) x->netWmStateHidden) != atoms + n;
    });
    // The WM_STATE property has type WM_STATE, and its first value is the window's state.
    const bool iconic = read (x->wmState, x->wmState, [] (const long* values, unsigned long n)
    {
        return n > 0 && values[0] == IconicState;
    });
    states[window].hidden = minimised || iconic;
}

void X11WindowWatch::readEvents()
{
    if (x == nullptr)
        return;

    // Reading a chain makes round trips, which may queue further events without the socket
    // waking the event loop again: go on until the queue is empty and the chains are current.
    bool changed = false;
    for (;;)
    {
        while (xlib().xPending (x->display) > 0)
        {
            XEvent event;
            xlib().xNextEvent (x->display, &event);
            // Events for windows that are in no chain are skipped.
            const auto state = states.find (event.xany.window);
            if (state == states.end())
                continue;

            // A ConfigureNotify alone (a move or resize) does not count as a change for the
            // listeners.
            changed = changed || event.type != ConfigureNotify;
            switch (event.type)
            {
                case MapNotify:     state->second.mapped = true; break;
                case UnmapNotify:   state->second.mapped = false; break;
                case ReparentNotify:
                // Reparenting or destruction only sets a flag; the chains are rebuilt once the
                // queue has been drained.
                case DestroyNotify: chainsChanged = true; break;
                case PropertyNotify:
                    if (event.xproperty.atom == x->netWmState || event.xproperty.atom == x->wmState)
                        readHidden (event.xany.window);
                    break;
                default: break;
            }
        }

        if (! chainsChanged)
            break;

        // The flag is cleared before the rebuild, because the rebuild's round trips may queue
        // events that set it again.
        chainsChanged = false;
        rebuildChains();
    }

    // Listeners are told at most once per call, after all chains are current.
    if (changed)
        listeners.call ([] (Listener& l) { l.windowsChanged(); });
}

#else

// Without X11 nothing is watched and every window counts as seen.
struct X11WindowWatch::Connection {};
X11WindowWatch::X11WindowWatch() = default;
X11WindowWatch::~X11WindowWatch() = default;
void X11WindowWatch::watch (unsigned long) {}
void X11WindowWatch::unwatch (unsigned long) {}
bool X11WindowWatch::isSeen (unsigned long) const { return true; }

#endif
