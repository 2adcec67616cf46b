#pragma once

#include <string>
#include <vector>

/** The host's process-wide X error handler, as a GTK host has one: every X error raised by a
    request on any Xlib connection of the process lands here. A host like that exits on the first
    one; this one counts them and keeps what identifies each, so a test can say whose request it
    was. Installed once, for the life of the process. */
namespace xerrors
{
struct Seen
{
    int errorCode;
    int requestCode;
    int minorCode;
    unsigned long resource;
    unsigned long serial;
    void* display;
    unsigned long connectionBase; // the X client id of the connection: its windows' ids carry it
    unsigned long idMask;         // the bits of a resource id that are not the client's

    std::string describe() const;
};

void install();

/** Every error seen since the last `take`, oldest first; the log is emptied. */
std::vector<Seen> take();
} // namespace xerrors
