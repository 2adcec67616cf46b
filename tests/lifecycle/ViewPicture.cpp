/*
 * Copies what a window shows into a packed 0xRRGGBB array with XGetImage, and writes that array
 * out as an 8-bit RGB PNG through libpng.
 */
#include "ViewPicture.h"

#include "../support/WholeFile.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <png.h>
#include <stdexcept>

ViewPicture ViewPicture::of (Display* display, Window window, int width, int height)
{
    // Waits until the server has processed every pending request, so drawing already sent shows up
    // in the read.
    XSync (display, False);
    // XDestroyImage is a macro, so no function pointer of it.
    const auto destroy = [] (XImage* i) { XDestroyImage (i); };
    // The unique_ptr frees the image on every path, including the throw below.
    std::unique_ptr<XImage, decltype (destroy)> image (
        XGetImage (display, window, 0, 0, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap), destroy);
    if (image == nullptr)
        throw std::runtime_error ("XGetImage gave nothing");

    ViewPicture p;
    p.width = width;
    p.height = height;
    p.pixels.resize ((size_t) width * (size_t) height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels[(size_t) y * (size_t) width + (size_t) x] = (uint32_t) XGetPixel (image.get(), x, y) & 0xffffffu;
    return p;
}

int ViewPicture::level (int x, int y) const
{
    const auto c = at (x, y);
    // For example, 0x0a1405 gives max(0x0a, 0x14, 0x05) = 20.
    return (int) std::max ({ (c >> 16) & 0xffu, (c >> 8) & 0xffu, c & 0xffu });
}

bool ViewPicture::writePng (const std::string& path) const
{
    // The PNG bytes are produced by writePngTo on the file that writeWholeFile hands over.
    return testsupport::writeWholeFile (path, [this] (FILE* file) { return writePngTo (file); });
}

bool ViewPicture::writePngTo (FILE* file) const
{
    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png != nullptr ? png_create_info_struct (png) : nullptr;
    // libpng jumps back here on any later error; this branch also runs when either struct could
    // not be created. It frees what exists and reports failure.
    if (info == nullptr || setjmp (png_jmpbuf (png)) != 0)
    {
        png_destroy_write_struct (&png, &info);
        return false;
    }

    png_init_io (png, file);
    png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                  PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info (png, info);
    // A single row buffer is reused, 3 bytes per pixel in R, G, B order.
    std::vector<png_byte> row ((size_t) width * 3);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto c = at (x, y);
            // Each cast keeps the low 8 bits of the shifted value.
            row[(size_t) x * 3] = (png_byte) (c >> 16);
            row[(size_t) x * 3 + 1] = (png_byte) (c >> 8);
            row[(size_t) x * 3 + 2] = (png_byte) c;
        }
        png_write_row (png, row.data());
    }
    png_write_end (png, nullptr);
    png_destroy_write_struct (&png, &info);
    return true;
}
