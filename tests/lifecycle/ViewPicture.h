#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

/** What a window shows on the screen right now, its inferiors (the plug-in's own windows)
    included, as the X server composes it: read with XGetImage on the host's connection, so the
    window must be mapped and wholly on the screen. Pixels are kept as 0xRRGGBB. */
struct ViewPicture
{
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    static ViewPicture of (Display* display, Window window, int width, int height);

    uint32_t at (int x, int y) const { return pixels[(size_t) y * (size_t) width + (size_t) x]; }

    /** The brightest of the pixel's three colour bytes. */
    int level (int x, int y) const;

    /** Writes an 8-bit RGB PNG; false when the file cannot be written. */
    bool writePng (const std::string& path) const;

private:
    bool writePngTo (FILE* file) const;
};
