#pragma once

#include "HostRunLoop.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

/** The host application object handed to the module's factory and to each component. It offers
    the host's run loop when asked to (the interface allows a run loop through the context as well
    as through the editor's frame); without it, the plug-in meets the run loop only once a view is
    attached. */
class HostContext : public Steinberg::Vst::HostApplication
{
public:
    HostContext (HostRunLoop& loop, bool offerRunLoop) : runLoop (loop), offersRunLoop (offerRunLoop) {}

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
    {
        if (offersRunLoop && Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Linux::IRunLoop::iid))
        {
            runLoop.addRef();
            *obj = static_cast<Steinberg::Linux::IRunLoop*> (&runLoop);
            return Steinberg::kResultOk;
        }
        return HostApplication::queryInterface (iid, obj);
    }

private:
    HostRunLoop& runLoop;
    bool offersRunLoop;
};
