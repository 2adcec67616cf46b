#pragma once

#include "ViewPicture.h"

#include <filesystem>
#include <optional>
#include <string>

/** What the test hosts look for in a view's picture and beside it: where the panel shows, how
    its control strip is lit, and the zoom the editor stored for the user. */
namespace panelonscreen
{
constexpr int panelWidth = 760, panelHeight = 680;
// The panel's screen and control strip, in panel units.
constexpr int screenX = 58, screenY = 50, screenW = 644, screenH = 483;
constexpr int stripX = 32, stripY = 598, stripW = 696, stripH = 70;
// The corner resizer's square at the editor's bottom-right corner, drawn over whatever lies there.
constexpr int resizerSize = 18;

struct Box
{
    int x = 0, y = 0, w = 0, h = 0;
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
};

Box intersection (Box a, Box b);

/** A part of the panel, at a zoom and with the panel's top-left corner at `origin`. */
Box scaled (int x, int y, int w, int h, double zoom, int originX, int originY);

/** The smallest box holding every row and column of the picture where the panel shows: lit
    pixels (any colour byte above 6: the cabinet's darkest edge, its bottom rows, has 12 and
    more, the black around it 0) on at least 2 % of it. The resizer's corner is left out. */
Box panelFound (const ViewPicture& p);

/** The mean of the brightest colour byte over a box. */
double meanLevel (const ViewPicture& p, Box b);

/** Folder for pictures the tests write for people to look at. */
std::string outputFolder();

/** The user's settings file under $HOME, and the zoom it holds for the product, if any. */
std::filesystem::path settingsFile();
std::optional<double> storedZoom();
} // namespace panelonscreen
