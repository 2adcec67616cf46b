#pragma once

#include "panel/PictureStrip.h"
#include "processor/MarvistrelProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

/** What the controls' tests share: a real processor, a recorder of what the host sees of a
    parameter, and synthetic mouse and wheel events. */
namespace controltesting
{
/** Records gestures and value changes of one parameter as the host is told about them:
    "begin", "end" and "=<real value>". */
class HostLog : private juce::AudioProcessorParameter::Listener
{
public:
    explicit HostLog (juce::RangedAudioParameter& p) : parameter (p) { parameter.addListener (this); }
    ~HostLog() override { parameter.removeListener (this); }

    std::vector<std::string> events;

    void clear() { events.clear(); }

private:
    void parameterValueChanged (int, float normalised) override
    {
        events.push_back ("=" + juce::String (parameter.convertFrom0to1 (normalised), 3)
                                    .trimCharactersAtEnd ("0").trimCharactersAtEnd (".").toStdString());
    }

    void parameterGestureChanged (int, bool starting) override
    {
        events.push_back (starting ? "begin" : "end");
    }

    juce::RangedAudioParameter& parameter;
};

/** One gesture as the host sees it when a control writes `value` on its own. */
inline std::vector<std::string> gesture (const std::string& value)
{
    return { "begin", "=" + value, "end" };
}

inline std::vector<std::string> operator+ (std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

struct ControlTest : ::testing::Test
{
    MarvistrelProcessor processor;

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.apvts.getParameter (id); }

    /** Sets a parameter as the host would, to a real value. */
    static void hostSets (juce::RangedAudioParameter& p, float realValue)
    {
        p.setValueNotifyingHost (p.convertTo0to1 (realValue));
    }

    static float realValue (juce::RangedAudioParameter& p) { return p.convertFrom0to1 (p.getValue()); }
};

inline juce::MouseEvent mouseAt (juce::Component& c, float x, float y, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, {},
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, { x, y }, now, clicks, false);
}

inline juce::MouseWheelDetails wheel (float deltaX, float deltaY, bool smooth)
{
    juce::MouseWheelDetails w {};
    w.deltaX = deltaX;
    w.deltaY = deltaY;
    w.isSmooth = smooth;
    return w;
}

/** A generated strip of square frames `side` pixels wide, frame i filled with grey level
    `greyStep` x i, so a drawn pixel tells which frame it came from. */
inline controls::PictureStrip gradedStrip (int side, int frames, int greyStep)
{
    controls::PictureStrip strip;
    strip.frames = frames;
    strip.image = juce::Image (juce::Image::ARGB, side, side * frames, true);
    juce::Graphics g (strip.image);
    for (int i = 0; i < frames; ++i)
    {
        g.setColour (juce::Colour::greyLevel ((float) (greyStep * i) / 255.0f));
        g.fillRect (0, side * i, side, side);
    }
    return strip;
}

/** Paints a component on its own into an image at `scale` pixels per unit. */
inline juce::Image renderComponent (juce::Component& c, float scale, juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) c.getWidth() * scale),
                       juce::roundToInt ((float) c.getHeight() * scale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    c.paint (g);
    return image;
}

/** Colour of the image at a point given in the painted component's units. */
inline juce::Colour pixelAt (const juce::Image& image, float scale, float x, float y)
{
    return image.getPixelAt (juce::roundToInt (x * scale - 0.5f), juce::roundToInt (y * scale - 0.5f));
}

/** How many pixels in a box (component units) are within `tolerance` of a colour, per channel. */
inline int countNear (const juce::Image& image, float scale, juce::Rectangle<float> box, juce::Colour colour, int tolerance)
{
    const auto pixels = (box * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());
    int n = 0;
    for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
        for (int x = pixels.getX(); x < pixels.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (std::abs (p.getRed() - colour.getRed()) <= tolerance
                && std::abs (p.getGreen() - colour.getGreen()) <= tolerance
                && std::abs (p.getBlue() - colour.getBlue()) <= tolerance)
                ++n;
        }
    return n;
}
} // namespace controltesting
