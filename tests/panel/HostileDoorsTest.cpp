// Everything a host or a file can hand the plug-in, at its worst, through the same doors a host
// uses: the rate and block size of the preparation, the audio blocks, the saved state and the
// settings file. Whatever comes in, the editor opens at a legal size and every display mode of
// every channel, channel U included, draws a picture while the tube ticks.

#include "kit/SettingsStore.h"
#include "panel/MarvistrelContent.h"
#include "panel/MarvistrelEditor.h"
#include "processor/MarvistrelProcessor.h"
#include "processor/StateBytes.h"
#include "support/TemporaryFolder.h"
#include "support/TestSupport.h"
#include "tube/TubeTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using TA = TubeTestAccess;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct Host
{
    double rate;
    int blockSize;
    const char* storedZoom;   // as the settings file holds it
    const char* stateValue;   // every parameter's value in the saved state
};

const Host hosts[] = {
    { nan, 512, "nan", "nan" },
    { inf, 0, "inf", "inf" },
    { -inf, -1, "-inf", "-1e30" },
    { -44100.0, 65536, "-2", "-5" },
    { 0.0, 1 << 24, "0", "1e30" },
    { 1.0, 1, "1e308", "" },
    { 1.0e30, 4096, "wide", "abc" },
    { 768000.0, 64, "1.6", "7" },
    { 4.9e-324, 512, "1e-320", "0.5" },
};

juce::MemoryBlock stateWithEveryValue (const juce::String& value)
{
    juce::String xml ("<MARVISTREL>");
    for (auto* id : { "size", "sweep", "bright", "focus", "hold", "channel", "display", "power" })
        xml << "<PARAM id=\"" << id << "\" value=\"" << value << "\"/>";
    xml << "</MARVISTREL>";
    return stateBytes (xml);
}

// Samples no signal should carry, mixed into a loud sine.
void feedHostileBlock (MarvistrelProcessor& processor, int block)
{
    juce::AudioBuffer<float> buffer (2, 256);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
        {
            float v = 0.8f * std::sin (0.07f * (float) (i + 256 * block) + (float) ch);
            switch ((i + block) % 41)
            {
                case 0: v = std::numeric_limits<float>::quiet_NaN(); break;
                case 1: v = std::numeric_limits<float>::infinity(); break;
                case 2: v = -1.0e30f; break;
                case 3: v = std::numeric_limits<float>::denorm_min(); break;
                default: break;
            }
            buffer.setSample (ch, i, v);
        }
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

int litPixels (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    int lit = 0;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
        {
            const auto c = data.getPixelColour (x, y);
            lit += (c.getRed() | c.getGreen() | c.getBlue()) > 24 ? 1 : 0;
        }
    return lit;
}

void setParameter (MarvistrelProcessor& processor, const char* id, float normalised)
{
    processor.apvts.getParameter (id)->setValueNotifyingHost (normalised);
}

// The values the drawing reads, with their largest legal value.
std::vector<std::pair<std::atomic<float>*, float>> rawValuesAndTops (MarvistrelProcessor& p)
{
    return { { p.sizeValue, 8.0f }, { p.sweepValue, 8.0f }, { p.brightValue, 7.0f }, { p.holdValue, 1.0f },
             { p.focusValue, 7.0f }, { p.channelValue, 6.0f }, { p.displayValue, 2.0f }, { p.powerValue, 1.0f } };
}

void expectLegalValues (MarvistrelProcessor& p)
{
    for (auto& [value, top] : rawValuesAndTops (p))
    {
        const auto v = value->load();
        EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= top) << v;
    }
}

struct HostileDoors : ::testing::Test
{
    testsupport::TemporaryFolder folder { "marvistrel-hostile" };
    juce::File settingsFile = folder.getFolder().getChildFile ("Window.settings");

    void storeZoomText (const char* text)
    {
        settingsFile.replaceWithText (juce::String ("<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"zoom.Marvistrel\" val=\"")
                                      + text + "\"/></PROPERTIES>\n");
    }
};
} // namespace

// A host sets parameters by normalised values; none of these may reach the drawing as they are.
TEST_F (HostileDoors, NormalisedValuesOutsideZeroToOneBecomeLegalValues)
{
    for (const float normalised : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity(), -3.0f, 1.0e30f, 2.0f })
    {
        SCOPED_TRACE (normalised);
        MarvistrelProcessor processor;
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (normalised);
        expectLegalValues (processor);
    }
}

TEST_F (HostileDoors, NothingAHostOrAFileSaysLeavesTheEditorUnusable)
{
    for (const auto& host : hosts)
    {
        SCOPED_TRACE (::testing::Message() << "rate " << host.rate << ", block " << host.blockSize << ", zoom \""
                                           << host.storedZoom << "\", state value \"" << host.stateValue << "\"");
        storeZoomText (host.storedZoom);
        kelvo::settings::ScopedFileOverride settings (settingsFile);

        MarvistrelProcessor processor;
        processor.prepareToPlay (host.rate, host.blockSize);
        const auto state = stateWithEveryValue (host.stateValue);
        processor.setStateInformation (state.getData(), (int) state.getSize());

        // Whatever the state said, every value the drawing reads is a legal one.
        expectLegalValues (processor);

        setParameter (processor, "power", 1.0f);
        feedHostileBlock (processor, 0);

        auto editor = std::make_unique<MarvistrelEditor> (processor);
        EXPECT_TRUE (editor->getWidth() >= 456 && editor->getWidth() <= 1216) << editor->getWidth();
        EXPECT_TRUE (editor->getHeight() >= 408 && editor->getHeight() <= 1088) << editor->getHeight();

        auto* panel = dynamic_cast<MarvistrelContent*> (editor->getChildComponent (0));
        ASSERT_NE (panel, nullptr);
        auto& tube = panel->tube;
        tube.stopTimer();
        double clockMs = TA::lastTickMs (tube);
        int block = 1;
        const auto tick = [&]
        {
            feedHostileBlock (processor, block++);
            clockMs += 50.0;
            TA::tick (tube, clockMs);
        };

        for (int warmUp = 0; warmUp < 25; ++warmUp)
            tick();

        for (int display = 0; display <= 2; ++display)
            for (int channel = 0; channel <= 6; ++channel)
            {
                SCOPED_TRACE (::testing::Message() << "display " << display << ", channel " << channel);
                setParameter (processor, "display", (float) display / 2.0f);
                setParameter (processor, "channel", (float) channel / 6.0f);

                const bool wantsPicture = channel == 6;
                int ticks = 0;
                do
                    tick();
                while (++ticks < 60
                       && (TA::switchTime (tube) > 0.0 || TA::pictureMode (tube) != wantsPicture
                           || (! wantsPicture && TA::channel (tube) != channel)));
                tick();

                EXPECT_EQ (TA::pictureMode (tube), wantsPicture);
                EXPECT_GT (litPixels (TA::picture (tube)), 200);
                if (&host == hosts && wantsPicture)
                    testsupport::writePng (TA::picture (tube), "hostile-nan-rate-channel-u-display-" + juce::String (display) + ".png");
            }

        // Nothing the editor did stored an unusable zoom for the next session.
        editor.reset();
        const auto next = std::make_unique<MarvistrelEditor> (processor);
        EXPECT_TRUE (next->getWidth() >= 456 && next->getWidth() <= 1216) << next->getWidth();
    }
}
