#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "kit/LocalTreeQueries.h"

#if JUCE_LINUX || JUCE_BSD
 #include "kit/XcbLibrary.h"

 #include <cstdlib>
 #include <cstring>

namespace kelvo::hostwindows
{
namespace
{
/** XQueryTree's contract (children freed with XFree, which is free), answered through XCB. */
Status queryTreeLocally (::Display* display, ::Window window, ::Window* root, ::Window* parent,
                         ::Window** children, unsigned int* count)
{
    // Installed only once the library was opened, which lasts as long as the module.
    const auto& xcb = *XcbLibrary::get();
    auto* connection = xcb.getXcbConnection (display);
    xcb_generic_error_t* error = nullptr;
    auto* reply = xcb.queryTreeReply (connection, xcb.queryTree (connection, (xcb_window_t) window), &error);
    std::free (error);
    if (reply == nullptr)
        return 0;

    const int n = xcb.queryTreeChildrenLength (reply);
    ::Window* list = nullptr;
    if (n > 0)
    {
        list = static_cast<::Window*> (std::malloc ((size_t) n * sizeof (::Window)));
        if (list == nullptr)
        {
            std::free (reply);
            return 0;
        }
        const auto* ids = xcb.queryTreeChildren (reply);
        for (int i = 0; i < n; ++i)
            list[i] = ids[i];
    }

    *root = reply->root;
    *parent = reply->parent;
    *children = list;
    *count = (unsigned int) n;
    std::free (reply);
    return 1;
}
} // namespace

void answerTreeQueriesLocally()
{
    // The window system first: making it loads JUCE's table of X functions afresh.
    auto* system = juce::XWindowSystem::getInstance();
    if (system == nullptr || system->getDisplay() == nullptr)
        return;

    // Without libxcb and libX11-xcb, JUCE's own XQueryTree stays.
    const auto* xcb = XcbLibrary::get();
    if (xcb == nullptr || xcb->getXcbConnection == nullptr)
        return;

    juce::X11Symbols::getInstance()->xQueryTree = queryTreeLocally;
}
} // namespace kelvo::hostwindows

#else

namespace kelvo::hostwindows
{
void answerTreeQueriesLocally() {}
} // namespace kelvo::hostwindows

#endif
