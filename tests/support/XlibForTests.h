#pragma once

#include <X11/Xlib.h>

#include <cstdlib>

namespace testsupport
{
/** A test program is no JUCEApplication: JUCE sets up neither Xlib threading nor its tolerant
    error handler. Xvfb without a window manager answers some of JUCE's requests with harmless
    errors (BadAtom), which Xlib's default handler would turn into an exit. Call first in main. */
inline void prepareXlib()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return;
    XInitThreads();
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}
} // namespace testsupport
