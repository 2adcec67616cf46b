// Loads the built bundle through JUCE's VST3 hosting and checks what a host sees.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <cstring>

// describe reads the bundle path from this global, so it must be set before any test runs.
extern juce::String hostedBundlePath;

namespace
{
using Set = juce::AudioChannelSet;

juce::AudioPluginFormatManager& formats()
{
    // The manager is created on the first call; the VST3 format is added only while the count is
    // zero, so later calls reuse the same one.
    static juce::AudioPluginFormatManager manager;
    if (manager.getNumFormats() == 0)
        manager.addFormat (std::make_unique<juce::VST3PluginFormat>());
    return manager;
}

juce::PluginDescription describe()
{
    juce::OwnedArray<juce::PluginDescription> found;
    juce::VST3PluginFormat format;
    format.findAllTypesForFile (found, hostedBundlePath);
    // A fresh format object scans the bundle on each call; anything other than exactly one type
    // throws, with the count in the message.
    if (found.size() != 1)
        throw std::runtime_error ("expected one plug-in in " + hostedBundlePath.toStdString() + ", found " + std::to_string (found.size()));
    return *found[0];
}

std::unique_ptr<juce::AudioPluginInstance> load()
{
    juce::String error;
    // Every call makes a new, separate instance at 48 kHz with 512-sample blocks and hands
    // ownership to the caller.
    auto instance = formats().createPluginInstance (describe(), 48000.0, 512, error);
    if (instance == nullptr)
        throw std::runtime_error ("could not load: " + error.toStdString());
    return instance;
}

// The first parameter whose name, cut to 64 characters, matches wins; nullptr comes back when none
// matches.
juce::AudioProcessorParameter* byName (juce::AudioPluginInstance& p, const juce::String& name)
{
    for (auto* param : p.getParameters())
        if (param->getName (64) == name)
            return param;
    return nullptr;
}

// These names give both the expected order of the first eight parameters and the order of
// ownValues' vector.
const char* const ownNames[] = { "Size", "Sweep", "Bright", "Focus", "Hold", "Channel", "Display", "Power" };

TEST (Host, SeesTheClassAsDescribed)
{
    const auto d = describe();
    EXPECT_EQ (d.name, "MARVISTREL");
    EXPECT_EQ (d.manufacturerName, "orlenta");
    EXPECT_EQ (d.version, "1.1.1");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_TRUE (d.category.contains ("Fx")) << d.category;
    EXPECT_TRUE (d.category.contains ("Analyzer")) << d.category;
    EXPECT_FALSE (d.isInstrument);
    const auto loaded = load()->getPluginDescription();
    EXPECT_EQ (loaded.numInputChannels, 2);
    EXPECT_EQ (loaded.numOutputChannels, 2);
    // Checks the bundle's layout on disk: the Linux x86-64 binary and the module info file.
    EXPECT_TRUE (juce::File (hostedBundlePath).getChildFile ("Contents/x86_64-linux/MARVISTREL.so").existsAsFile());
    EXPECT_TRUE (juce::File (hostedBundlePath).getChildFile ("Contents/Resources/moduleinfo.json").existsAsFile());
}

TEST (Host, SeesEightParametersAndTheClientsBypass)
{
    auto p = load();
    const auto params = p->getParameters();
    // Nine parameters are expected: the eight own ones, then the host-side Bypass last.
    ASSERT_EQ (params.size(), 9);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (params[i]->getName (64), ownNames[i]);
    EXPECT_EQ (params[8]->getName (64), "Bypass");

    // Each row pairs the text for the default value with a normalised probe and its text; for
    // example, Display at 0.5 reads "X-Y".
    struct Row { const char* name; const char* defaultText; float probe; const char* probeText; };
    const Row rows[] = {
        { "Size", "1.0x, top 0 dB", 0.0f, "0.25x, top +12 dB" },
        { "Sweep", "2 ms/div", 1.0f, "100 ms/div, roll" },
        { "Bright", "5 / 8", 0.0f, "1 / 8" },
        { "Focus", "5 / 8", 1.0f, "Sharp" },
        { "Hold", "Off", 1.0f, "On" },
        { "Channel", "1", 1.0f, "U" },
        { "Display", "Wave", 0.5f, "X-Y" },
        { "Power", "On", 0.0f, "Off" },
    };
    for (auto& r : rows)
    {
        auto* param = byName (*p, r.name);
        ASSERT_NE (param, nullptr) << r.name;
        EXPECT_EQ (param->getText (param->getDefaultValue(), 64), r.defaultText) << r.name;
        // The instance is fresh, so its current text must equal the default's text.
        EXPECT_EQ (param->getCurrentValueAsText(), r.defaultText) << r.name;
        EXPECT_EQ (param->getText (r.probe, 64), r.probeText) << r.name;
        EXPECT_TRUE (param->isAutomatable()) << r.name;
    }
}

TEST (Host, AcceptsMonoAndStereoStraightThroughOnly)
{
    auto p = load();
    struct Case { const char* name; Set in, out; bool ok; };
    const Case cases[] = {
        { "mono", Set::mono(), Set::mono(), true },
        { "stereo", Set::stereo(), Set::stereo(), true },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "5.1", Set::create5point1(), Set::create5point1(), false },
    };
    for (auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        // Only matching mono-to-mono and stereo-to-stereo layouts may be accepted.
        EXPECT_EQ (p->checkBusesLayoutSupported (layout), c.ok) << c.name;
    }
}

