#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** One character of the tube's character generator: seven rows of five cells, top row first,
    left cell first; '#' is a dot, any other cell is empty. */
struct DotGlyph
{
    char character;
    std::array<const char*, 7> rows;
};

/** The 5 x 7 font of every text on the screen: A to Z, 0 to 9, then . , ' - + / : ! ?
    Looked up in this order; the first glyph with the wanted character wins. */
extern const std::array<DotGlyph, 45> dotGlyphs;

/** The glyph that draws c (compared as given, so callers upper-case first), or nullptr. */
const DotGlyph* findDotGlyph (juce::juce_wchar c) noexcept;

/** Width of a dot text of the given number of characters: six dots per character, the last
    character's spacing column not counted. Right-aligned captions subtract this from their edge. */
constexpr float dotTextWidth (int characters, float dot) noexcept
{
    return characters > 0 ? (float) (6 * characters) * dot - dot : 0.0f;
}

/** Draws text in upper case with its top-left corner at (x, y), each dot a filled square of side
    dot, in whatever fill g has. Characters without a glyph (a space, for one) leave a blank cell;
    the pen moves 6 dots per character either way. */
void drawDotText (juce::Graphics& g, const juce::String& text, float x, float y, float dot);
