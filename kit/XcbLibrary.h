#pragma once

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_BSD
 #include <xcb/xcb.h>

struct _XDisplay; // Xlib's Display

namespace kelvo::hostwindows
{
/** The XCB functions the kit calls, from libxcb and libX11-xcb opened at run time, the way JUCE
    opens libX11 and its extensions. The module links no X library, so it still loads and
    processes audio where there is none: a render machine without a display, a container, a
    host's plug-in scanner. Where a library is missing, the kit's window code does without it.

    The libraries are opened on the first call to `get` (once per process image of the module)
    and closed when the module is unloaded: the handles are the module's own statics. */
class XcbLibrary
{
public:
    /** libxcb's functions, or nullptr where libxcb cannot be opened or lacks one of them. */
    static const XcbLibrary* get();

    decltype (&::xcb_connect) connect = nullptr;
    decltype (&::xcb_disconnect) disconnect = nullptr;
    decltype (&::xcb_connection_has_error) connectionHasError = nullptr;
    decltype (&::xcb_get_file_descriptor) getFileDescriptor = nullptr;
    decltype (&::xcb_flush) flush = nullptr;
    decltype (&::xcb_poll_for_event) pollForEvent = nullptr;
    decltype (&::xcb_intern_atom) internAtom = nullptr;
    decltype (&::xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype (&::xcb_change_window_attributes) changeWindowAttributes = nullptr;
    decltype (&::xcb_get_window_attributes) getWindowAttributes = nullptr;
    decltype (&::xcb_get_window_attributes_reply) getWindowAttributesReply = nullptr;
    decltype (&::xcb_get_property) getProperty = nullptr;
    decltype (&::xcb_get_property_reply) getPropertyReply = nullptr;
    decltype (&::xcb_get_property_value) getPropertyValue = nullptr;
    decltype (&::xcb_get_property_value_length) getPropertyValueLength = nullptr;
    decltype (&::xcb_query_tree) queryTree = nullptr;
    decltype (&::xcb_query_tree_reply) queryTreeReply = nullptr;
    decltype (&::xcb_query_tree_children) queryTreeChildren = nullptr;
    decltype (&::xcb_query_tree_children_length) queryTreeChildrenLength = nullptr;

    /** libX11-xcb's XGetXCBConnection: the XCB side of an Xlib connection. Null where that
        library is missing (Debian ships it apart from libxcb, as libx11-xcb1). */
    xcb_connection_t* (*getXcbConnection) (_XDisplay*) = nullptr;

private:
    XcbLibrary();
    bool load();

    juce::DynamicLibrary xcb, x11Xcb;
    bool loaded = false;

    JUCE_DECLARE_NON_COPYABLE (XcbLibrary)
};
} // namespace kelvo::hostwindows

#endif
