/*
 * Tests the dot-matrix text code: the glyph table dotGlyphs, lookup through findDotGlyph, drawing
 * through drawDotText and measuring through dotTextWidth. Drawing tests paint white onto a
 * transparent ARGB software image and count any pixel with non-zero alpha as lit. showsGlyph
 * checks every pixel of each 5 x 7 cell against hand-written rows, so a wrong entry in the font
 * table cannot pass by agreeing with itself. The layout cases show each character advancing six
 * dots: five of glyph and one blank spacing column.
 */
#include "tube/DotText.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
// Draws text with whole-pixel dots in white on black, so every dot is exactly one filled square.
juce::Image render (const juce::String& text, float x, float y, float dot, int width = 200, int height = 40)
{
    // Passing true clears the image to fully transparent, so any pixel that is not drawn reads as
    // dark in lit().
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    drawDotText (g, text, x, y, dot);
    return image;
}

bool lit (const juce::Image& image, int x, int y)
{
    // Any partial coverage counts as lit, so antialiased edges of fractional dots also show up.
    return image.getPixelAt (x, y).getAlpha() > 0;
}

// A few glyphs written out dot by dot, independently of the font table: letters, digits and
// marks whose shapes are easily mixed up.
const std::map<char, std::array<const char*, 7>> expectedGlyphs {
    { 'A', { ".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#" } },
    { 'B', { "####.", "#...#", "#...#", "####.", "#...#", "#...#", "####." } },
    { 'M', { "#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#" } },
    { 'N', { "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#" } },
    { 'Q', { ".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#" } },
    { 'S', { ".####", "#....", "#....", ".###.", "....#", "....#", "####." } },
    { '0', { ".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###." } },
    { '4', { "...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#." } },
    { '7', { "#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..." } },
    { ',', { ".....", ".....", ".....", ".....", ".##..", "..#..", ".#..." } },
    { '\'', { ".##..", "..#..", ".#...", ".....", ".....", ".....", "....." } },
    { '/', { ".....", "....#", "...#.", "..#..", ".#...", "#....", "....." } },
    { ':', { ".....", ".##..", ".##..", ".....", ".##..", ".##..", "....." } },
    { '?', { ".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.." } },
};

// True when the cells of glyph c, drawn with whole-pixel dot size d from (x, y), are lit exactly
// as its rows written out above.
::testing::AssertionResult showsGlyph (const juce::Image& image, char c, int x, int y, int d)
{
    // A character missing from expectedGlyphs reports a failure rather than passing unchecked.
    const auto expected = expectedGlyphs.find (c);
    if (expected == expectedGlyphs.end())
        return ::testing::AssertionFailure() << "no expected rows for " << c;

    // Each cell covers d x d pixels and all of them must match; with d = 2, cell column 3, row 4
    // spans x + 6 to x + 7 and y + 8 to y + 9.
    for (int r = 0; r < 7; ++r)
        for (int col = 0; col < 5; ++col)
            for (int py = 0; py < d; ++py)
                for (int px = 0; px < d; ++px)
                    if (lit (image, x + col * d + px, y + r * d + py) != (expected->second[(size_t) r][col] == '#'))
                        return ::testing::AssertionFailure() << c << " differs at cell " << col << "," << r;

    return ::testing::AssertionSuccess();
}

int litCount (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += lit (image, x, y) ? 1 : 0;
    return count;
}
} // namespace

TEST (DotText, GlyphTableHoldsTheFontInLookupOrderWithWellFormedRows)
{
    const juce::String order ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,'-+/:!?");
    // The table must have exactly one entry per character in this order, 45 in all.
    ASSERT_EQ (order.length(), (int) dotGlyphs.size());

    std::set<char> seen;
    for (size_t i = 0; i < dotGlyphs.size(); ++i)
    {
        const auto& glyph = dotGlyphs[i];
        EXPECT_EQ ((juce::juce_wchar) glyph.character, order[(int) i]);
        // insert() returns false in .second for a repeated character, which flags a duplicate
        // glyph.
        EXPECT_TRUE (seen.insert (glyph.character).second) << glyph.character;

        int dots = 0;
        for (auto* row : glyph.rows)
        {
            // This is an ASSERT so the test stops before reading past the end of a short row.
            ASSERT_EQ (std::strlen (row), 5u) << glyph.character;
            for (int c = 0; c < 5; ++c)
            {
                EXPECT_TRUE (row[c] == '#' || row[c] == '.') << glyph.character;
                dots += row[c] == '#' ? 1 : 0;
            }
        }
        // A glyph with no dots would draw nothing and could not be told apart from an unknown
        // character.
        EXPECT_GT (dots, 0) << glyph.character;
    }
}