void expectBitExactPassThrough (juce::AudioPluginInstance& p, int channels)
{
    p.prepareToPlay (48000.0, 512);
    juce::Random random (1234);
    for (int block = 0; block < 8; ++block)
    {
        juce::AudioBuffer<float> buffer (channels, 512);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * (block == 3 ? 30.0f : 1.0f));
        const juce::AudioBuffer<float> original (buffer);
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
        for (int ch = 0; ch < channels; ++ch)
            ASSERT_EQ (0, std::memcmp (buffer.getReadPointer (ch), original.getReadPointer (ch), 512 * sizeof (float)))
                << "channel " << ch << " block " << block;
    }
    p.releaseResources();
}

TEST (Host, PassesStereoAndMonoThroughBitExactly)
{
    auto stereo = load();
    expectBitExactPassThrough (*stereo, 2);

    auto mono = load();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (Set::mono());
    layout.outputBuses.add (Set::mono());
    // The mono layout must be accepted before the mono pass-through is run.
    ASSERT_TRUE (mono->setBusesLayout (layout));
    expectBitExactPassThrough (*mono, 1);
}

std::vector<float> ownValues (juce::AudioPluginInstance& p)
{
    std::vector<float> v;
    for (auto* name : ownNames)
        v.push_back (byName (p, name)->getValue());
    return v;
}

TEST (Host, StateSavedThroughTheHostComesBack)
{
    auto first = load();
    const float wanted[] = { 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f, 1.0f, 0.0f };
    for (int i = 0; i < 8; ++i)
        byName (*first, ownNames[i])->setValueNotifyingHost (wanted[i]);
    const auto saved = ownValues (*first);
    juce::MemoryBlock state;
    first->getStateInformation (state);

    auto second = load();
    // A fresh instance must differ from the saved values; otherwise the equality after the restore
    // would prove nothing.
    ASSERT_NE (ownValues (*second), saved);
    second->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (ownValues (*second), saved);
}

// The host keeps the plug-in's own bytes inside its own XML; put other bytes in their place.
void loadComponentState (juce::AudioPluginInstance& p, const char* pluginXml)
{
    juce::MemoryBlock hostState;
    p.getStateInformation (hostState);
    // The host's state is XML packed in binary; the IComponent child's text holds the plug-in's
    // own bytes in base64.
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    ASSERT_NE (xml, nullptr);
    auto* component = xml->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);

    juce::MemoryBlock own;
    // parseXML's result is dereferenced, so pluginXml must be well-formed.
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (pluginXml), own);
    // The old text is removed first, so only the new base64 remains.
    component->deleteAllTextElements();
    component->addTextElement (own.toBase64Encoding());
    juce::MemoryBlock forged;
    juce::AudioProcessor::copyXmlToBinary (*xml, forged);
    p.setStateInformation (forged.getData(), (int) forged.getSize());
}

TEST (Host, StateOfAnotherProductIsIgnored)
{
    auto p = load();
    byName (*p, "Size")->setValueNotifyingHost (1.0f);
    const auto before = ownValues (*p);

    // The root tag differs here, so every value must stay as it was, with Size still at 1.0.
    loadComponentState (*p, R"(<OTHERSCOPE><PARAM id="size" value="0"/><PARAM id="power" value="0"/></OTHERSCOPE>)");
    EXPECT_EQ (ownValues (*p), before);

    // The same bytes under our own tag do arrive, so the line above tested the product check.
    loadComponentState (*p, R"(<MARVISTREL><PARAM id="size" value="0"/><PARAM id="power" value="0"/></MARVISTREL>)");
    EXPECT_EQ (byName (*p, "Size")->getValue(), 0.0f);
    EXPECT_EQ (byName (*p, "Power")->getValue(), 0.0f);
}

// With no zoom stored, the editor starts at 0.9 of its 760 x 680 panel, lowered step by step
// until it fits the primary display's user area (95 % of its width, its height less 80).
juce::Point<int> expectedStartingSize()
{
    double zoom = 0.9;
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        const auto area = display->userBounds;
        for (double step : { 1.0, 0.9, 0.85, 0.75, 0.6 })
            if (! (760 * zoom <= 0.95 * area.getWidth() && 680 * zoom <= std::max (0.0f, area.getHeight() - 80.0f)))
                zoom = std::min (zoom, step);
    }
    // With no primary display the zoom stays 0.9, which gives 684 x 612.
    return { juce::roundToInt (760 * zoom), juce::roundToInt (680 * zoom) };
}

TEST (Host, EditorOpensAtItsStartingSizeAndClosesCleanly)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";

    auto p = load();
    // The second round opens a new editor on the same instance after the first has closed.
    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p->createEditorAndMakeActive());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        // Pending messages run for 300 ms so the editor's sizing has settled before it is
        // measured.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
        EXPECT_EQ (juce::Point<int> (editor->getWidth(), editor->getHeight()), expectedStartingSize()) << "round " << round;
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        // After the editor is destroyed and messages have run, the instance must report no active
        // editor.
        EXPECT_EQ (p->getActiveEditor(), nullptr);
    }
}
} // namespace
