#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** One of the front panel's eight controls, as everything that deals with the controls one by one
    reads it from `panelControls`: the panel (which member sits where and takes which strip), the
    picture table (which strip is whose), the cabinet drawings (captions and dividers), the artwork
    generator and the tests. */
struct PanelControl
{
    /** The controls; each is also its entry's index in `panelControls` and in the picture table. */
    enum Id { power, size, sweep, bright, focus, hold, channel, display, count };

    /** What the control is: a lever (the power lever with its lamp), a step knob, the channel dial
        or the display's slide switch. */
    enum class Kind { leverWithLamp, knob, lever, dial, slide };

    Id id;
    const char* parameter;  // ID of the parameter it is bound to
    Kind kind;
    const char* label;      // its name: a knob's readout label; the cabinet prints it in capitals
    const char* strip;      // resource name of its picture strip
    juce::Rectangle<int> bounds; // where it and its strip sit on the panel, with the background picture
    int frames;             // frames of its strip, one per state

    // Without the background picture: its place on the control strip, from the strip's left edge
    // and centred in the strip's height.
    int fallbackX, fallbackWidth, fallbackHeight;

    float captionX; // centre of its caption, from the control strip's left edge
    int dividerX;   // the strip's divider just left of it, from the strip's left edge; 0 for none
};

/** The eight controls, entry i being the control of Id i. */
extern const std::array<PanelControl, PanelControl::count> panelControls;
