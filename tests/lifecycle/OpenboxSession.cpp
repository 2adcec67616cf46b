#include "OpenboxSession.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{
Window selectionOwner (Display* display)
{
    return XGetSelectionOwner (display, XInternAtom (display, ("WM_S" + std::to_string (DefaultScreen (display))).c_str(), False));
}
} // namespace

OpenboxSession::OpenboxSession (Display* d)
    : display (d)
{
    if (selectionOwner (display) != 0)
        throw std::runtime_error ("a window manager already runs on this display");

    const char* argv[] = { "openbox", "--sm-disable", nullptr };
    if (posix_spawnp (&pid, "openbox", nullptr, nullptr, const_cast<char**> (argv), environ) != 0)
        throw std::runtime_error ("openbox could not be started (apt-get install openbox)");

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    while (selectionOwner (display) == 0)
    {
        int status = 0;
        if (waitpid (pid, &status, WNOHANG) == pid)
        {
            pid = -1;
            throw std::runtime_error ("openbox exited at start");
        }
        if (std::chrono::steady_clock::now() > until)
            throw std::runtime_error ("openbox did not take the WM_S0 selection");
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

OpenboxSession::~OpenboxSession()
{
    if (pid <= 0)
        return;
    kill (pid, SIGTERM);
    int status = 0;
    waitpid (pid, &status, 0);
    // Gone once the selection is free again, so a later test starts on a bare display.
    for (int i = 0; i < 250 && selectionOwner (display) != 0; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
}
