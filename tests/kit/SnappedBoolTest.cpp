/*
 * Tests a boolean parameter whose stored value is only ever exactly 0 or 1. Parameterised write
 * cases check that values of at least 0.5 snap to 1 and lower values, NaN included, snap to 0.
 * Parameterised text cases check that words (on, yes, true in any case, with surrounding
 * whitespace) and numbers with a nonzero integer part read as 1, and all else as 0. Attribute text
 * functions replace both default text rules.
 */
#include "kit/SnappedBool.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
struct WriteCase
{
    float written;
    float readBack;
};

class SnappedBoolWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P (SnappedBoolWrites, SnapsEveryWriteToExactlyZeroOrOne)
{
    // The parameter starts at its default of false, so each case starts from 0.
    kelvo::SnappedBool p ({ "hold", 1 }, "Hold", false);
    p.setValue (GetParam().written);
    EXPECT_EQ (p.getValue(), GetParam().readBack);
}

// 0.4999 against 0.5 pins the threshold to 0.5 inclusive, and the ±1e30 pair shows values far out
// of range are snapped too, not rejected.
INSTANTIATE_TEST_SUITE_P (Values, SnappedBoolWrites,
                          ::testing::Values (WriteCase { 0.4999f, 0.0f }, WriteCase { 0.5f, 1.0f },
                                             WriteCase { 1.0e30f, 1.0f }, WriteCase { -0.7f, 0.0f },
                                             WriteCase { -1.0e30f, 0.0f }, WriteCase { 0.75f, 1.0f },
                                             WriteCase { std::numeric_limits<float>::quiet_NaN(), 0.0f }));

struct TextCase
{
    const char* text;
    float value;
};

class SnappedBoolTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P (SnappedBoolTexts, ReadsNumbersAndWords)
{
    kelvo::SnappedBool p ({ "power", 1 }, "Power", true);
    EXPECT_EQ (p.getValueForText (GetParam().text), GetParam().value) << "text: '" << GetParam().text << "'";
}

// Going by these cases, a number counts by its integer part: "0.9" gives 0, "-3" and " 7 dB" give
// 1. A word must match whole, so "onward" is 0.
INSTANTIATE_TEST_SUITE_P (Values, SnappedBoolTexts,
                          ::testing::Values (TextCase { "1", 1.0f }, TextCase { "2", 1.0f }, TextCase { "-3", 1.0f },
                                             TextCase { "1.0", 1.0f }, TextCase { " 7 dB", 1.0f },
                                             TextCase { "0", 0.0f }, TextCase { "0.9", 0.0f }, TextCase { "", 0.0f },
                                             TextCase { "off", 0.0f }, TextCase { "no", 0.0f }, TextCase { "false", 0.0f },
                                             TextCase { "on", 1.0f }, TextCase { "ON", 1.0f }, TextCase { " True ", 1.0f },
                                             TextCase { "yEs", 1.0f }, TextCase { "\tyes\n", 1.0f },
                                             TextCase { "onward", 0.0f }));

TEST (SnappedBool, DefaultTextsIgnoreLengthAndSplitAtOneHalf)
{
    kelvo::SnappedBool p ({ "hold", 1 }, "Hold", false);
    // maxLength does not truncate the default texts: lengths 1 and 0 still give the full "On".
    EXPECT_EQ (p.getText (0.5f, 1), "On");
    EXPECT_EQ (p.getText (0.49f, 1), "Off");
    EXPECT_EQ (p.getText (1.0f, 0), "On");
}

TEST (SnappedBool, DefaultsAndShape)
{
    kelvo::SnappedBool hold ({ "hold", 1 }, "Hold", false);
    kelvo::SnappedBool power ({ "power", 1 }, "Power", true);
    EXPECT_EQ (hold.getDefaultValue(), 0.0f);
    EXPECT_EQ (hold.getValue(), 0.0f);
    EXPECT_EQ (power.getDefaultValue(), 1.0f);
    EXPECT_EQ (power.getValue(), 1.0f);
    EXPECT_EQ (power.getNumSteps(), 2);
    EXPECT_TRUE (power.isBoolean());
    EXPECT_TRUE (power.isDiscrete());
    // Two steps one unit apart: the normalised range holds only 0 and 1.
    EXPECT_EQ (power.getNormalisableRange().interval, 1.0f);
}

TEST (SnappedBool, TextFunctionsFromTheAttributesWin)
{
    kelvo::SnappedBool p ({ "hold", 1 }, "Hold", false,
                          juce::AudioParameterBoolAttributes()
                              .withStringFromValueFunction ([] (bool on, int maxLength) { return juce::String (on ? "Frozen" : "Live").substring (0, maxLength); })
                              .withValueFromStringFunction ([] (const juce::String& t) { return t == "Frozen"; }));
    // maxLength is passed through to the custom function, which cuts "Frozen" to three characters.
    EXPECT_EQ (p.getText (1.0f, 3), "Fro");
    EXPECT_EQ (p.getText (0.0f, 10), "Live");
    EXPECT_EQ (p.getValueForText ("Frozen"), 1.0f);
    EXPECT_EQ (p.getValueForText ("1"), 0.0f); // the own function decides, not the number rule
}

} // namespace
