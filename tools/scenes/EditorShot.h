#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

/** One picture of the whole editor: a fresh processor and editor at a zoom, with or without the
    panel pictures, parameters set before it opens, and what the user does before the snapshot. */
struct EditorShot
{
    const char* name;
    bool pictures;
    float zoom;
    std::vector<std::pair<const char*, float>> parameters;
    bool about = false;
    const char* knobTurn = nullptr; // a knob the user turns just before the snapshot
    float displayScale = 1.0f;      // device pixels per unit of the screen shown on (2: HiDPI)

    /** Feeds a stereo test signal while the screen runs two seconds of frames on a clock of its
        own with a fixed seed, and snapshots the editor. The user's settings file is left alone. */
    juce::Image render (juce::int64 seed = 1) const;
};

/** The editor shots of the editor-shots tool: zooms, displays, channels, power, overlays. */
const std::vector<EditorShot>& editorShots();
