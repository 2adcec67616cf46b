#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** One character of the 5 x 7 dot-matrix font: seven rows of five cells, top row first,
    '#' marking a dot. */
struct DotGlyph
{
    char character;
    std::array<const char*, 7> rows;
};

/** The font's 45 glyphs, searched in order: A to Z, 0 to 9, then . , ' - + / : ! ? */
extern const std::array<DotGlyph, 45> dotGlyphs;

/** Draws text with its top-left corner at (x, y), each dot a square of side dot, in g's current
    fill. Characters without a glyph leave a blank cell. */
void drawDotText (juce::Graphics& g, const juce::String& text, float x, float y, float dot);
