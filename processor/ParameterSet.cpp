/*
 * Turns the four stepped knobs' integer steps into the texts that hosts show, reads typed texts
 * back to the nearest step, and builds the processor's eight-parameter layout that wires those
 * text functions in. Each FromString function first parses leniently through leadingPositiveNumber
 * or leadingInteger. Garbage, zero or negative text therefore lands on the lowest step, and an
 * infinite number lands on the highest. Size shows its gain factor and top level in dB, sweep
 * shows the shortest decimal time base, and bright and focus show one-based eighths, with focus
 * naming its two ends.
 */
#include "processor/ParameterSet.h"

#include "kit/SnappedBool.h"
#include "processor/MarvistrelProcessor.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace ParameterSet
{
namespace
{
// Typed values are read leniently; a number that makes no sense falls back to the smallest.
double leadingPositiveNumber (const juce::String& text)
{
    // Reads the number at the start of the text, so a displayed text such as "1.0x, top 0 dB"
    // reads back as 1.
    const auto x = text.getDoubleValue();
    // NaN, zero, negatives and anything below 0.01 all become 0.01; infinity passes through so the
    // callers can test for it.
    return std::isnan (x) ? 0.01 : std::max (x, 0.01);
}

int leadingInteger (const juce::String& text)
{
    // atol saturates, so huge numbers still land on the right end of the range.
    return (int) juce::jlimit (-1000L, 1000L, std::atol (text.toRawUTF8()));
}

int eighthsFromString (const juce::String& text)
{
    // One-based text to a zero-based step: "5" gives 4, "0" or a negative gives 0, and "9" or more
    // gives 7.
    return juce::jlimit (0, 7, leadingInteger (text) - 1);
}
} // namespace

float sizeGain (int sizeStep) noexcept
{
    // Step 0 gives 0.25, step 5 gives about 1.41, and step 8 gives 4.
    return std::pow (2.0f, (float) (sizeStep - 4) / 2.0f);
}

juce::String sizeToString (int value, int)
{
    // A factor below 1 gets two decimals so that 0.25 and 0.35 stay distinct, and larger factors
    // get one decimal.
    const auto factor = (double) sizeGain (value);
    // Each step is a factor of about 1.41, close to 3 dB, so step 0 reads "0.25x, top +12 dB" and
    // step 8 reads "4.0x, top -12 dB".
    const auto topDb = (4 - value) * 3;
    return juce::String (factor, factor < 1.0 ? 2 : 1) + "x, top " + (topDb > 0 ? "+" : "")
           + juce::String (topDb) + " dB";
}

int sizeFromString (const juce::String& text)
{
    const auto m = leadingPositiveNumber (text);
    // Infinity goes straight to the top step instead of through log2 and roundToInt.
    if (std::isinf (m))
        return 8;
    // This inverts sizeGain: 2 gives 6, and 0.3 gives 2 × (−1.74) + 4 ≈ 0.53, which rounds to 1;
    // the clamp catches the 0.01 floor, which would otherwise give −9.
    return juce::jlimit (0, 8, juce::roundToInt (2.0 * std::log2 (m) + 4.0));
}

juce::String sweepToString (int value, int)
{
    // The clamp makes an out-of-range value still name a real time base.
    const auto i = juce::jlimit (0, (int) std::size (sweepMsPerDivision) - 1, value);

    // The shortest text that reads back as the time base: "0.2", "1", "100".
    char text[24] {};
    // Writing stops one byte short of the end, so the zeroed last byte always terminates the text.
    std::to_chars (text, text + sizeof (text) - 1, sweepMsPerDivision[i]);
    // Steps 6 to 8 (20, 50 and 100 ms) get the ", roll" suffix.
    return juce::String (text) + " ms/div" + (i >= firstRollingSweep ? ", roll" : "");
}

int sweepFromString (const juce::String& text)
{
    const auto m = leadingPositiveNumber (text);
    if (std::isinf (m))
        return (int) std::size (sweepMsPerDivision) - 1;

    // Nearest time base by ratio; a tie keeps the lower step.
    int best = 0;
    // Distance is measured as |log ratio|, so nearness goes by factor: 3 is 0.41 from 2 but 0.51
    // from 5 and gives step 3, while √10 ties exactly and keeps step 3 because only a strictly
    // smaller distance wins.
    auto bestDistance = std::abs (std::log (sweepMsPerDivision[0] / m));
    for (int i = 1; i < (int) std::size (sweepMsPerDivision); ++i)
    {
        const auto distance = std::abs (std::log (sweepMsPerDivision[i] / m));
        if (distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

juce::String brightToString (int value, int)
{
    return juce::String (value + 1) + " / 8";
}

int brightFromString (const juce::String& text)
{
    return eighthsFromString (text);
}

juce::String focusToString (int value, int)
{
    if (value == 0)
        return "Soft";
    if (value == 7)
        return "Sharp";
    return juce::String (value + 1) + " / 8";
}

int focusFromString (const juce::String& text)
{
    // Trimming lets " sharp " match; the numeric path would skip leading blanks on its own.
    const auto trimmed = text.trim();
    if (trimmed.equalsIgnoreCase ("soft"))
        return 0;
    if (trimmed.equalsIgnoreCase ("sharp"))
        return 7;
    return eighthsFromString (trimmed);
}
} // namespace ParameterSet

juce::AudioProcessorValueTreeState::ParameterLayout MarvistrelProcessor::createParameterLayout()
{
    using namespace ParameterSet;
    using Texts = juce::AudioParameterIntAttributes;

    // Builds an int parameter from 0 to maximum with the shared version hint, routing both host
    // display and typed entry through the given ParameterSet functions.
    auto stepped = [] (const char* id, const char* name, int maximum, int defaultValue,
                       juce::String (*toText) (int, int), int (*fromText) (const juce::String&))
    {
        return std::make_unique<juce::AudioParameterInt> (
            juce::ParameterID { id, versionHint }, name, 0, maximum, defaultValue,
            Texts().withStringFromValueFunction (toText).withValueFromStringFunction (fromText));
    };

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Size step 4 means gain 1, sweep step 3 means 2 ms/div, and bright and focus step 4 read "5 /
    // 8"; channel and display start on their first choice, hold starts off and power starts on.
    layout.add (stepped (ids::size, "Size", 8, 4, sizeToString, sizeFromString),
                stepped (ids::sweep, "Sweep", (int) std::size (sweepMsPerDivision) - 1, 3, sweepToString, sweepFromString),
                stepped (ids::bright, "Bright", 7, 4, brightToString, brightFromString),
                stepped (ids::focus, "Focus", 7, 4, focusToString, focusFromString),
                std::make_unique<kelvo::SnappedBool> (juce::ParameterID { ids::hold, versionHint }, "Hold", false),
                std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ids::channel, versionHint }, "Channel",
                                                              juce::StringArray (channels::names, (int) std::size (channels::names)), 0),
                std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ids::display, versionHint }, "Display",
                                                              juce::StringArray (displays::names, (int) std::size (displays::names)), 0),
                std::make_unique<kelvo::SnappedBool> (juce::ParameterID { ids::power, versionHint }, "Power", true));
    return layout;
}
