// The editor's opening cost and the panel's paint.
//
//   build/bench/marvistrel_bench_editor
//
// Opening: building the front panel (tube, controls and attachments, title typeface, wordmark
// badge, the backdrop render) with the shared picture table already built, the whole editor
// around it, and decoding the picture table from the embedded PNGs (what the first opening in a
// process pays on top). Paint: the panel alone at zoom 1.0 and 1.6, with the background copy of
// that size already cached (warm) or not (cold: the 2280 x 2040 picture is resampled), and the
// vector cabinet for comparison.
//
// Controls: the eight controls' frames painted at a zoom from copies of the strips shrunk to that
// size (warm), with the copies made first (cold, what a zoom change costs), and drawn straight
// from the 3 x strips (direct, the way they were drawn before, which aliases below zoom 1.5).

#include "kit/SettingsStore.h"
#include "panel/MarvistrelContent.h"
#include "panel/MarvistrelEditor.h"
#include "panel/PanelPictures.h"
#include "processor/MarvistrelProcessor.h"

#include "BinaryData.h"

#include <benchmark/benchmark.h>

namespace
{
const PanelPictures& noPictures()
{
    static const auto table = PanelPictures::load ([] (const char*, int&) -> const char* { return nullptr; });
    return table;
}

juce::Image paintTarget (float zoom)
{
    return { juce::Image::ARGB, juce::roundToInt (760.0f * zoom), juce::roundToInt (680.0f * zoom), true,
             juce::SoftwareImageType() };
}

void panelConstruction (benchmark::State& state)
{
    MarvistrelProcessor processor;
    getPanelPictures();
    for (auto _ : state)
    {
        MarvistrelContent panel (processor);
        benchmark::DoNotOptimize (&panel);
    }
}

void editorOpening (benchmark::State& state)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("marvistrel-bench", {});
    kelvo::settings::ScopedFileOverride settings (folder.getChildFile ("Window.settings"));
    MarvistrelProcessor processor;
    getPanelPictures();
    for (auto _ : state)
    {
        MarvistrelEditor editor (processor);
        benchmark::DoNotOptimize (&editor);
    }
    folder.deleteRecursively();
}

void pictureTableDecode (benchmark::State& state)
{
    // JUCE's image cache keys a picture by its data's address and the process-wide table keeps
    // the decoded pictures, so every round hands the table fresh copies of the PNG data.
    std::map<juce::String, juce::MemoryBlock> copies;
    auto lookup = [&copies] (const char* name, int& size) -> const char*
    {
        auto& copy = copies[name];
        size = (int) copy.getSize();
        return copy.isEmpty() ? nullptr : static_cast<const char*> (copy.getData());
    };
    for (auto _ : state)
    {
        state.PauseTiming();
        copies.clear();
        for (const auto* name : { PanelPictures::backgroundResource })
            if (int size = 0; const auto* data = BinaryData::getNamedResource (name, size))
                copies[name] = juce::MemoryBlock (data, (size_t) size);
        for (const auto& control : panelControls)
            if (int size = 0; const auto* data = BinaryData::getNamedResource (control.strip, size))
                copies[control.strip] = juce::MemoryBlock (data, (size_t) size);
        state.ResumeTiming();

        {
            const auto table = PanelPictures::load (lookup);
            benchmark::DoNotOptimize (table.hasBackground());
        }

        state.PauseTiming();
        juce::ImageCache::releaseUnusedImages();
        state.ResumeTiming();
    }
}

void panelPaint (benchmark::State& state, bool pictures, bool warm)
{
    const auto zoom = (float) state.range (0) / 100.0f;
    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, pictures ? getPanelPictures() : noPictures());
    auto image = paintTarget (zoom);
    for (auto _ : state)
    {
        if (! warm)
        {
            // A size no panel of the process has shown yet.
            state.PauseTiming();
            panel.backgroundCache.clear();
            panel.pictures.copies = {};
            state.ResumeTiming();
        }
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (zoom));
        panel.paint (g);
    }
}

// The first paint at a new size after the panel has let its whole-panel picture go: the
// picture is decoded again before the copy is made (the cost of a zoom step after an idle spell).
void panelPaintAfterRelease (benchmark::State& state)
{
    const auto zoom = (float) state.range (0) / 100.0f;
    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, getPanelPictures());
    auto image = paintTarget (zoom);
    for (auto _ : state)
    {
        state.PauseTiming();
        panel.backgroundCache.clear();
        panel.pictures.copies = {};
        panel.fullSizeBackground = {};
        PanelPictures::releaseUnheldPictures();
        state.ResumeTiming();
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (zoom));
        panel.paint (g);
    }
}

enum class StripCache { warm, cold, direct };

void controlsPaint (benchmark::State& state, StripCache cache)
{
    const auto zoom = (float) state.range (0) / 100.0f;
    MarvistrelProcessor processor;
    MarvistrelContent panel (processor, getPanelPictures());
    const std::array<std::pair<juce::Component*, controls::Pictured*>, 8> placed {
        { { &panel.powerLever, &panel.powerLever },     { &panel.sizeKnob, &panel.sizeKnob },
          { &panel.sweepKnob, &panel.sweepKnob },       { &panel.brightKnob, &panel.brightKnob },
          { &panel.focusKnob, &panel.focusKnob },       { &panel.holdLever, &panel.holdLever },
          { &panel.channelDial, &panel.channelDial },   { &panel.displaySwitch, &panel.displaySwitch } }
    };
    auto image = paintTarget (zoom);
    for (auto _ : state)
    {
        if (cache == StripCache::cold)
        {
            state.PauseTiming();
            for (auto& [component, pictured] : placed)
                pictured->scaled = {};
            state.ResumeTiming();
        }
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (zoom));
        for (auto& [component, pictured] : placed)
        {
            if (pictured->strip == nullptr)
                continue;
            juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (component->getPosition());
            if (cache == StripCache::direct)
            {
                const auto& strip = *pictured->strip;
                const int frameHeight = strip.image.getHeight() / strip.frames;
                g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                g.drawImage (strip.image, 0, 0, component->getWidth(), component->getHeight(),
                             0, 0, strip.image.getWidth(), frameHeight, false);
            }
            else
            {
                component->paint (g);
            }
        }
    }
}
} // namespace

BENCHMARK (panelConstruction)->Unit (benchmark::kMillisecond);
BENCHMARK (editorOpening)->Unit (benchmark::kMillisecond);
BENCHMARK (pictureTableDecode)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (panelPaint, picturesWarm, true, true)->Arg (100)->Arg (160)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (panelPaint, picturesCold, true, false)->Arg (100)->Arg (160)->Unit (benchmark::kMillisecond);
BENCHMARK (panelPaintAfterRelease)->Arg (100)->Arg (160)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (panelPaint, vector, false, true)->Arg (100)->Arg (160)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (controlsPaint, warm, StripCache::warm)->Arg (90)->Arg (100)->Arg (160)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (controlsPaint, cold, StripCache::cold)->Arg (90)->Arg (100)->Arg (160)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (controlsPaint, direct, StripCache::direct)->Arg (90)->Arg (100)->Arg (160)->Unit (benchmark::kMillisecond);
