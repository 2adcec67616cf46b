#include "ProcessProbe.h"

#include <filesystem>
#include <fstream>
#include <malloc.h>

namespace processprobe
{
int threadCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator ("/proc/self/task"))
        ++n;
    return n;
}

std::string threadNames()
{
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/task"))
    {
        std::ifstream comm (entry.path() / "comm");
        std::string name;
        std::getline (comm, name);
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

bool isMapped (const std::string& fragment)
{
    std::ifstream maps ("/proc/self/maps");
    for (std::string line; std::getline (maps, line);)
        if (line.find (fragment) != std::string::npos)
            return true;
    return false;
}

int openFds()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator ("/proc/self/fd"))
        ++n;
    return n;
}

long residentKb()
{
    // Free memory the allocator keeps in its heap (a heap whose top is pinned by one small block
    // is not trimmed by itself) moved the figure by up to 50 MB between runs of the same scenario
    // while the heap in use stayed flat. Handed back first, what remains is what the process holds.
    malloc_trim (0);
    std::ifstream status ("/proc/self/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stol (line.substr (6));
    return -1;
}

long heapInUseKb()
{
    const auto info = mallinfo2();
    return (long) ((info.uordblks + info.hblkhd) / 1024);
}
} // namespace processprobe
