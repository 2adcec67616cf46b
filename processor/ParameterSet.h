#pragma once

#include <juce_core/juce_core.h>

/** The vocabulary of the eight host parameters: their IDs and the value texts of the four stepped
    knobs. The texts are pure functions, called by hosts on their own threads and by the panel on
    the message thread. */
namespace ParameterSet
{
namespace ids
{
    inline constexpr const char* size = "size";
    inline constexpr const char* sweep = "sweep";
    inline constexpr const char* bright = "bright";
    inline constexpr const char* focus = "focus";
    inline constexpr const char* hold = "hold";
    inline constexpr const char* channel = "channel";
    inline constexpr const char* display = "display";
    inline constexpr const char* power = "power";
} // namespace ids

/** Version hint of every parameter ID; hosts key automation on it, so it never changes. */
inline constexpr int versionHint = 1;

/** Time base per sweep step in milliseconds per division. */
inline constexpr double sweepMsPerDivision[] = { 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0 };
/** From this sweep step up the waveform rolls instead of being triggered. */
inline constexpr int firstRollingSweep = 6;

juce::String sizeToString (int value, int maximumLength);
int sizeFromString (const juce::String& text);
juce::String sweepToString (int value, int maximumLength);
int sweepFromString (const juce::String& text);
juce::String brightToString (int value, int maximumLength);
int brightFromString (const juce::String& text);
juce::String focusToString (int value, int maximumLength);
int focusFromString (const juce::String& text);
} // namespace ParameterSet
