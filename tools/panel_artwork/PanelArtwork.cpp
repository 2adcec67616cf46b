// Renders the front panel's picture material: the whole panel (background.png) and one strip per
// control, each frame an opaque crop of the panel with the control in one state.
//
//   build/tools/marvistrel_panel_artwork [output folder, default resources/panel]
//
// The panel is drawn at 3 x its logical size: the cabinet dressed in real materials, and each
// control in the product's own vector drawing with a finish (shadows, knurling, glints) around it.

#include "ControlFinish.h"
#include "FinishedCabinet.h"
#include "Materials.h"

#include "panel/ChannelDial.h"
#include "panel/Lever.h"
#include "panel/MarvistrelContent.h"
#include "panel/PanelPictures.h"
#include "panel/Slide3.h"
#include "panel/StepKnob.h"
#include "processor/MarvistrelProcessor.h"
#include "processor/ParameterSet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
constexpr int scale = PanelPictures::scale;

struct Entry
{
    juce::Component& control;
    juce::RangedAudioParameter& parameter;
    controlfinish::Kind kind;
    std::function<float (int frame)> valueOfFrame;
};

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

void setValue (juce::RangedAudioParameter& parameter, float value)
{
    // On the message thread the control's attachment takes the new value at once.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

/** One frame: the panel under the control, the finish under it, the control, the finish over it. */
void renderControl (juce::Graphics& g, const juce::Image& panel, const Entry& entry, juce::Rectangle<int> bounds, int frame,
                    int frames)
{
    const auto w = (float) bounds.getWidth(), h = (float) bounds.getHeight();
    g.drawImageAt (panel.getClippedImage (bounds * scale), 0, 0);
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::scale ((float) scale));
    controlfinish::under (g, entry.kind, w, h, frame, frames);
    entry.control.paintEntireComponent (g, false);
    controlfinish::over (g, entry.kind, w, h, frame, frames);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceGui;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "resources/panel");
    folder.createDirectory();

    MarvistrelProcessor processor;
    auto parameter = [&] (const char* id) -> juce::RangedAudioParameter& { return *processor.apvts.getParameter (id); };
    using namespace ParameterSet;

    controls::Lever power (parameter (ids::power), "ON", "OFF", true);
    controls::StepKnob size (parameter (ids::size), "Size");
    controls::StepKnob sweep (parameter (ids::sweep), "Sweep");
    controls::StepKnob bright (parameter (ids::bright), "Bright");
    controls::StepKnob focus (parameter (ids::focus), "Focus");
    controls::Lever hold (parameter (ids::hold), "ON", "OFF", false);
    controls::ChannelDial channel (parameter (ids::channel));
    controls::Slide3 display (parameter (ids::display), { "WAVE", "X-Y", "LAB" });

    using controlfinish::Kind;
    auto same = [] (int frame) { return (float) frame; };
    // Frame 0 of the dial is "U" at the top (the last choice), frame p the number p.
    auto dialValue = [] (int frame) { return frame == 0 ? (float) channels::pictureU : (float) (frame - 1); };
    const std::array<Entry, 8> entries { {
        { power, parameter (ids::power), Kind::leverWithLamp, same },
        { size, parameter (ids::size), Kind::knob, same },
        { sweep, parameter (ids::sweep), Kind::knob, same },
        { bright, parameter (ids::bright), Kind::knob, same },
        { focus, parameter (ids::focus), Kind::knob, same },
        { hold, parameter (ids::hold), Kind::lever, same },
        { channel, parameter (ids::channel), Kind::dial, dialValue },
        { display, parameter (ids::display), Kind::slide, same },
    } };

    const auto width = 760 * scale, height = 680 * scale;
    juce::Image cabinet (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (cabinet);
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        drawFinishedCabinet (g, (float) scale, MarvistrelContent::makeWordmarkBadge (19 * scale), MarvistrelContent::makeTitleTypeface());
    }
    materials::addGrain (cabinet, 2, 5u);

    auto background = cabinet.createCopy();
    bool ok = true;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        const auto& source = PanelPictures::stripSources[i];
        const auto bounds = source.bounds;
        entry.control.setBounds (bounds);

        const auto frameWidth = bounds.getWidth() * scale, frameHeight = bounds.getHeight() * scale;
        juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * source.frames, true, juce::SoftwareImageType());
        for (int f = 0; f < source.frames; ++f)
        {
            setValue (entry.parameter, entry.valueOfFrame (f));
            juce::Graphics g (strip);
            g.reduceClipRegion (0, f * frameHeight, frameWidth, frameHeight);
            g.setOrigin ({ 0, f * frameHeight });
            renderControl (g, cabinet, entry, bounds, f, source.frames);
        }

        // The whole panel shows every control in its parameter's default state.
        const auto defaultValue = entry.parameter.convertFrom0to1 (entry.parameter.getDefaultValue());
        int defaultFrame = 0;
        for (int f = 0; f < source.frames; ++f)
            if (juce::approximatelyEqual (entry.valueOfFrame (f), defaultValue))
                defaultFrame = f;
        setValue (entry.parameter, defaultValue);
        {
            juce::Graphics g (background);
            g.reduceClipRegion (bounds * scale);
            g.setOrigin (bounds.getPosition() * scale);
            renderControl (g, cabinet, entry, bounds, defaultFrame, source.frames);
        }

        const auto name = juce::String (source.resource).upToLastOccurrenceOf ("_png", false, false);
        ok = writePng (strip, folder.getChildFile (name + ".png")) && ok;
    }
    ok = writePng (background, folder.getChildFile ("background.png")) && ok;

    std::cout << (ok ? "wrote the panel pictures to " : "could not write the panel pictures to ")
              << folder.getFullPathName() << std::endl;
    return ok ? 0 : 1;
}
