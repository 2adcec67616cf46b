#pragma once

#include <string>

/** One measurement of the hosted editor in this process, on the display in DISPLAY: the bundle
    loaded as a host loads it, audio running in real time on its own thread, the editor opened at
    the given zoom (stored in the settings file of a temporary home) in a top-level host window.

    What the host does with its window while the CPU is measured: */
enum class HostWindow
{
    shown,
    unmapped,  // the host hid its window
    minimised, // the host window carries _NET_WM_STATE_HIDDEN, as a window manager sets it
    empty,     // shown, with a plain component of the editor's size instead of the editor: what
               // the benchmark's own JUCE host window costs with the plug-in idle
};

struct HostedEditorFigures
{
    double cpuPercent = 0;    // process CPU without the audio thread, share of one core
    double memoryAddedMb = 0; // peak resident memory with the editor open, less before it opened
    double reopenMs = -1;     // the same after closing and 2 s idle (only measured while shown)
    double reopenMemoryAddedMb = -1; // resident memory once reopened, less before the first opening
    int physicalWidth = 0, physicalHeight = 0; // the host window in device pixels
};

/** Runs the case and prints its figures as one line starting with "figures" (what the table of
    marvistrel_hosted_load reads); returns the process exit code. */
int runHostedEditorCase (const std::string& bundle, double zoom, HostWindow window, double seconds);
