/*
 * Opens libxcb and libX11-xcb at run time and fills XcbLibrary's function pointers by symbol name.
 * The constructor loads libxcb first; if it or any symbol is missing, it is closed and loaded
 * stays false, so get returns nullptr. libX11-xcb is bound on its own, so its absence only leaves
 * getXcbConnection null.
 */
#include "kit/XcbLibrary.h"

#if JUCE_LINUX || JUCE_BSD

 #include <X11/Xlib-xcb.h>

 #include <type_traits>

namespace kelvo::hostwindows
{
namespace
{
// The header is read for the type alone; the library is opened below.
static_assert (std::is_same_v<decltype (XcbLibrary::getXcbConnection), decltype (&::XGetXCBConnection)>);

template <typename Function>
bool bind (juce::DynamicLibrary& library, Function& function, const char* name)
{
    // The untyped address from getFunction is cast to the member's own pointer type; a missing
    // symbol gives nullptr, which bind reports as false.
    function = reinterpret_cast<Function> (library.getFunction (name));
    return function != nullptr;
}
} // namespace

XcbLibrary::XcbLibrary()
{
    loaded = load();
    if (! loaded)
        xcb.close();

    // Closed again when the library opens but lacks the symbol; the pointer then already holds
    // nullptr from bind.
    if (x11Xcb.open ("libX11-xcb.so.1") && ! bind (x11Xcb, getXcbConnection, "XGetXCBConnection"))
        x11Xcb.close();
}

bool XcbLibrary::load()
{
    // The && chain stops at the first failure. Pointers bound before it stay set, but get never
    // hands them out.
    return xcb.open ("libxcb.so.1")
        && bind (xcb, connect, "xcb_connect")
        && bind (xcb, disconnect, "xcb_disconnect")
        && bind (xcb, connectionHasError, "xcb_connection_has_error")
        && bind (xcb, getFileDescriptor, "xcb_get_file_descriptor")
        && bind (xcb, flush, "xcb_flush")
        && bind (xcb, pollForEvent, "xcb_poll_for_event")
        && bind (xcb, internAtom, "xcb_intern_atom")
        && bind (xcb, internAtomReply, "xcb_intern_atom_reply")
        && bind (xcb, changeWindowAttributes, "xcb_change_window_attributes")
        && bind (xcb, getWindowAttributes, "xcb_get_window_attributes")
        && bind (xcb, getWindowAttributesReply, "xcb_get_window_attributes_reply")
        && bind (xcb, getProperty, "xcb_get_property")
        && bind (xcb, getPropertyReply, "xcb_get_property_reply")
        && bind (xcb, getPropertyValue, "xcb_get_property_value")
        && bind (xcb, getPropertyValueLength, "xcb_get_property_value_length")
        && bind (xcb, queryTree, "xcb_query_tree")
        && bind (xcb, queryTreeReply, "xcb_query_tree_reply")
        && bind (xcb, queryTreeChildren, "xcb_query_tree_children")
        && bind (xcb, queryTreeChildrenLength, "xcb_query_tree_children_length");
}

const XcbLibrary* XcbLibrary::get()
{
    // A static of the module: its destructor closes both libraries when the host unloads it.
    static const XcbLibrary library;
    // The static is built once, on the first call. A failed load is never retried, so every later
    // call also returns nullptr.
    return library.loaded ? &library : nullptr;
}
} // namespace kelvo::hostwindows

#endif
