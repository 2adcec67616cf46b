// Hosts the built MARVISTREL.vst3 as a render machine, a container or a host's plug-in scanner
// does where no X library is installed: the VST3 SDK's hosting classes alone, no window, no X
// library linked on the host side. Run with --x-hidden inside a mount namespace in which every X
// library file is replaced by an empty one (see run_hidden.sh): a module that needs one at load
// time fails to load there, as it would on such a machine.

// First: gtest's names before anything else's macros.
#include <gtest/gtest.h>

#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "public.sdk/source/vst/hosting/module.h"
#include "public.sdk/source/vst/hosting/parameterchanges.h"
#include "public.sdk/source/vst/hosting/plugprovider.h"
#include "public.sdk/source/vst/hosting/processdata.h"
#include "public.sdk/source/vst/utility/memoryibstream.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "../support/HostProcess.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
std::string bundlePath;
bool xHidden = false;

constexpr int32 blockSize = 512;
constexpr double sampleRate = 48000.0;

using Bytes = std::vector<uint8>;

class Headless : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vst::PluginContextFactory::instance().setPluginContext (&context);
        std::string error;
        module = VST3::Hosting::Module::create (bundlePath, error);
        ASSERT_NE (module, nullptr) << "the module does not load: " << error;
        module->getFactory().setHostContext (&context);

        for (auto& info : module->getFactory().classInfos())
            if (info.category() == kVstAudioEffectClass)
                provider = owned (new Vst::PlugProvider (module->getFactory(), info, true));
        ASSERT_NE (provider, nullptr) << "no audio effect class";
        ASSERT_TRUE (provider->initialize());
        component = provider->getComponentPtr();
        controller = provider->getControllerPtr();
        processor = U::cast<Vst::IAudioProcessor> (component);
        ASSERT_TRUE (component != nullptr && controller != nullptr && processor != nullptr);
    }

    void TearDown() override
    {
        stop();
        processor = nullptr;
        controller = nullptr;
        component = nullptr;
        provider = nullptr;
        module = nullptr;
        Vst::PluginContextFactory::instance().setPluginContext (nullptr);
    }

    void start()
    {
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, sampleRate };
        ASSERT_EQ (processor->setupProcessing (setup), kResultOk);
        component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
        component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
        ASSERT_EQ (component->setActive (true), kResultOk);
        processor->setProcessing (true);
        ASSERT_TRUE (data.prepare (*component, blockSize, Vst::kSample32));
        data.numSamples = blockSize;
        running = true;
    }

    void stop()
    {
        if (! std::exchange (running, false))
            return;
        processor->setProcessing (false);
        component->setActive (false);
    }

    Bytes state()
    {
        auto stream = owned (new ResizableMemoryIBStream());
        EXPECT_EQ (component->getState (stream), kResultOk);
        return stream->take();
    }

    void restore (const Bytes& bytes)
    {
        for (bool forComponent : { true, false })
        {
            auto stream = owned (new ResizableMemoryIBStream());
            int32 written = 0;
            stream->write (const_cast<uint8*> (bytes.data()), (int32) bytes.size(), &written);
            stream->rewind();
            // As a host does: the component first, then the controller with the same bytes.
            EXPECT_EQ (forComponent ? component->setState (stream) : controller->setComponentState (stream), kResultOk);
        }
    }

    Vst::ParamID parameterTitled (const std::u16string& title)
    {
        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info {};
            if (controller->getParameterInfo (i, info) == kResultOk && std::u16string (reinterpret_cast<const char16_t*> (info.title)) == title)
                return info.id;
        }
        ADD_FAILURE() << "no parameter of that title";
        return 0;
    }

    Vst::HostApplication context;
    VST3::Hosting::Module::Ptr module;
    IPtr<Vst::PlugProvider> provider;
    IPtr<Vst::IComponent> component;
    IPtr<Vst::IEditController> controller;
    IPtr<Vst::IAudioProcessor> processor;
    Vst::HostProcessData data;
    bool running = false;
};

TEST_F (Headless, PassesAudioThroughBitExactly)
{
    start();
    ASSERT_GT (data.numInputs, 0);
    ASSERT_GT (data.numOutputs, 0);
    ASSERT_EQ (data.inputs[0].numChannels, data.outputs[0].numChannels);

    // Ordinary samples, and the ones the capture cleans for itself (beyond the clamp, signed
    // zero, denormal, infinite, not a number): the audio must not see any of that.
    const float unusual[] = { 9.5f, -12.0f, -0.0f, 1.0e-40f, std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN() };
    std::mt19937 random (7);
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
    for (int block = 0; block < 16; ++block)
    {
        SCOPED_TRACE (block);
        for (int32 c = 0; c < data.inputs[0].numChannels; ++c)
        {
            auto* in = data.inputs[0].channelBuffers32[c];
            for (int32 i = 0; i < blockSize; ++i)
                in[i] = sample (random);
            if (block == 0)
                std::memcpy (in + 100 * c, unusual, sizeof (unusual));
            std::fill_n (data.outputs[0].channelBuffers32[c], blockSize, 0.25f);
        }
        ASSERT_EQ (processor->process (data), kResultOk);
        for (int32 c = 0; c < data.inputs[0].numChannels; ++c)
            EXPECT_EQ (std::memcmp (data.inputs[0].channelBuffers32[c], data.outputs[0].channelBuffers32[c],
                                    sizeof (float) * blockSize), 0)
                << "channel " << c << " is not its input, bit for bit";
    }
}

TEST_F (Headless, RestoresTheStateItSaved)
{
    const auto size = parameterTitled (u"Size");
    const auto original = controller->getParamNormalized (size);
    const auto saved = state();
    ASSERT_FALSE (saved.empty());

    // The host moves the parameter as it does during playback: through the audio processor.
    start();
    Vst::ParameterChanges changes;
    int32 index = 0;
    auto* queue = changes.addParameterData (size, index);
    ASSERT_NE (queue, nullptr);
    queue->addPoint (0, original < 0.5 ? 1.0 : 0.0, index);
    data.inputParameterChanges = &changes;
    ASSERT_EQ (processor->process (data), kResultOk);
    data.inputParameterChanges = nullptr;
    stop();
    ASSERT_NE (state(), saved) << "the moved parameter is not in the state";

    restore (saved);
    EXPECT_EQ (state(), saved);
    EXPECT_DOUBLE_EQ (controller->getParamNormalized (size), original);
}

/** Where the libraries are meant to be hidden, a test that found them would prove nothing. */
bool xLibrariesOutOfReach()
{
    for (const char* library : { "libX11.so.6", "libxcb.so.1", "libX11-xcb.so.1", "libXext.so.6" })
    {
        if (auto* handle = dlopen (library, RTLD_NOW | RTLD_LOCAL))
        {
            dlclose (handle);
            std::fprintf (stderr, "%s still loads: the X libraries are not hidden\n", library);
            return false;
        }
    }
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    bundlePath = testsupport::bundleArgument (argc, argv);
    for (int i = 1; i < argc; ++i)
        xHidden = xHidden || std::string (argv[i]) == "--x-hidden";
    if (bundlePath.empty())
    {
        std::fprintf (stderr, "usage: test_headless --bundle=<path to MARVISTREL.vst3> [--x-hidden]\n");
        return 2;
    }
    if (xHidden && ! xLibrariesOutOfReach())
        return 1;
    return RUN_ALL_TESTS();
}
