#pragma once

#include <juce_graphics/juce_graphics.h>

/** The maker's typefaces, embedded in the module: the Inter text family in four weights and the
    wide Michroma display face.

    Each typeface (each weight of the family on its own) is parsed once, on first use, under
    thread-safe static initialisation and then shared until the module is unloaded, so paint
    routines may call these on every repaint: a call costs a reference-count increment (plus one
    small Font object for the font functions).
    Message thread in practice; the first-use construction is safe from any thread.
*/
namespace kelvo::family
{
/** Weight kinds of the text family. Any other value means regular. */
enum Weight
{
    regular = 0,
    medium = 1,
    semibold = 2,
    bold = 3
};

/** The text-family typeface of that weight; the caller gets its own reference. Each weight is
    built on its own first use. */
juce::Typeface::Ptr typeface (int kind);

/** The text family at the given height (in pixels) and weight. */
juce::Font font (float height, int kind);

/** The display face (Michroma) at the given height (in pixels). */
juce::Font displayFont (float height);
} // namespace kelvo::family
