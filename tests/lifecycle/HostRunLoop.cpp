/*
 * Stands in for the IRunLoop a plug-in is handed: handlers and timers sit in vectors holding
 * references, and `serveOnce` polls their descriptors plus the host's X descriptor, then calls the
 * ready handlers and the due timers; `pump` and `pumpUntil` repeat it. While a callback runs,
 * `dispatching` names its kind, so `noteChange` can record any registration change made from
 * inside it for `takeChangesDuringDispatch` to hand out and clear. `unregistration` decides
 * whether unregistering a handler drops its first registration or all of them.
 */
#include "HostRunLoop.h"

#include <algorithm>
#include <utility>
#include <poll.h>

using namespace Steinberg;

// Records only inside a dispatch, e.g. "unregisterTimer during onTimer".
void HostRunLoop::noteChange (const char* call)
{
    if (dispatching != nullptr)
        changesDuringDispatch.push_back ({ std::string (call) + " during " + dispatching });
}

std::vector<HostRunLoop::DispatchChange> HostRunLoop::takeChangesDuringDispatch()
{
    return std::exchange (changesDuringDispatch, {});
}

tresult PLUGIN_API HostRunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    // Noted before the argument checks, so even a rejected call made during a dispatch is counted.
    noteChange ("registerEventHandler");
    if (handler == nullptr || fd < 0)
        return kInvalidArgument;
    // The descriptor is refused whichever handler holds it, the same one included.
    if (unregistration == Unregistration::oneRegistrationPerCall
        && std::any_of (handlers.begin(), handlers.end(), [fd] (const Handler& h) { return h.fd == fd; }))
        return kInvalidArgument;
    handlers.push_back ({ IPtr<Linux::IEventHandler> (handler), fd });
    // Counts accepted registrations only.
    ++registrationsSeen;
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
    noteChange ("unregisterEventHandler");
    const auto isHandler = [handler] (const Handler& h) { return h.handler.get() == handler; };
    if (unregistration == Unregistration::oneRegistrationPerCall)
    {
        // Drops only the earliest registration of that handler; none at all gives kResultFalse,
        // where the other reading gives kInvalidArgument.
        const auto first = std::find_if (handlers.begin(), handlers.end(), isHandler);
        if (first == handlers.end())
            return kResultFalse;
        handlers.erase (first);
        return kResultTrue;
    }
    return std::erase_if (handlers, isHandler) > 0 ? kResultTrue : kInvalidArgument;
}

void HostRunLoop::abandonRegistrations()
{
    // `take` detaches each pointer without releasing it, so no release call reaches an object
    // whose code may be gone; those references are never given back.
    for (auto& h : handlers)
        h.handler.take();
    for (auto& t : timers)
        t.handler.take();
    handlers.clear();
    timers.clear();
}

tresult PLUGIN_API HostRunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    noteChange ("registerTimer");
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;
    const std::chrono::milliseconds interval ((long) milliseconds);
    // First due one interval after registering, e.g. 100 ms after.
    timers.push_back ({ IPtr<Linux::ITimerHandler> (handler), interval, Clock::now() + interval });
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
    noteChange ("unregisterTimer");
    const auto before = timers.size();
    std::erase_if (timers, [handler] (const Timer& t) { return t.handler.get() == handler; });
    return timers.size() < before ? kResultTrue : kInvalidArgument;
}

void HostRunLoop::setHostFd (int fd, std::function<void()> serve)
{
    hostFd = fd;
    serveHost = std::move (serve);
}

bool HostRunLoop::stillRegistered (Linux::IEventHandler* handler, int fd) const
{
    // Both must match, because one handler may hold several descriptors.
    return std::any_of (handlers.begin(), handlers.end(),
                        [&] (const Handler& h) { return h.handler.get() == handler && h.fd == fd; });
}

void HostRunLoop::serveOnce (Clock::time_point until)
{
    // The host's events first: Xlib may hold events already read, which poll cannot see.
    if (serveHost)
        serveHost();

    auto wakeAt = until;
    for (const auto& t : timers)
        wakeAt = std::min (wakeAt, t.due);

    // Built in the order of `handlers`, so `fds[i]` belongs to `ready[i]`; the host descriptor
    // comes last and is read by `serveHost` on the next pass.
    std::vector<pollfd> fds;
    for (const auto& h : handlers)
        fds.push_back ({ h.fd, POLLIN, 0 });
    if (hostFd >= 0)
        fds.push_back ({ hostFd, POLLIN, 0 });

    // Never waits past the earliest timer or more than 50 ms; a deadline already passed gives 0, a
    // poll that does not block.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds> (wakeAt - Clock::now());
    ::poll (fds.data(), fds.size(), (int) std::clamp<long> (wait.count(), 0, 50));

    // This loop survives a handler that changes the registrations while being called (it walks
    // a copy, and calls each handler only while it is still registered, kept alive by a
    // reference), but counts every such change: hosts that walk their own list break on it.
    const auto ready = handlers;
    for (size_t i = 0; i < ready.size(); ++i)
    {
        // A hang-up or error is dispatched too, so the handler sees its descriptor fail.
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && stillRegistered (ready[i].handler.get(), ready[i].fd))
        {
            dispatching = "onFDIsSet";
            ready[i].handler->onFDIsSet (ready[i].fd);
            dispatching = nullptr;
        }
    }

    const auto now = Clock::now();
    const auto due = timers;
    for (const auto& t : due)
    {
        if (t.due > now)
            continue;
        // Looked up again in the live list, since an earlier callback may have unregistered this
        // timer.
        const auto it = std::find_if (timers.begin(), timers.end(),
                                      [&] (const Timer& x) { return x.handler == t.handler; });
        if (it == timers.end())
            continue;
        // Rescheduled from now, so a tick served late does not bunch up: a 100 ms timer served 30
        // ms late is next due 100 ms after that.
        it->due = now + it->interval;
        // Holding the reference keeps the handler alive even if `onTimer` unregisters it.
        const auto handler = it->handler;
        dispatching = "onTimer";
        handler->onTimer();
        dispatching = nullptr;
    }
}

void HostRunLoop::pump (std::chrono::milliseconds duration)
{
    const auto until = Clock::now() + duration;
    while (Clock::now() < until)
        serveOnce (until);
}

bool HostRunLoop::pumpUntil (const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto until = Clock::now() + limit;
    // Checked before serving, so a condition already true returns at once without running the
    // loop.
    while (! done())
    {
        if (Clock::now() >= until)
            return false;
        // Each pass ends within 20 ms, so `done` is asked often.
        serveOnce (std::min (until, Clock::now() + std::chrono::milliseconds (20)));
    }
    return true;
}
