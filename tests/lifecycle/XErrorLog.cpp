/*
 * Collects X errors from a process-wide Xlib handler into a mutex-guarded list. Tests drain that
 * list with take and print each entry with describe.
 */
#include "XErrorLog.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include <X11/Xlib.h>
// The connection's resource id base, which no public call gives. Last: it defines min and max.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace xerrors
{
namespace
{
std::mutex lock;
std::vector<Seen> seen;

// Keeping the connection's resource base and mask lets a test tell which connection created the
// failing resource. Returning 0 lets the program continue.
int record (Display* display, XErrorEvent* e)
{
    // Xlib may call the handler from whichever thread made the failing request, so appends are
    // serialised.
    const std::lock_guard<std::mutex> guard (lock);
    seen.push_back ({ e->error_code, e->request_code, e->minor_code, e->resourceid, e->serial, display,
                      display->resource_base, display->resource_mask });
    return 0;
}

// Codes not listed print as plain "request"; describe still shows the number.
const char* requestName (int code)
{
    switch (code)
    {
        case 2: return "ChangeWindowAttributes";
        case 3: return "GetWindowAttributes";
        case 4: return "DestroyWindow";
        case 7: return "ReparentWindow";
        case 8: return "MapWindow";
        case 10: return "UnmapWindow";
        case 12: return "ConfigureWindow";
        case 15: return "QueryTree";
        case 18: return "ChangeProperty";
        case 20: return "GetProperty";
        case 25: return "SendEvent";
        case 38: return "QueryPointer";
        case 42: return "SetInputFocus";
        case 62: return "CopyArea";
        case 72: return "PutImage";
        default: return "request";
    }
}
} // namespace

std::string Seen::describe() const
{
    // snprintf truncates anything beyond 159 characters.
    char text[160];
    std::snprintf (text, sizeof text, "error %d from %s (%d.%d) on 0x%lx", errorCode, requestName (requestCode),
                   requestCode, minorCode, resource);
    return text;
}

void install()
{
    // Replaces whatever handler was set before; the old one is not kept.
    XSetErrorHandler (record);
}

std::vector<Seen> take()
{
    const std::lock_guard<std::mutex> guard (lock);
    // The list is emptied and its contents returned in one locked step, so no error lands between
    // the copy and the clear.
    return std::exchange (seen, {});
}
} // namespace xerrors
