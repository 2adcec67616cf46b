/*
 * Holds one plug-in instance as a host does. The constructor initialises it through a PlugProvider
 * and throws unless the component, controller and audio processor are all present. `startAudio`
 * sets up processing, activates the first input and output audio buses and the component, then
 * starts a thread. That thread feeds a 440 Hz sine in blocks of 512 samples paced at real time and
 * counts the blocks. `stopAudio` ends the thread through the atomic flag. `openEditor` attaches an
 * editor view with its HostFrame to the window's child, and `closeEditor` takes it out again.
 */
#include "HostedInstance.h"

#include "public.sdk/source/vst/hosting/processdata.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

using namespace Steinberg;

namespace
{
// At 48 kHz one block of 512 samples lasts about 10.67 ms.
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;
} // namespace

HostedInstance::HostedInstance (const VST3::Hosting::PluginFactory& factory, const VST3::Hosting::ClassInfo& info)
    : provider (owned (new Vst::PlugProvider (factory, info, true)))
{
    // Throwing here means no object is left half built.
    if (! provider->initialize())
        throw std::runtime_error ("the plug-in did not initialise");
    component = provider->getComponentPtr();
    controller = provider->getControllerPtr();
    // Null when the component does not implement IAudioProcessor, which the check below rejects.
    processor = U::cast<Vst::IAudioProcessor> (component);
    if (component == nullptr || controller == nullptr || processor == nullptr)
        throw std::runtime_error ("no component, controller or audio processor");
}

HostedInstance::~HostedInstance()
{
    // The editor is closed and audio stopped before the interfaces are released, and the provider
    // is released last.
    closeEditor();
    stopAudio();
    processor = nullptr;
    controller = nullptr;
    component = nullptr;
    provider = nullptr;
}

void HostedInstance::startAudio()
{
    // Real-time processing of 32-bit samples, with blocks of at most 512 samples at 48 kHz.
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, sampleRate };
    if (processor->setupProcessing (setup) != kResultOk)
        throw std::runtime_error ("setupProcessing refused");
    // Only bus 0 of each direction is activated.
    component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
    component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
    component->setActive (true);
    // The flag is set before the thread starts, so `runAudio`'s loop does not end at once.
    audioRunning = true;
    audio = std::thread ([this] { runAudio(); });
}

void HostedInstance::stopAudio()
{
    // Not joinable when audio never started or was stopped already, so a second call returns at
    // once.
    if (! audio.joinable())
        return;
    audioRunning = false;
    // The thread is joined before deactivation, so no `process` call overlaps `setActive (false)`.
    audio.join();
    component->setActive (false);
}

void HostedInstance::runAudio()
{
    Vst::HostProcessData data;
    // If prepare fails, the thread ends without processing, and `blocks` stays 0.
    if (! data.prepare (*component, blockSize, Vst::kSample32))
        return;
    data.numSamples = blockSize;
    processor->setProcessing (true);

    double phase = 0.0;
    // 2π · 440 / 48000 ≈ 0.0576 radians per sample.
    const double step = 2.0 * std::numbers::pi * 440.0 / sampleRate;
    auto next = std::chrono::steady_clock::now();
    while (audioRunning)
    {
        for (int32 bus = 0; bus < data.numInputs; ++bus)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                // Amplitude 0.5, with the same sample written to every channel of the bus.
                const auto s = (float) (0.5 * std::sin (phase + step * i));
                for (int32 c = 0; c < data.inputs[bus].numChannels; ++c)
                    data.inputs[bus].channelBuffers32[c][i] = s;
            }
        }
        // The phase moves on by a whole block and wraps at 2π, so it stays small.
        phase = std::fmod (phase + step * blockSize, 2.0 * std::numbers::pi);
        processor->process (data);
        ++blocks;
        // 1e6 · 512 / 48000 = 10666.67, truncated to 10666 µs. Deadlines build up from the start
        // time, so time spent in `process` does not add to the period.
        next += std::chrono::microseconds ((long) (1.0e6 * blockSize / sampleRate));
        std::this_thread::sleep_until (next);
    }
    processor->setProcessing (false);
}

bool HostedInstance::openEditor (HostWindow& window, HostRunLoop& runLoop, HostFrame::Answer answer)
{
    view = owned (controller->createView (Vst::ViewType::kEditor));
    // The view is kept but reported as unusable unless it can embed in an X11 window.
    if (view == nullptr || view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
        return false;

    frame = owned (new HostFrame (window, runLoop, answer));
    // The frame is set before `attached`, so the view has somewhere to send resize requests from
    // the moment it is attached.
    view->setFrame (frame);
    ViewRect size;
    if (view->getSize (&size) == kResultTrue)
        frame->setInitialSize (size.getWidth(), size.getHeight());
    // The child window's id is passed as the pointer, as X11EmbedWindowID expects.
    return view->attached (reinterpret_cast<void*> (window.parent()), kPlatformTypeX11EmbedWindowID) == kResultTrue;
}

bool HostedInstance::imposeEditorSize (HostWindow& window, int width, int height)
{
    if (view == nullptr)
        return false;
    // The host window is resized first, then the view is told with `onSize`.
    window.resize (width, height);
    ViewRect size { 0, 0, width, height };
    return view->onSize (&size) == kResultTrue;
}

ViewRect HostedInstance::editorSize() const
{
    ViewRect size;
    if (view == nullptr || view->getSize (&size) != kResultTrue)
        return {};
    return size;
}

void HostedInstance::closeEditor()
{
    if (view == nullptr)
        return;
    // `removed` comes before the frame is cleared, and the view and frame are released after it.
    view->removed();
    view->setFrame (nullptr);
    view = nullptr;
    frame = nullptr;
}
