#pragma once

#include <juce_core/juce_core.h>

#include <iterator>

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

/** Choices of the display parameter, in the order of their names. */
namespace displays
{
    inline constexpr int wave = 0;
    inline constexpr int xy = 1;
    inline constexpr int lab = 2;
    inline constexpr const char* names[] = { "Wave", "X-Y", "Lab" };
} // namespace displays

/** Choices of the channel parameter: the trace channels CH 1 to CH 6 are 0 to 5, of which CH 6
    draws a rainbow; the last choice, U, shows the test picture instead of a trace. */
namespace channels
{
    inline constexpr int traceCount = 6;
    inline constexpr int rainbow = 5;
    inline constexpr int pictureU = 6;
    inline constexpr const char* names[] = { "1", "2", "3", "4", "5", "6", "U" };
    static_assert (rainbow < traceCount && pictureU == traceCount && std::size (names) == traceCount + 1);
} // namespace channels

/** Time base per sweep step in milliseconds per division. */
inline constexpr double sweepMsPerDivision[] = { 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0 };
/** From this sweep step up the waveform rolls instead of being triggered. */
inline constexpr int firstRollingSweep = 6;

/** Vertical gain of the size step 0..8: a factor of 2 every two steps, 1 at step 4. */
float sizeGain (int sizeStep) noexcept;

juce::String sizeToString (int value, int maximumLength);
int sizeFromString (const juce::String& text);
juce::String sweepToString (int value, int maximumLength);
int sweepFromString (const juce::String& text);
juce::String brightToString (int value, int maximumLength);
int brightFromString (const juce::String& text);
juce::String focusToString (int value, int maximumLength);
int focusFromString (const juce::String& text);
} // namespace ParameterSet
