/*
 * Starts a headless X server in a child process, learns from a pipe which display number it chose,
 * and, for a scale other than 1, starts xsettingsd on that display with a temporary file holding
 * the window scaling factor. The constructor runs the two steps in that order because the settings
 * daemon needs the display name. The destructor stops whichever children exist and removes the
 * file. On failure the name is left empty, and problem() may carry a reason.
 */
#include "XvfbDisplay.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
// The child sets DISPLAY only when a name is given, moves keepFd to descriptor 3 so the program
// can write there, and silences its own output before exec; it exits with 127 if the program is
// not found. The parent gets the pid, or -1 if fork failed.
pid_t launch (const char* const* arguments, const std::string& display, int keepFd)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        if (! display.empty())
            setenv ("DISPLAY", display.c_str(), 1);
        if (keepFd >= 0)
            dup2 (keepFd, 3);
        // Keep the benchmark's own output readable.
        freopen ("/dev/null", "w", stdout);
        freopen ("/dev/null", "w", stderr);
        execvp (arguments[0], const_cast<char* const*> (arguments));
        _exit (127);
    }
    return pid;
}

void stop (pid_t pid)
{
    // A pid of -1 means no child was started. The waitpid reaps the child so it does not linger.
    if (pid <= 0)
        return;
    kill (pid, SIGTERM);
    waitpid (pid, nullptr, 0);
}
} // namespace

XvfbDisplay::XvfbDisplay (int scale)
{
    if (! startServer())
        return;
    // If the settings daemon fails, the name is cleared so callers see failure, even though the
    // server keeps running until the destructor stops it.
    if (scale != 1 && ! startSettings (scale))
        displayName.clear();
}

XvfbDisplay::~XvfbDisplay()
{
    stop (settings);
    stop (server);
    if (! settingsFile.empty())
        std::remove (settingsFile.c_str());
}

bool XvfbDisplay::startServer()
{
    // Xvfb picks a free display number itself and writes it to fd 3 once it takes connections.
    int pipeEnds[2];
    if (pipe (pipeEnds) != 0)
        return false;

    const char* const arguments[] = { "Xvfb", "-displayfd", "3", "-screen", "0", "2560x1440x24",
                                      "-noreset", "-nolisten", "tcp", nullptr };
    server = launch (arguments, {}, pipeEnds[1]);
    // Closing the parent's write end lets read see end of file if Xvfb dies before writing.
    close (pipeEnds[1]);

    std::string number;
    pollfd wait { pipeEnds[0], POLLIN, 0 };
    char c = 0;
    // Reads one byte at a time until a newline, end of file or a 10-second silence; an empty
    // number means the server never reported.
    while (poll (&wait, 1, 10000) > 0 && read (pipeEnds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close (pipeEnds[0]);

    if (number.empty())
    {
        whyNot = "Xvfb did not start";
        return false;
    }
    displayName = ":" + number;
    return true;
}

bool XvfbDisplay::startSettings (int scale)
{
    char path[] = "/tmp/marvistrel-xsettingsXXXXXX";
    const int fd = mkstemp (path);
    if (fd < 0)
        return false;
    close (fd);
    settingsFile = path;
    std::ofstream (settingsFile) << "Gdk/WindowScalingFactor " << scale << "\n";

    const char* const arguments[] = { "xsettingsd", "-c", settingsFile.c_str(), nullptr };
    settings = launch (arguments, displayName, -1);

    // Ready once it owns the XSETTINGS selection of screen 0.
    Display* x = XOpenDisplay (displayName.c_str());
    if (x == nullptr)
        return false;
    const Atom selection = XInternAtom (x, "_XSETTINGS_S0", False);
    bool owned = false;
    // Polls at most 100 times, 50 ms apart, so it gives up after about five seconds.
    for (int i = 0; i < 100 && ! owned; ++i)
    {
        owned = XGetSelectionOwner (x, selection) != None;
        if (! owned)
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    XCloseDisplay (x);

    if (! owned)
        whyNot = "xsettingsd did not start (Debian package xsettingsd)";
    return owned;
}