TEST (DotText, CharactersOutsideTheFontHaveNoGlyph)
{
    // The lookup is case-sensitive: lowercase 'a' has no glyph, so capitals must come from the
    // drawing code, as LowerCaseIsDrawnInCapitals shows.
    for (auto c : { (juce::juce_wchar) ' ', (juce::juce_wchar) 'a', (juce::juce_wchar) '#', (juce::juce_wchar) 0xe9, (juce::juce_wchar) 0x2212 })
        EXPECT_EQ (findDotGlyph (c), nullptr) << (int) c;
}

TEST (DotText, DrawsEachCharacterAsItsDotsAndAdvancesSixDots)
{
    const auto image = render ("AB", 10, 5, 2);
    EXPECT_TRUE (showsGlyph (image, 'A', 10, 5, 2));
    // The pen starts at 10 and advances 6 dots of 2 pixels, so B starts at 22; column 20 is A's
    // sixth column (10 + 5 x 2), and rows 5 to 18 are its 7 rows of 2 pixels.
    EXPECT_TRUE (showsGlyph (image, 'B', 22, 5, 2));
    // The spacing column between the characters stays dark.
    for (int y = 5; y < 19; ++y)
        EXPECT_FALSE (lit (image, 20, y)) << y;
}

TEST (DotText, GlyphsAreDrawnAsTheirDotRows)
{
    for (const auto& [c, rows] : expectedGlyphs)
        EXPECT_TRUE (showsGlyph (render (juce::String::charToString ((juce::juce_wchar) c), 4, 3, 2), c, 4, 3, 2));
}

TEST (DotText, LowerCaseIsDrawnInCapitals)
{
    const auto lower = render ("sweep 2 ms/div", 2, 2, 1);
    const auto upper = render ("SWEEP 2 MS/DIV", 2, 2, 1);
    // Without this, two blank images would compare equal and prove nothing.
    ASSERT_GT (litCount (upper), 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ (lit (lower, x, y), lit (upper, x, y)) << x << "," << y;
}

TEST (DotText, UnknownCharactersLeaveOneBlankCellCountedAsCharactersNotBytes)
{
    struct Case { juce::String text; int penOfA; };
    // penOfA is A's start in dots, counting one six-dot cell per unknown character; with dot 2 and
    // origin 3, "  A" puts A at 3 + 2 x 12 = 27.
    const Case cases[] {
        { " A", 6 },
        { "#A", 6 },
        { juce::String (juce::CharPointer_UTF8 ("\xc3\xa9" "A")), 6 },    // a two-byte character is still one cell
        { juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92" "A")), 6 }, // so is a three-byte one
        { "  A", 12 },
    };

    for (auto& c : cases)
    {
        const auto image = render (c.text, 3, 4, 2);
        EXPECT_TRUE (showsGlyph (image, 'A', 3 + 2 * c.penOfA, 4, 2)) << c.text;
        // An equal lit count to a lone A shows that the unknown characters drew nothing.
        EXPECT_EQ (litCount (image), litCount (render ("A", 0, 0, 2))) << c.text;
    }
}

TEST (DotText, EmptyTextDrawsNothing)
{
    EXPECT_EQ (litCount (render ({}, 5, 5, 3)), 0);
}

TEST (DotText, WidthCountsSixDotsPerCharacterLessTheLastSpacing)
{
    struct Case { int characters; float dot; float width; };
    // Width is (6n - 1) x dot: 23 x 3.6 = 82.8, 23 x 2.6 = 59.8, and 5 x 2 = 10; with no
    // characters it is 0, not a negative spacing.
    const Case cases[] { { 4, 3.6f, 82.8f }, { 4, 2.6f, 59.8f }, { 1, 2.0f, 10.0f }, { 0, 3.0f, 0.0f } };

    for (auto& c : cases)
        EXPECT_NEAR (dotTextWidth (c.characters, c.dot), c.width, 1e-4f) << c.characters << " x " << c.dot;

    // A four-character caption right-aligned at 612 starts at 529.2.
    EXPECT_NEAR (612.0f - dotTextWidth (4, 3.6f), 529.2f, 1e-4f);
}

TEST (DotText, FractionalDotsCoverTheTextBoxOnly)
{
    const auto image = render ("H", 10.5f, 3.25f, 3.6f, 60, 40);
    const auto width = dotTextWidth (1, 3.6f);
    // The box runs from the floor of the start to the ceiling of the end: x from 10 to ceil(28.5)
    // = 29 gives width 19, and y from 3 to ceil(28.45) = 29 gives height 26.
    juce::Rectangle<int> box ((int) 10.5f, 3, (int) std::ceil (10.5f + width) - 10, (int) std::ceil (3.25f + 7 * 3.6f) - 3);

    // Every pixel outside the box must stay transparent, even where fractional dot edges fall
    // part-way into a pixel.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (! box.contains (x, y))
                ASSERT_FALSE (lit (image, x, y)) << x << "," << y;

    // The middle of the crossbar (row 4, column 3) is solid.
    EXPECT_EQ (image.getPixelAt ((int) (10.5f + 2.5f * 3.6f), (int) (3.25f + 3.5f * 3.6f)).getAlpha(), 255);
}
