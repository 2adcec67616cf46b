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

#include "panel/MarvistrelContent.h"
#include "panel/PanelControl.h"
#include "panel/PanelPictures.h"
#include "processor/MarvistrelProcessor.h"
#include "processor/ParameterSet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
constexpr int scale = PanelPictures::scale;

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

/** The parameter value that frame `frame` of a control's strip shows. */
float valueOfFrame (const PanelControl& control, int frame)
{
    // Frame 0 of the dial is "U" at the top (the last choice), frame p the number p.
    if (control.kind == PanelControl::Kind::dial)
        return frame == 0 ? (float) ParameterSet::channels::pictureU : (float) (frame - 1);
    return (float) frame;
}

/** One frame: the panel under the control, the finish under it, the control, the finish over it. */
void renderControl (juce::Graphics& g, const juce::Image& panel, juce::Component& component, const PanelControl& control,
                    int frame)
{
    const auto bounds = control.bounds;
    const auto w = (float) bounds.getWidth(), h = (float) bounds.getHeight();
    g.drawImageAt (panel.getClippedImage (bounds * scale), 0, 0);
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::scale ((float) scale));
    controlfinish::under (g, control.kind, w, h, frame, control.frames);
    component.paintEntireComponent (g, false);
    controlfinish::over (g, control.kind, w, h, frame, control.frames);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceGui;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "resources/panel");
    folder.createDirectory();

    MarvistrelProcessor processor;
    // The panel's own controls; without pictures they draw their vector forms.
    const auto none = PanelPictures::load ([] (const char*, int&) -> const char* { return nullptr; });
    MarvistrelContent panel (processor, none);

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
    for (const auto& control : panelControls)
    {
        auto& component = panel.control (control.id).component;
        auto& parameter = *processor.apvts.getParameter (control.parameter);
        const auto bounds = control.bounds;
        component.setBounds (bounds);

        const auto frameWidth = bounds.getWidth() * scale, frameHeight = bounds.getHeight() * scale;
        juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * control.frames, true, juce::SoftwareImageType());
        for (int f = 0; f < control.frames; ++f)
        {
            setValue (parameter, valueOfFrame (control, f));
            juce::Graphics g (strip);
            g.reduceClipRegion (0, f * frameHeight, frameWidth, frameHeight);
            g.setOrigin ({ 0, f * frameHeight });
            renderControl (g, cabinet, component, control, f);
        }

        // The whole panel shows every control in its parameter's default state.
        const auto defaultValue = parameter.convertFrom0to1 (parameter.getDefaultValue());
        int defaultFrame = 0;
        for (int f = 0; f < control.frames; ++f)
            if (juce::approximatelyEqual (valueOfFrame (control, f), defaultValue))
                defaultFrame = f;
        setValue (parameter, defaultValue);
        {
            juce::Graphics g (background);
            g.reduceClipRegion (bounds * scale);
            g.setOrigin (bounds.getPosition() * scale);
            renderControl (g, cabinet, component, control, defaultFrame);
        }

        const auto name = juce::String (control.strip).upToLastOccurrenceOf ("_png", false, false);
        ok = writePng (strip, folder.getChildFile (name + ".png")) && ok;
    }
    ok = writePng (background, folder.getChildFile ("background.png")) && ok;

    std::cout << (ok ? "wrote the panel pictures to " : "could not write the panel pictures to ")
              << folder.getFullPathName() << std::endl;
    return ok ? 0 : 1;
}
