#pragma once

#include "HostRunLoop.h"
#include "HostWindow.h"

/** The frame of one editor: resizes the host's window when the view asks, and hands out the
    host's run loop, which is how a plug-in on Linux finds it. */
class HostFrame : public Steinberg::U::Implements<Steinberg::U::Directly<Steinberg::IPlugFrame>>
{
public:
    HostFrame (HostWindow& w, HostRunLoop& loop) : window (w), runLoop (loop) {}

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* size) override
    {
        if (view == nullptr || size == nullptr)
            return Steinberg::kInvalidArgument;
        window.resize (size->getWidth(), size->getHeight());
        ++resizes;
        return view->onSize (size);
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Linux::IRunLoop::iid))
        {
            runLoop.addRef();
            *obj = static_cast<Steinberg::Linux::IRunLoop*> (&runLoop);
            return Steinberg::kResultOk;
        }
        return Base::queryInterface (iid, obj);
    }

    int resizes = 0;

private:
    HostWindow& window;
    HostRunLoop& runLoop;
};
