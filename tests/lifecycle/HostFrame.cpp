/*
 * Answers a view's resize requests the way the chosen `Answer` does: `resizeView` is the entry,
 * and each way resizes the host window through `resizeWindow` and calls the view's `getSize`,
 * `checkSizeConstraint` or `onSize`, writing every such call to `trace`. The `answering` flag
 * marks an answer in progress, so a request the view makes from inside one is refused and counted
 * in `nestedRequests`, while `resizes` counts the rest. `queryInterface` also hands out the host's
 * run loop.
 */
#include "HostFrame.h"

#include "pluginterfaces/base/funknownimpl.h"

using namespace Steinberg;

namespace
{
std::string text (const ViewRect& r)
{
    return std::to_string (r.getWidth()) + " x " + std::to_string (r.getHeight());
}

// Sizes only: a view's rect may carry a non-zero left or top, which is ignored here.
bool sameSize (const ViewRect& a, const ViewRect& b)
{
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight();
}
} // namespace

tresult PLUGIN_API HostFrame::queryInterface (const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
    {
        // The caller releases what it is given, so the loop gains a reference first.
        runLoop.addRef();
        *obj = static_cast<Linux::IRunLoop*> (&runLoop);
        return kResultOk;
    }
    return Base::queryInterface (iid, obj);
}

void HostFrame::setInitialSize (int w, int h)
{
    resizeWindow (w, h);
}

void HostFrame::resizeWindow (int w, int h)
{
    window.resize (w, h);
    // `width` and `height` are what the test compares the plug-in's window and `getSize` against.
    width = w;
    height = h;
}

void HostFrame::note (const std::string& line)
{
    trace.push_back (line);
}

ViewRect HostFrame::getSize (IPlugView& view)
{
    ViewRect r;
    // A failing `getSize` is traced and compared as 0 x 0.
    if (view.getSize (&r) != kResultTrue)
        r = {};
    note ("  getSize -> " + text (r));
    return r;
}

void HostFrame::onSize (IPlugView& view, ViewRect size)
{
    note ("  onSize " + text (size));
    view.onSize (&size);
}

tresult PLUGIN_API HostFrame::resizeView (IPlugView* view, ViewRect* size)
{
    if (view == nullptr || size == nullptr)
        return kInvalidArgument;
    // Only the size is kept; the answer always places the view at 0,0.
    const ViewRect request { 0, 0, size->getWidth(), size->getHeight() };
    note ("resizeView " + text (request));
    // Set before the nested check, so a refused request still counts as the plug-in's latest ask.
    lastRequest = { request.getWidth(), request.getHeight() };
    if (answering)
    {
        ++nestedRequests;
        note ("  refused: nested");
        return kResultFalse;
    }
    ++resizes;
    // Held across the whole answer, since `onSize` or `checkSizeConstraint` may lead the view to
    // call `resizeView` again.
    answering = true;
    tresult result = kResultTrue;
    switch (answer)
    {
        case Answer::onSizeWithTheRequest:
            resizeWindow (request.getWidth(), request.getHeight());
            onSize (*view, request);
            break;
        case Answer::widgetThenGetSize: result = widgetThenGetSize (*view, request); break;
        case Answer::nothingWhenGetSizeMatches: result = nothingWhenGetSizeMatches (*view, request); break;
        case Answer::sizeOfItsOwn:
        {
            // Each side rounded down to a multiple of 8, e.g. a request of 700 x 626 is answered
            // with 696 x 624.
            const ViewRect own { 0, 0, request.getWidth() / 8 * 8, request.getHeight() / 8 * 8 };
            resizeWindow (own.getWidth(), own.getHeight());
            onSize (*view, own);
            break;
        }
    }
    answering = false;
    return result;
}

tresult HostFrame::widgetThenGetSize (IPlugView& view, ViewRect request)
{
    // The widget's resize handler runs inside the resize, as a toolkit delivers it for a shown
    // widget.
    resizeWindow (request.getWidth(), request.getHeight());
    ViewRect constrained = request;
    // The view may change `constrained` in place; `onSize` follows only when it did.
    view.checkSizeConstraint (&constrained);
    note ("  checkSizeConstraint -> " + text (constrained));
    if (! sameSize (constrained, request))
        onSize (view, constrained);

    const auto reported = getSize (view);
    if (! sameSize (reported, request))
        onSize (view, reported);
    return kResultOk;
}

tresult HostFrame::nothingWhenGetSizeMatches (IPlugView& view, ViewRect request)
{
    // Returns without touching the window, so `width` and `height` keep their old values.
    if (sameSize (getSize (view), request))
        return kResultTrue;
    resizeWindow (request.getWidth(), request.getHeight());
    if (! sameSize (getSize (view), request))
        onSize (view, request);
    return kResultTrue;
}
