#pragma once

#include <string>
#include <sys/types.h>

/** A private Xvfb display for a benchmark run, at a given display scale: scale 1 is a plain Xvfb,
    any other scale also runs xsettingsd on it announcing `Gdk/WindowScalingFactor`, which is
    where JUCE takes a display's scale from. Both processes end with the object. */
class XvfbDisplay
{
public:
    explicit XvfbDisplay (int scale);
    ~XvfbDisplay();

    XvfbDisplay (const XvfbDisplay&) = delete;
    XvfbDisplay& operator= (const XvfbDisplay&) = delete;

    /** ":N", or empty when the display could not be started (see `problem`). */
    const std::string& name() const { return displayName; }
    const std::string& problem() const { return whyNot; }

private:
    bool startServer();
    bool startSettings (int scale);

    pid_t server = -1;
    pid_t settings = -1;
    std::string displayName;
    std::string settingsFile;
    std::string whyNot;
};
