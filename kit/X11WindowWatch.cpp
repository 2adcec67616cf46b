#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "kit/X11WindowWatch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if JUCE_LINUX || JUCE_BSD

#include "kit/XcbLibrary.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace kelvo::hostwindows
{
namespace
{
constexpr uint32_t watchedEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
constexpr uint32_t iconicState = 3; // WM_STATE's IconicState

template <typename Reply>
struct Owned
{
    Reply* reply;
    ~Owned() { std::free (reply); }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

/** A reply, or nothing when the request failed (the window is gone): the error is ours alone. */
template <typename Reply, typename Cookie>
Owned<Reply> take (xcb_connection_t* c, Cookie cookie, Reply* (*replyOf) (xcb_connection_t*, Cookie, xcb_generic_error_t**))
{
    xcb_generic_error_t* error = nullptr;
    auto* reply = replyOf (c, cookie, &error);
    std::free (error);
    return { reply };
}

/** The sequence numbers of JUCE's connection, on which the editors' windows are made: the last
    request it has sent or queued, and the last one the server is known to have handled. Zero
    without JUCE's display. */
struct JucesRequests
{
    unsigned long sent = 0, handled = 0;
};

JucesRequests jucesRequests()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display == nullptr)
        return {};

    juce::XWindowSystemUtilities::ScopedXLock lock;
    return { NextRequest (display) - 1, LastKnownRequestProcessed (display) };
}

/** The two hiding marks of a window, asked for together. */
struct HiddenQuery
{
    xcb_get_property_cookie_t netWmState, wmState;
};
} // namespace

struct X11WindowWatch::Connection
{
    const XcbLibrary& xcb;
    xcb_connection_t* c = nullptr;
    int fd = -1;
    // An event counter that is never written: what the socket's number is made to name once the
    // connection breaks (see `goQuiet`). Made with the connection, since when it breaks there may
    // be no descriptor left to make it with.
    int quiet = -1;
    // The server dropped us (or the display went): nothing is asked any more, and the socket's
    // descriptor number names the stand-in until the watch goes.
    bool broken = false, quieted = false;
    unsigned long roundTrips = 0;
    xcb_atom_t netWmState = XCB_ATOM_NONE, netWmStateHidden = XCB_ATOM_NONE, wmState = XCB_ATOM_NONE;

    xcb_atom_t intern (const char* name)
    {
        ++roundTrips;
        const auto reply = take (c, xcb.internAtom (c, 0, (uint16_t) std::strlen (name), name), xcb.internAtomReply);
        return reply ? reply->atom : (xcb_atom_t) XCB_ATOM_NONE;
    }

    void select (unsigned long window, uint32_t events) const
    {
        // Unchecked: should the window be gone already, the error arrives as an event of ours.
        xcb.changeWindowAttributes (c, (xcb_window_t) window, XCB_CW_EVENT_MASK, &events);
    }

    HiddenQuery askHidden (xcb_window_t window) const
    {
        return { xcb.getProperty (c, 0, window, netWmState, XCB_ATOM_ATOM, 0, 64),
                 xcb.getProperty (c, 0, window, wmState, wmState, 0, 2) };
    }

    /** Whether the window is marked minimised or iconic; false when it cannot be read. */
    bool hiddenFrom (HiddenQuery query)
    {
        ++roundTrips;
        const auto net = take (c, query.netWmState, xcb.getPropertyReply);
        const auto wm = take (c, query.wmState, xcb.getPropertyReply);

        bool minimised = false, iconic = false;
        if (net && net->format == 32 && net->type == XCB_ATOM_ATOM)
        {
            const auto* atoms = static_cast<const xcb_atom_t*> (xcb.getPropertyValue (net.reply));
            const auto count = xcb.getPropertyValueLength (net.reply) / 4;
            minimised = std::find (atoms, atoms + count, netWmStateHidden) != atoms + count;
        }
        if (wm && wm->format == 32 && wm->type == wmState && xcb.getPropertyValueLength (wm.reply) >= 4)
            iconic = static_cast<const uint32_t*> (xcb.getPropertyValue (wm.reply))[0] == iconicState;
        return minimised || iconic;
    }

    /** The event loop's registration names the socket's descriptor number, and only the
        watch's destruction (a call of the host's) may end it: some hosts walk their handler list
        while they call a handler, which is where a broken connection is found. A broken socket
        stays readable (end of file) and would wake the loop for ever, so the stand-in takes its
        number; the socket is closed with that. Taking a number that is open needs no free one.
        The XCB connection stays, unused, until the watch goes: disconnecting it closes the
        number it holds, which is then a copy of the stand-in's. */
    void goQuiet()
    {
        broken = true;
        int result = -1;
        do
            result = ::dup3 (quiet, fd, O_CLOEXEC);
        while (result < 0 && errno == EINTR);
        // Otherwise only a descriptor limit lowered below the socket's number since it was
        // opened: tried again on each wake-up, as nothing else can stop them from inside one.
        quieted = result == fd;
    }
};

