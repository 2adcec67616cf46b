/*
 * Defines the one table that lists the panel's eight controls, with one entry per PanelControl::Id
 * in the enum's order. That order is what lets other code use panelControls[id] for the control of
 * that id. The panel, the picture loader and the fallback layout all look controls up this way.
 */
#include "panel/PanelControl.h"

#include "processor/ParameterSet.h"

namespace
{
using Kind = PanelControl::Kind;
namespace ids = ParameterSet::ids;
} // namespace

// Rows must stay in Id order. The fallback columns are measured from the control strip. For size,
// the place works out to x 32 + 147 = 179 and y 598 + (70 - 53) / 2 = 606, at 53 x 53.
const std::array<PanelControl, PanelControl::count> panelControls { {
    // id                     parameter    kind                 label      strip          bounds                 frames  fallback x, w, h  caption divider
    { PanelControl::power,   ids::power,   Kind::leverWithLamp, "Power",   "power_png",   { 60, 598, 90, 70 },   2,      28,  86, 70,     22.0f,  0 },
    { PanelControl::size,    ids::size,    Kind::knob,          "Size",    "size_png",    { 177, 598, 57, 70 },  9,      147, 53, 53,     140.0f, 124 },
    { PanelControl::sweep,   ids::sweep,   Kind::knob,          "Sweep",   "sweep_png",   { 244, 598, 57, 70 },  9,      214, 53, 53,     207.0f, 0 },
    { PanelControl::bright,  ids::bright,  Kind::knob,          "Bright",  "bright_png",  { 311, 598, 57, 70 },  8,      281, 53, 53,     274.0f, 0 },
    { PanelControl::focus,   ids::focus,   Kind::knob,          "Focus",   "focus_png",   { 378, 598, 57, 70 },  8,      348, 53, 53,     341.0f, 0 },
    { PanelControl::hold,    ids::hold,    Kind::lever,         "Hold",    "hold_png",    { 457, 598, 64, 70 },  2,      425, 66, 70,     419.0f, 408 },
    { PanelControl::channel, ids::channel, Kind::dial,          "Channel", "channel_png", { 543, 598, 65, 70 },  7,      511, 65, 65,     503.0f, 493 },
    { PanelControl::display, ids::display, Kind::slide,         "Display", "display_png", { 634, 598, 72, 70 },  3,      602, 72, 70,     596.0f, 586 },
} };
