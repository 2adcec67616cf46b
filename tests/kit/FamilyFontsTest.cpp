/*
 * Checks the font family helpers: each of four weight kinds maps to its own embedded Inter face,
 * any other kind falls back to the regular face, and repeated calls hand back one shared typeface.
 * The faces must also carry real glyphs. One test draws every weight, the display face and the
 * title face onto a white sheet and saves it as a picture. It then measures the ink in each row,
 * so each heavier weight must show a measurably darker row than the one before.
 */
#include "kit/FamilyFonts.h"

#include "BinaryData.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace kelvo::family;

// One expected weight: the kind passed to typeface() and a word that its family or style name must
// contain.
struct WeightCase
{
    int kind;
    const char* style;
};

TEST (FamilyFonts, EachWeightIsItsOwnEmbeddedFace)
{
    // The four known kinds, from lightest to heaviest. The loop checks each one's name and style,
    // and the comparisons after it check that neighbouring weights are distinct objects.
    const WeightCase cases[] = { { regular, "Regular" }, { medium, "Medium" },
                                 { semibold, "SemiBold" }, { bold, "Bold" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        const auto face = typeface (c.kind);
        ASSERT_NE (face, nullptr);
        EXPECT_TRUE (face->getName().startsWith ("Inter")) << face->getName();
        // Medium and SemiBold name themselves as families of their own ("Inter Medium"), so
        // the weight shows in either the family or the style name.
        EXPECT_TRUE ((face->getName() + " " + face->getStyle()).contains (c.style))
            << face->getName() << " / " << face->getStyle();
    }

    EXPECT_NE (typeface (regular), typeface (medium));
    EXPECT_NE (typeface (medium), typeface (semibold));
    EXPECT_NE (typeface (semibold), typeface (bold));
    EXPECT_NE (typeface (regular), typeface (bold));
}

TEST (FamilyFonts, UnknownKindsFallBackToRegular)
{
    // Negative, just past the known kinds, far past them and the most negative int must all come
    // back as the regular face, not as null.
    for (int kind : { -1, 4, 100, std::numeric_limits<int>::min() })
        EXPECT_EQ (typeface (kind), typeface (regular)) << kind;
}

TEST (FamilyFonts, RepeatedCallsShareOneTypeface)
{
    // Kinds 0 to 3 are the known weights, since kind 4 falls back per the test above. Both
    // typeface() and font() must return the identical pointer, not merely an equal face.
    for (int kind = 0; kind < 4; ++kind)
    {
        const auto first = typeface (kind);
        EXPECT_EQ (first.get(), typeface (kind).get());
        EXPECT_EQ (font (10.0f, kind).getTypefacePtr(), first);
    }

    // The display face is shared across heights too; only the height differs.
    EXPECT_EQ (displayFont (7.0f).getTypefacePtr(), displayFont (30.0f).getTypefacePtr());
}

TEST (FamilyFonts, FontsCarryHeightAndFace)
{
    const auto text = font (12.5f, regular);
    EXPECT_FLOAT_EQ (text.getHeight(), 12.5f);
    EXPECT_EQ (text.getTypefacePtr(), typeface (regular));

    const auto display = displayFont (7.0f);
    EXPECT_FLOAT_EQ (display.getHeight(), 7.0f);
    ASSERT_NE (display.getTypefacePtr(), nullptr);
    EXPECT_EQ (display.getTypefacePtr()->getName(), "Michroma");
    EXPECT_NE (display.getTypefacePtr(), typeface (regular));
}

TEST (FamilyFonts, FacesHaveRealGlyphs)
{
    // A face that parsed but fell back to an empty one would measure every string as zero.
    for (const auto& f : { font (20.0f, regular), font (20.0f, bold), displayFont (20.0f) })
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (f, "Marvistrel 123", 0.0f, 0.0f);
        // At height 20 a real face sets these fourteen characters far wider than 50 px, while an
        // empty face would measure zero.
        EXPECT_GT (glyphs.getBoundingBox (0, -1, true).getWidth(), 50.0f);
    }

    // The wide display face sets the same text markedly wider than the text family.
    EXPECT_GT (juce::GlyphArrangement::getStringWidth (displayFont (20.0f), "SWEEP"),
               1.2f * juce::GlyphArrangement::getStringWidth (font (20.0f, regular), "SWEEP"));
}

TEST (FamilyFonts, TitleFaceIsEmbeddedForThePanel)
{
    // The title face is not reached through the family helpers; it is built straight from the
    // embedded bytes here.
    const auto face = juce::Typeface::createSystemTypefaceFor (BinaryData::AudiowideRegular_ttf,
                                                               (size_t) BinaryData::AudiowideRegular_ttfSize);
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getName(), "Audiowide");
}

/** Darkness drawn in a band of rows of a white sheet. */
juce::int64 inkIn (const juce::Image& sheet, int top, int height)
{
    // Ink is summed as 255 minus green for each pixel: white adds 0, black adds 255, and
    // anti-aliased grey falls in between.
    juce::int64 ink = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = 0; x < sheet.getWidth(); ++x)
            ink += 255 - sheet.getPixelAt (x, y).getGreen();
    return ink;
}

TEST (FamilyFonts, SampleSheetGetsHeavierWithEachWeight)
{
    // The sheet is 230 px high. It holds four weight rows 36 px apart from y 10, the display row
    // at 154 and the title row from 190 to 224, leaving 224 to 229 blank.
    juce::Image sheet (juce::Image::ARGB, 520, 230, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::black);

    // The same words in each weight, so only the face decides how much ink a row takes.
    for (int kind = 0; kind < 4; ++kind)
    {
        g.setFont (font (22.0f, kind));
        g.drawText ("Inter - The quick brown fox 0123", 10, 10 + kind * 36, 500, 30, juce::Justification::centredLeft);
    }
    g.setFont (displayFont (22.0f));
    g.drawText ("SIZE SWEEP BRIGHT FOCUS", 10, 154, 500, 30, juce::Justification::centredLeft);
    g.setFont (juce::FontOptions (juce::Typeface::createSystemTypefaceFor (
                   BinaryData::AudiowideRegular_ttf, (size_t) BinaryData::AudiowideRegular_ttfSize))
                   .withHeight (26.0f));
    g.drawText ("MARVISTREL", 10, 190, 500, 34, juce::Justification::centredLeft);
    testsupport::writePng (sheet, "family-fonts.png");

    juce::int64 previous = 0;
    for (int kind = 0; kind < 4; ++kind)
    {
        const auto ink = inkIn (sheet, 10 + kind * 36, 30);
        // Each row must exceed the last by more than 5 % (previous / 20). For the first row
        // previous is 0, so any ink passes.
        EXPECT_GT (ink, previous + previous / 20) << "weight " << kind << " is not clearly heavier than the one before";
        previous = ink;
    }
    EXPECT_GT (inkIn (sheet, 154, 30), 0);
    EXPECT_GT (inkIn (sheet, 190, 34), 0);
    // Rows 224 to 229 lie below the 34-px title row that starts at 190, so any ink there means a
    // row overflowed its box.
    EXPECT_EQ (inkIn (sheet, 224, 6), 0) << "nothing below the last row";
}
} // namespace