X11WindowWatch::X11WindowWatch()
{
    // The same display JUCE's windows live on (made now if no window was made yet, so the
    // editor's own windows meet it later); without one nothing is watched and all is seen.
    // Without libxcb, the same.
    auto* system = juce::XWindowSystem::getInstance();
    const auto* xcb = XcbLibrary::get();
    if (system == nullptr || system->getDisplay() == nullptr || xcb == nullptr)
        return;

    auto* c = xcb->connect (DisplayString (system->getDisplay()), nullptr);
    const int quiet = xcb->connectionHasError (c) == 0 ? eventfd (0, EFD_CLOEXEC) : -1;
    if (quiet < 0)
    {
        xcb->disconnect (c);
        return;
    }

    x = std::unique_ptr<Connection> (new Connection { *xcb });
    x->c = c;
    x->fd = xcb->getFileDescriptor (c);
    x->quiet = quiet;
    x->netWmState = x->intern ("_NET_WM_STATE");
    x->netWmStateHidden = x->intern ("_NET_WM_STATE_HIDDEN");
    x->wmState = x->intern ("WM_STATE");

    alive = std::make_shared<X11WindowWatch*> (this);
    juce::LinuxEventLoop::registerFdCallback (x->fd, [weak = std::weak_ptr (alive)] (int)
    {
        if (const auto watch = weak.lock())
            (*watch)->readPendingEvents();
    });
}

X11WindowWatch::~X11WindowWatch()
{
    alive.reset();
    if (x == nullptr)
        return;

    juce::LinuxEventLoop::unregisterFdCallback (x->fd);
    // Closing the connection also ends every event selection it made on other clients' windows.
    // A quieted one closes the copy of the stand-in that holds its descriptor number.
    x->xcb.disconnect (x->c);
    [[maybe_unused]] const int closed = ::close (x->quiet);
    jassert (closed == 0);
}

unsigned long X11WindowWatch::roundTrips() const
{
    return x != nullptr ? x->roundTrips : 0;
}

bool X11WindowWatch::connected() const
{
    return x != nullptr && ! x->broken;
}

void X11WindowWatch::watch (unsigned long window)
{
    if (! connected() || window == 0)
        return;

    auto& entry = watched[window];
    if (entry.users++ == 0)
    {
        entry.madeBy = jucesRequests().sent;
        readChain (window, entry);
        // The round trips may have pulled events off the socket into the queue: read them now,
        // as the event loop will not be woken for them.
        readPendingEvents();
    }
}

void X11WindowWatch::unwatch (unsigned long window)
{
    const auto entry = watched.find (window);
    if (entry == watched.end() || --entry->second.users > 0)
        return;

    watched.erase (entry);
    auto previous = std::move (states);
    states.clear();
    for (const auto& [w, e] : watched)
        for (auto ancestor : e.chain)
            if (const auto state = previous.find (ancestor); state != previous.end())
                states.insert (*state);
    stopListening (previous);
    readPendingEvents();
}

bool X11WindowWatch::isSeen (unsigned long window) const
{
    const auto entry = watched.find (window);
    if (! connected() || entry == watched.end())
        return true;

    const auto& e = entry->second;
    return ! e.gone && e.readable
           && std::all_of (e.chain.begin(), e.chain.end(), [this] (unsigned long w)
              {
                  const auto state = states.find (w);
                  return state != states.end() && state->second.mapped && ! state->second.hidden;
              });
}

void X11WindowWatch::readChain (unsigned long window, Watched& entry)
{
    entry.chain.clear();
    entry.readable = true;
    if (entry.gone)
        return;

    // Asked before our own requests go out: an answer JUCE's connection had by then says the
    // server handled the window's making before what we ask now.
    const bool madeForSure = jucesRequests().handled >= entry.madeBy;

    const auto& xcb = x->xcb;
    auto* c = x->c;
    for (auto w = (xcb_window_t) window;;)
    {
        const bool known = states.find (w) != states.end();
        // Selected before reading, so no change between the two is missed.
        if (! known)
            x->select (w, watchedEvents);

        const auto treeCookie = xcb.queryTree (c, w);
        const auto attributesCookie = xcb.getWindowAttributes (c, w);
        const auto hiddenCookies = x->askHidden (w);

        const auto tree = take (c, treeCookie, xcb.queryTreeReply);
        const auto attributes = take (c, attributesCookie, xcb.getWindowAttributesReply);
        const bool hidden = x->hiddenFrom (hiddenCookies);
        if (! tree || ! attributes)
        {
            // Not there. An ancestor is gone, and its destruction (or the reparenting that took
            // the window below off this chain) is on the way as an event, which reads the chain
            // again. The window itself is either gone or not made yet: Xlib hands out a window's
            // id with the request that makes it queued, not sent. A window destroyed before its
            // first reading was never selected, so no event will tell; but JUCE's connection had
            // queued its making when the window was first watched (`madeBy`), and the server
            // handles a connection's requests in order: once it has answered one from then on,
            // the making was handled, and only a destruction explains the failure. Otherwise the
            // chain is read again on the next look (see `readPendingEvents`). Not seen either way.
            entry.gone = w == window && madeForSure;
            entry.readable = false;
            entry.chain.clear();
            return;
        }
        if (w == tree->root)
            return;

        entry.chain.push_back (w);
        states[w] = { attributes->map_state != XCB_MAP_STATE_UNMAPPED, hidden };
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            return;
        w = tree->parent;
    }
}

