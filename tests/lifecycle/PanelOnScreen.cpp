/*
 * Finds where the panel shows in a captured picture and measures it, and locates the test output
 * folder and the stored zoom in the user's settings file. A Box is half-open: right() and bottom()
 * are one past its last pixel.
 */
#include "PanelOnScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

namespace panelonscreen
{
Box intersection (Box a, Box b)
{
    const int x = std::max (a.x, b.x), y = std::max (a.y, b.y);
    // When the boxes do not overlap, the width or height comes out zero or negative, which empty()
    // reports.
    return { x, y, std::min (a.right(), b.right()) - x, std::min (a.bottom(), b.bottom()) - y };
}

Box scaled (int x, int y, int w, int h, double zoom, int originX, int originY)
{
    // Near edges are floored and far edges ceiled, so the box covers every pixel the part touches.
    // For example, x 10, w 5 at zoom 1.5 gives left 15, right ceil(22.5) = 23, width 8.
    const int left = originX + (int) std::floor (x * zoom), top = originY + (int) std::floor (y * zoom);
    return { left, top, originX + (int) std::ceil ((x + w) * zoom) - left, originY + (int) std::ceil ((y + h) * zoom) - top };
}

Box panelFound (const ViewPicture& p)
{
    auto lit = [&] (int x, int y)
    {
        // A pixel counts as lit when its brightest byte exceeds 6 and it lies outside the resizer
        // square at the bottom-right.
        return ! (x >= p.width - resizerSize && y >= p.height - resizerSize) && p.level (x, y) > 6;
    };
    std::vector<int> rows ((size_t) p.height), columns ((size_t) p.width);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (lit (x, y))
            {
                ++rows[(size_t) y];
                ++columns[(size_t) x];
            }

    auto span = [] (const std::vector<int>& counts, int across) -> std::pair<int, int>
    {
        // A row or column is part of the panel only if it holds at least 2 % of the other
        // dimension, and at least 2. A 760-wide picture needs 15 lit pixels per row.
        const int needed = std::max (2, across / 50);
        int first = -1, last = -1;
        for (int i = 0; i < (int) counts.size(); ++i)
            if (counts[(size_t) i] >= needed)
            {
                if (first < 0)
                    first = i;
                last = i;
            }
        return { first, last };
    };
    // Rows are measured against the width and columns against the height, since that is how many
    // pixels each holds.
    const auto [top, bottom] = span (rows, p.width);
    const auto [left, right] = span (columns, p.height);
    // A -1 means no row or column reached the threshold, so the result is the empty default Box.
    if (top < 0 || left < 0)
        return {};
    // The spans are inclusive indices, hence the +1.
    return { left, top, right - left + 1, bottom - top + 1 };
}

double meanLevel (const ViewPicture& p, Box b)
{
    long sum = 0, count = 0;
    for (int y = b.y; y < b.bottom(); ++y)
        for (int x = b.x; x < b.right(); ++x, ++count)
            sum += p.level (x, y);
    // An empty box gives 0.0 instead of dividing by zero.
    return count > 0 ? (double) sum / (double) count : 0.0;
}

std::string outputFolder()
{
    const char* folder = std::getenv ("MARVISTREL_TEST_OUTPUT");
    // Without the variable, the folder is "test-output" under the current directory; it is created
    // if missing.
    std::filesystem::path path (folder != nullptr ? folder : "test-output");
    std::filesystem::create_directories (path);
    return path.string();
}

std::filesystem::path settingsFile()
{
    const char* home = std::getenv ("HOME");
    return std::filesystem::path (home != nullptr ? home : ".") / "kelvoaudio" / "Window.settings";
}

std::optional<double> storedZoom()
{
    // A missing file leaves the text empty, so the search below fails and nullopt is returned.
    std::ifstream in (settingsFile());
    std::stringstream text;
    text << in.rdbuf();
    std::smatch m;
    const auto s = text.str();
    if (std::regex_search (s, m, std::regex ("name=\"zoom\\.Marvistrel\" val=\"([^\"]*)\"")))
        return std::strtod (m[1].str().c_str(), nullptr);
    return std::nullopt;
}
} // namespace panelonscreen
