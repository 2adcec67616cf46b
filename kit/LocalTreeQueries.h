#pragma once

namespace kelvo::hostwindows
{
/** Makes JUCE's window code ask the X server for a window's parent and children (XQueryTree)
    in a way whose errors come back to the caller, not to the process's X error handler.

    JUCE walks up the windows above its own when the host sends it focus messages (XEmbed) or
    moves a window above it. Under a reparenting window manager, closing the editor's window
    destroys the manager's frame at that very moment, and the walk can ask about a window that is
    gone. The X error that answers goes to the one error handler of the process, the host's, and
    GTK-based hosts (Ardour) exit on it. JUCE already takes a failed query as "not related", so
    only where the error goes changes: the same request, sent on the same connection through
    XCB, hands its error back as a value.

    Only JUCE's own copy of the X functions (inside this module) is changed; the host's requests
    and its handler are untouched. Where libxcb or libX11-xcb is missing (`XcbLibrary`), JUCE's
    own function stays. Call on the message thread before an editor window is made;
    calling again is harmless (JUCE may have made its table of X functions anew meanwhile). */
void answerTreeQueriesLocally();
} // namespace kelvo::hostwindows
