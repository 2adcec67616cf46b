/*
 * Checks the text each parameter shows and how typed text turns back into a step: every printed
 * text reads back as its own step, and free input lands on the nearest step, clamped to the range,
 * with unreadable text going to step 0. It then checks the eight parameters as the processor
 * publishes them to the host, in order, with their ids, names, default texts and step counts, and
 * finally the gain each size step gives.
 */
#include "processor/MarvistrelProcessor.h"
#include "processor/ParameterSet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace ParameterSet;

struct StepText
{
    int step;
    const char* text;
};

// Each row is checked in both directions, printing with a maximum length of 32 and reading the
// expected text back.
void expectTable (juce::String (*toText) (int, int), int (*fromText) (const juce::String&),
                  std::initializer_list<StepText> table)
{
    for (auto& row : table)
    {
        EXPECT_EQ (toText (row.step, 32), row.text) << "step " << row.step;
        EXPECT_EQ (fromText (row.text), row.step) << "text " << row.text;
    }
}

TEST (ParameterSet, SizeTextsReadBackAsTheirSteps)
{
    expectTable (sizeToString, sizeFromString,
                 { { 0, "0.25x, top +12 dB" }, { 1, "0.35x, top +9 dB" }, { 2, "0.50x, top +6 dB" },
                   { 3, "0.71x, top +3 dB" }, { 4, "1.0x, top 0 dB" }, { 5, "1.4x, top -3 dB" },
                   { 6, "2.0x, top -6 dB" }, { 7, "2.8x, top -9 dB" }, { 8, "4.0x, top -12 dB" } });
}

TEST (ParameterSet, SweepTextsReadBackAsTheirSteps)
{
    expectTable (sweepToString, sweepFromString,
                 { { 0, "0.2 ms/div" }, { 1, "0.5 ms/div" }, { 2, "1 ms/div" }, { 3, "2 ms/div" },
                   { 4, "5 ms/div" }, { 5, "10 ms/div" }, { 6, "20 ms/div, roll" },
                   { 7, "50 ms/div, roll" }, { 8, "100 ms/div, roll" } });
}

TEST (ParameterSet, BrightAndFocusTextsReadBackAsTheirSteps)
{
    expectTable (brightToString, brightFromString,
                 { { 0, "1 / 8" }, { 1, "2 / 8" }, { 2, "3 / 8" }, { 3, "4 / 8" },
                   { 4, "5 / 8" }, { 5, "6 / 8" }, { 6, "7 / 8" }, { 7, "8 / 8" } });
    expectTable (focusToString, focusFromString,
                 { { 0, "Soft" }, { 1, "2 / 8" }, { 2, "3 / 8" }, { 3, "4 / 8" },
                   { 4, "5 / 8" }, { 5, "6 / 8" }, { 6, "7 / 8" }, { 7, "Sharp" } });
}

struct Typed
{
    const char* text;
    int step;
};

TEST (ParameterSet, TypedSizesLandOnTheNearestStep)
{
    for (auto [text, step] : { Typed { "0", 0 }, Typed { "abc", 0 }, Typed { "0.3", 1 }, Typed { "0.6", 3 },
                               Typed { "1.19", 5 }, Typed { "3", 7 }, Typed { "5", 8 }, Typed { "1e300", 8 },
                               Typed { "-5", 0 }, Typed { "inf", 8 }, Typed { "1e999", 8 }, Typed { "nan", 0 },
                               Typed { "-inf", 0 } })
        EXPECT_EQ (sizeFromString (text), step) << text;
}

TEST (ParameterSet, TypedSweepsLandOnTheNearestTimeBaseByRatio)
{
    // The border between two time bases sits at their geometric mean: between 5 and 10 it is about
    // 7.07, so "7" gives step 4 and "7.1" step 5; between 0.2 and 0.5 it is about 0.316, so "0.3"
    // stays at 0 and "0.32" moves to 1.
    for (auto [text, step] : { Typed { "0", 0 }, Typed { "-3", 0 }, Typed { "abc", 0 }, Typed { "0.3", 0 },
                               Typed { "0.32", 1 }, Typed { "3", 3 }, Typed { "7", 4 }, Typed { "7.1", 5 },
                               Typed { "14.2", 6 }, Typed { "1000", 8 }, Typed { "inf", 8 }, Typed { "1e999", 8 },
                               Typed { "nan", 0 }, Typed { "-inf", 0 } })
        EXPECT_EQ (sweepFromString (text), step) << text;
}

