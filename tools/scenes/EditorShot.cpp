/*
 * Renders each editor shot by building a fresh processor and editor inside a scoped settings
 * override, then setting the shot's parameters. It then drives the tube's frame loop by hand for
 * 120 frames at 60 a second, pushing a stereo tone through the processor in 800-sample blocks
 * before each frame. The settings folder is a new temporary child, and it is deleted only after
 * the processor and editor scope has closed. editorShots holds the fixed table of shots that the
 * tool walks through.
 */
#include "EditorShot.h"

#include "kit/ScaledEditor.h"
#include "kit/SettingsStore.h"
#include "panel/MarvistrelContent.h"
#include "panel/PanelPictures.h"
#include "processor/MarvistrelProcessor.h"
#include "tube/TubeTestAccess.h"

namespace
{
// Generates samples at 48 kHz from the running phase in seconds and advances it by the block
// length, so successive calls continue the same wave without a jump; 800 samples is 1/60 s, one
// frame's worth.
void feed (MarvistrelProcessor& processor, double& phase, int samples)
{
    // A rich tone on the left, a fifth above on the right: a busy wave and a lively figure.
    juce::AudioBuffer<float> buffer (2, samples);
    for (int i = 0; i < samples; ++i)
    {
        const auto t = phase + i / 48000.0;
        const auto a = juce::MathConstants<double>::twoPi * 220.0 * t;
        // The left sum peaks at most at 0.55 + 0.18 + 0.08 = 0.81, and the right below at 0.5 +
        // 0.12 = 0.62, so neither channel can exceed ±1.
        buffer.setSample (0, i, (float) (0.55 * std::sin (a) + 0.18 * std::sin (3 * a + 0.4) + 0.08 * std::sin (5 * a)));
        buffer.setSample (1, i, (float) (0.5 * std::sin (1.5 * a + 0.9) + 0.12 * std::sin (4.5 * a)));
    }
    phase += samples / 48000.0;
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}
} // namespace

juce::Image EditorShot::render (juce::int64 seed) const
{
    // A picture set whose lookup returns nullptr for every name. It is static, so it is loaded
    // once and shared by all renders.
    static const auto none = PanelPictures::load ([] (const char*, int&) -> const char* { return nullptr; });

    // Zoom changes would be stored; keep them in a throw-away file.
    const auto settingsFolder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("marvistrel-shots", {});
    juce::Image image;
    {
        // The override object is destroyed at the end of this block, before the folder is deleted
        // below.
        kelvo::settings::ScopedFileOverride settings (settingsFolder.getChildFile ("Window.settings"));

        MarvistrelProcessor processor;
        // 800 samples per block at 48 kHz matches the feed calls below: one block per 60 Hz frame.
        processor.prepareToPlay (48000.0, 800);
        for (const auto& [id, value] : parameters)
        {
            auto* p = processor.apvts.getParameter (id);
            // Values are given in real units (choice index, 0 or 1) and converted to the
            // normalised 0..1 range the setter takes.
            p->setValueNotifyingHost (p->convertTo0to1 (value));
        }

        // Shots with pictures off get the empty picture set.
        MarvistrelContent panel (processor, pictures ? getPanelPictures() : none);
        kelvo::ScaledEditor editor (processor, panel, "MarvistrelEditorShots");
        editor.setSize (juce::roundToInt (760.0f * zoom), juce::roundToInt (680.0f * zoom));
        if (about)
            panel.showAbout();

        // The screen's own frame loop, on a clock of our own: 60 frames a second for two seconds.
        auto& tube = panel.tube;
        // Stopped so that only the manual ticks below advance the tube.
        tube.stopTimer();
        TubeTestAccess::random (tube).setSeed (seed);
        double now = 0.0; // not the uptime: the same frame lengths to the last bit in every run
        // Starting the tube's last tick at 0 makes the first frame exactly 1000/60 ms long.
        TubeTestAccess::lastTickMs (tube) = now;
        double phase = 0.0;
        for (int frame = 0; frame < 120; ++frame)
        {
            feed (processor, phase, 800);
            now += 1000.0 / 60.0;
            TubeTestAccess::tick (tube, now);
            if (frame == 0)
                editor.createComponentSnapshot (editor.getLocalBounds(), true, displayScale); // as a screen paints: the tube learns its scale
            // At frame 100 of 120, the knob steps two indices up with notification, leaving 20
            // frames (a third of a second) for the change to show before the snapshot.
            if (knobTurn != nullptr && frame == 100)
            {
                // Any name other than "size" turns the brightness knob.
                auto& knob = juce::String (knobTurn) == "size" ? panel.sizeKnob : panel.brightKnob;
                knob.setIndex (knob.getIndex() + 2, true);
            }
        }

        // The final snapshot is taken at the shot's display scale, after all 120 frames, i.e. two
        // seconds of tube clock.
        image = editor.createComponentSnapshot (editor.getLocalBounds(), true, displayScale);
    }
    // Runs after the processor, editor and settings override have been destroyed at the end of the
    // block above.
    settingsFolder.deleteRecursively();
    return image;
}

const std::vector<EditorShot>& editorShots()
{
    // Fields in order: name, pictures, zoom, parameters, about, knobTurn, displayScale. Omitted
    // trailing fields keep their defaults: no About, no knob turn, scale 1.
    static const std::vector<EditorShot> shots {
        { "pictures-zoom-0.9-channel-1-wave", true, 0.9f, {} },
        { "pictures-zoom-0.6", true, 0.6f, {} },
        { "pictures-zoom-0.75", true, 0.75f, {} },
        { "pictures-zoom-0.85", true, 0.85f, {} },
        { "pictures-zoom-1.25", true, 1.25f, {} },
        { "pictures-zoom-1.6", true, 1.6f, {} },
        { "pictures-zoom-0.9-scale-2", true, 0.9f, {}, false, nullptr, 2.0f },
        { "pictures-zoom-1.6-scale-2", true, 1.6f, {}, false, nullptr, 2.0f },
        { "pictures-zoom-1.0-scale-1.25", true, 1.0f, {}, false, nullptr, 1.25f },
        { "vector-zoom-0.9-channel-1-wave", false, 0.9f, {} },
        { "vector-zoom-0.6", false, 0.6f, {} },
        { "vector-zoom-1.6", false, 1.6f, {} },
        { "pictures-x-y-channel-2", true, 1.0f, { { "display", 1.0f }, { "channel", 1.0f } } },
        { "pictures-lab-channel-4", true, 1.0f, { { "display", 2.0f }, { "channel", 3.0f } } },
        { "pictures-rainbow-channel-6", true, 1.0f, { { "channel", 5.0f }, { "sweep", 4.0f } } },
        { "pictures-channel-u", true, 1.0f, { { "channel", 6.0f } } },
        { "pictures-hold", true, 1.0f, { { "hold", 1.0f }, { "channel", 2.0f } } },
        { "pictures-power-off", true, 1.0f, { { "power", 0.0f } } },
        { "pictures-about", true, 1.0f, {}, true },
        { "pictures-size-readout", true, 1.0f, {}, false, "size" },
        { "vector-x-y-rainbow", false, 1.0f, { { "display", 1.0f }, { "channel", 5.0f } } },
    };
    return shots;
}
