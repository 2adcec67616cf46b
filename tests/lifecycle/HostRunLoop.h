#pragma once

#include "pluginterfaces/base/funknownimpl.h"
#include "pluginterfaces/gui/iplugview.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

/** The host's run loop as a plug-in sees it through IRunLoop: file-descriptor handlers called
    when their descriptor is readable, and timers, all driven by poll() on the host's main thread.
    It also keeps what the plug-in left registered, so a test can ask after the last view.

    IRunLoop's unregisterEventHandler names only the handler, and hosts read it two ways when
    that handler holds several descriptors; the loop follows either (`Unregistration`).

    The host's own X connection is served by the same loop through `setHostFd`, outside the
    registrations a plug-in makes. Main thread only. */
class HostRunLoop : public Steinberg::U::Implements<Steinberg::U::Directly<Steinberg::Linux::IRunLoop>>
{
public:
    using Clock = std::chrono::steady_clock;

    enum class Unregistration
    {
        everyDescriptor,       // every descriptor registered to the handler goes at once
        oneRegistrationPerCall // Steinberg's editorhost: the first one only, and a descriptor
                               // already held is refused to any handler
    };

    explicit HostRunLoop (Unregistration reading = Unregistration::everyDescriptor) : unregistration (reading) {}

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    /** The host's own descriptor and what to do when it is readable (or has buffered events). */
    void setHostFd (int fd, std::function<void()> serve);

    /** Serves descriptors and timers until the time has passed. */
    void pump (std::chrono::milliseconds duration);

    /** Serves until `done` says so or the time has passed; true when it did. */
    bool pumpUntil (const std::function<bool()>& done, std::chrono::milliseconds limit);

    size_t handlersLeft() const { return handlers.size(); }
    size_t timersLeft() const { return timers.size(); }

    /** Forgets every registration without releasing its handler: for registrations that outlived
        what they belong to, whose objects may be freed and whose code may be unloaded. */
    void abandonRegistrations();

    /** Counts every registration ever made, so a test can tell that the plug-in used the loop. */
    int handlerRegistrations() const { return registrationsSeen; }

    /** Registrations and unregistrations of handlers or timers made while the loop was calling
        one of them. A host that walks its own list of handlers while it calls them (Qtractor
        walks a hash) breaks on any of these; taken and reset by the caller. */
    struct DispatchChange
    {
        std::string call; // which IRunLoop call, and from which kind of dispatch
    };
    std::vector<DispatchChange> takeChangesDuringDispatch();

private:
    struct Handler
    {
        Steinberg::IPtr<Steinberg::Linux::IEventHandler> handler;
        int fd;
    };

    struct Timer
    {
        Steinberg::IPtr<Steinberg::Linux::ITimerHandler> handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    void serveOnce (Clock::time_point until);
    void noteChange (const char* call);
    bool stillRegistered (Steinberg::Linux::IEventHandler* handler, int fd) const;

    const Unregistration unregistration;
    std::vector<Handler> handlers;
    std::vector<Timer> timers;
    int hostFd = -1;
    std::function<void()> serveHost;
    int registrationsSeen = 0;
    const char* dispatching = nullptr; // the kind of call in progress, if any
    std::vector<DispatchChange> changesDuringDispatch;
};
