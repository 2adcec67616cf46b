#pragma once

#include <string>

/** What the process holds right now, read from /proc/self. */
namespace processprobe
{
int threadCount();
/** The names of the process's threads, for a message. */
std::string threadNames();
/** True while a file whose path contains `fragment` is mapped into the process. */
bool isMapped (const std::string& fragment);
/** Open file descriptors (an X connection, a pipe, an inotify handle are one each). */
int openFds();
/** Resident memory in kilobytes, after the allocator has handed back the free memory it kept. */
long residentKb();
/** Heap memory in use (allocated and not yet freed, whatever the allocator keeps), in kilobytes. */
long heapInUseKb();
} // namespace processprobe