void X11WindowWatch::rebuildChains()
{
    // Chains change only when the windows above an editor are rearranged: read them all again,
    // and stop listening to windows that left every chain.
    auto previous = std::move (states);
    states.clear();
    for (auto& [window, entry] : watched)
        readChain (window, entry);
    stopListening (previous);
}

void X11WindowWatch::stopListening (const std::map<unsigned long, State>& previous)
{
    if (! connected())
        return;

    // Still unchecked: a window destroyed meanwhile answers with an error on our connection,
    // read and dropped with the events.
    for (const auto& [window, state] : previous)
        if (states.find (window) == states.end())
            x->select (window, XCB_EVENT_MASK_NO_EVENT);
    x->xcb.flush (x->c);
}

bool X11WindowWatch::readUnreadChains()
{
    bool changed = false;
    for (auto& [window, entry] : watched)
    {
        if (! entry.gone && ! entry.readable)
        {
            readChain (window, entry);
            changed = changed || entry.readable;
        }
    }
    return changed;
}

void X11WindowWatch::forget (unsigned long window)
{
    states.erase (window);
    for (auto& [w, entry] : watched)
    {
        if (w == window)
        {
            entry.gone = true;
            entry.chain.clear();
        }
        else if (std::find (entry.chain.begin(), entry.chain.end(), window) != entry.chain.end())
            chainsChanged = true; // the window below was destroyed with it or moved out first
    }
}

bool X11WindowWatch::handleEvent (const void* genericEvent)
{
    const auto* event = static_cast<const xcb_generic_event_t*> (genericEvent);
    const auto known = [this] (xcb_window_t w) { return states.find (w) != states.end(); };

    switch (event->response_type & 0x7f)
    {
        case XCB_MAP_NOTIFY:
        case XCB_UNMAP_NOTIFY:
        {
            // Both events have the same layout; only the watched window itself sends them.
            const auto w = reinterpret_cast<const xcb_map_notify_event_t*> (event)->window;
            if (! known (w))
                return false;
            states[w].mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            return true;
        }
        case XCB_REPARENT_NOTIFY:
        {
            const auto w = reinterpret_cast<const xcb_reparent_notify_event_t*> (event)->window;
            chainsChanged = chainsChanged || known (w);
            return known (w);
        }
        case XCB_DESTROY_NOTIFY:
        {
            const auto w = reinterpret_cast<const xcb_destroy_notify_event_t*> (event)->window;
            const bool ours = known (w) || watched.find (w) != watched.end();
            forget (w);
            return ours;
        }
        case XCB_PROPERTY_NOTIFY:
        {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*> (event);
            if (! known (property->window) || (property->atom != x->netWmState && property->atom != x->wmState))
                return false;
            // A window destroyed meanwhile reads as not hidden; its DestroyNotify follows.
            states[property->window].hidden = x->hiddenFrom (x->askHidden (property->window));
            return true;
        }
        default:
            // Errors (response type 0) only ever concern windows that went away: the events
            // that tell so are read like any other.
            return false;
    }
}

void X11WindowWatch::readPendingEvents()
{
    if (x != nullptr && x->broken && ! x->quieted)
        x->goQuiet();
    if (! connected())
        return;

    // A window that could not be read may be there by now: each one not known to be gone is
    // read again, which costs a round trip a look for it alone (the tube looks every 250 ms
    // while it sees nothing), and the chains that could be read are left as they are.
    bool changed = readUnreadChains();

    // Reading a chain or a property makes round trips, which may queue further events without
    // the socket waking the event loop again: go on until the queue is empty and the chains
    // are current.
    for (;;)
    {
        while (auto* event = x->xcb.pollForEvent (x->c))
        {
            changed = handleEvent (event) || changed;
            std::free (event);
        }

        if (! chainsChanged)
            break;

        chainsChanged = false;
        rebuildChains();
        changed = true;
    }

    if (x->xcb.connectionHasError (x->c) != 0)
    {
        // The display is gone, or dropped this client: from now on everything counts as seen.
        x->goQuiet();
        changed = true;
    }

    // Last: a listener may end the last editor, and the watch with it.
    if (changed)
        listeners.call ([] (Listener& l) { l.windowsChanged(); });
}
} // namespace kelvo::hostwindows

#else

namespace kelvo::hostwindows
{
struct X11WindowWatch::Connection {};
X11WindowWatch::X11WindowWatch() = default;
X11WindowWatch::~X11WindowWatch() = default;
void X11WindowWatch::watch (unsigned long) {}
void X11WindowWatch::unwatch (unsigned long) {}
bool X11WindowWatch::isSeen (unsigned long) const { return true; }
void X11WindowWatch::readPendingEvents() {}
unsigned long X11WindowWatch::roundTrips() const { return 0; }
} // namespace kelvo::hostwindows

#endif