TEST (ParameterSet, TypedBrightAndFocus)
{
    struct Row { const char* text; int bright, focus; };
    // A number is read by its integer part and shifted down by one, so "5.9" and "+5" both give
    // step 4 and "9" clamps to 7; words are matched ignoring case and surrounding spaces, and only
    // focus turns "sharp" into step 7, while bright reads it as 0.
    for (auto& r : { Row { "", 0, 0 }, Row { "0", 0, 0 }, Row { "x", 0, 0 }, Row { "soft", 0, 0 },
                     Row { "SOFT", 0, 0 }, Row { "  soft ", 0, 0 }, Row { "sharp", 0, 7 }, Row { "Sharp", 0, 7 },
                     Row { "Softer", 0, 0 }, Row { "5", 4, 4 }, Row { "+5", 4, 4 }, Row { "5.9", 4, 4 },
                     Row { "   5", 4, 4 }, Row { "9", 7, 7 }, Row { "99999999999", 7, 7 },
                     Row { "-99999999999", 0, 0 } })
    {
        EXPECT_EQ (brightFromString (r.text), r.bright) << "'" << r.text << "'";
        EXPECT_EQ (focusFromString (r.text), r.focus) << "'" << r.text << "'";
    }
}

TEST (ParameterSet, MaximumLengthNeverShortensAText)
{
    // A maximum length shorter than the text still returns the full text.
    EXPECT_EQ (sizeToString (0, 3), "0.25x, top +12 dB");
    EXPECT_EQ (sweepToString (8, 1), "100 ms/div, roll");
}

TEST (ParameterSet, LayoutAsTheHostSeesIt)
{
    MarvistrelProcessor p;
    struct Row { const char* id; const char* name; const char* defaultText; int steps; };
    const Row rows[] = {
        { "size", "Size", "1.0x, top 0 dB", 9 },  { "sweep", "Sweep", "2 ms/div", 9 },
        { "bright", "Bright", "5 / 8", 8 },       { "focus", "Focus", "5 / 8", 8 },
        { "hold", "Hold", "Off", 2 },             { "channel", "Channel", "1", 7 },
        { "display", "Display", "Wave", 3 },      { "power", "Power", "On", 2 },
    };
    // The loop matches parameters to rows by index, so getParameters must list them in this order.
    const auto& params = p.getParameters();
    ASSERT_EQ (params.size(), 8);
    for (int i = 0; i < 8; ++i)
    {
        auto* param = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (param, nullptr);
        EXPECT_EQ (param->getParameterID(), rows[i].id);
        // Every parameter carries version hint 1.
        EXPECT_EQ (param->getVersionHint(), 1);
        EXPECT_EQ (param->getName (32), rows[i].name);
        EXPECT_EQ (param->getCurrentValueAsText(), rows[i].defaultText) << rows[i].id;
        EXPECT_EQ (param->getNumSteps(), rows[i].steps) << rows[i].id;
        EXPECT_TRUE (param->isAutomatable());
        EXPECT_EQ (param->getLabel(), "");
    }

    // The highest choice values are channel "U" and display "Lab".
    auto* channel = p.apvts.getParameter ("channel");
    // Normalised 1 picks the last of the seven channel choices, raw value 6, shown as "U".
    channel->setValueNotifyingHost (1.0f);
    EXPECT_EQ (channel->getCurrentValueAsText(), "U");
    EXPECT_EQ (p.channelValue->load(), 6.0f);
    auto* display = p.apvts.getParameter ("display");
    display->setValueNotifyingHost (1.0f);
    EXPECT_EQ (display->getCurrentValueAsText(), "Lab");

    // A typed text goes through the parameter's own reader and range.
    auto* size = p.apvts.getParameter ("size");
    // "2.0x" is the text of step 6, so after the round trip through the normalised value the raw
    // value reads 6.
    size->setValueNotifyingHost (size->getValueForText ("2.0x"));
    EXPECT_EQ (p.sizeValue->load(), 6.0f);
}
} // namespace

TEST (ParameterSet, SizeGainDoublesEveryTwoSteps)
{
    struct Case { int step; float gain; };
    // The cases fit gain = 2^((step - 4) / 2): step 0 gives 2^-2 = 0.25, step 5 gives the square
    // root of 2 and step 8 gives 4.
    const Case cases[] { { 0, 0.25f }, { 4, 1.0f }, { 5, std::sqrt (2.0f) }, { 6, 2.0f }, { 8, 4.0f } };

    for (auto& c : cases)
        EXPECT_FLOAT_EQ (ParameterSet::sizeGain (c.step), c.gain) << c.step;
}
