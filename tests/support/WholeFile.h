#pragma once

// Header-only, like HostProcess.h: the test hosts that link nothing of JUCE use it too.

#include <cstdio>
#include <memory>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport
{
/** Writes a file whole through `write` (given an open FILE*, true when all went well). Copies of
    a test program running at once write the same names: each writes a file that only it has
    (mkstemp makes the name and the file in one step) and renames it over the path, so a reader
    finds one writer's whole file, never a mix or a half. False when anything failed; the path is
    then left as it was. */
template <typename Write>
bool writeWholeFile (const std::string& path, Write&& write)
{
    std::string ownPath = path + ".XXXXXX";
    const int fd = ::mkstemp (ownPath.data());
    if (fd < 0)
        return false;
    ::fchmod (fd, 0644);

    std::unique_ptr<FILE, decltype (&std::fclose)> file (::fdopen (fd, "wb"), &std::fclose);
    if (file == nullptr)
        ::close (fd);
    const bool written = file != nullptr && write (file.get()) && std::fclose (file.release()) == 0;
    if (! written || ::rename (ownPath.c_str(), path.c_str()) != 0)
    {
        ::unlink (ownPath.c_str());
        return false;
    }
    return true;
}
} // namespace testsupport
