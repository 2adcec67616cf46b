#pragma once

#include "HostFrame.h"

#include "public.sdk/source/vst/hosting/module.h"
#include "public.sdk/source/vst/hosting/plugprovider.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <atomic>
#include <thread>

/** One instance of the plug-in as the host holds it: component and controller connected, audio
    processed on a thread of its own (a sine, in blocks of 512 at 48 kHz, paced like a sound
    card), and at most one editor view attached to a host window. */
class HostedInstance
{
public:
    HostedInstance (const VST3::Hosting::PluginFactory& factory, const VST3::Hosting::ClassInfo& info);
    ~HostedInstance();

    HostedInstance (const HostedInstance&) = delete;
    HostedInstance& operator= (const HostedInstance&) = delete;

    void startAudio();
    void stopAudio();
    int blocksProcessed() const { return blocks.load(); }

    /** Creates the editor view and attaches it to the window's child, in a frame that answers
        the view's resize requests as told; false when it cannot. */
    bool openEditor (HostWindow& window, HostRunLoop& runLoop,
                     HostFrame::Answer answer = HostFrame::Answer::onSizeWithTheRequest);
    void closeEditor();
    bool editorOpen() const { return view != nullptr; }

    /** Gives the view a size as a host does that follows its window's frame: `onSize` straight
        away, without asking `checkSizeConstraint` first. The host window is resized to match. */
    bool imposeEditorSize (HostWindow& window, int width, int height);
    /** The size the view reports (`getSize`); 0 x 0 without a view. */
    Steinberg::ViewRect editorSize() const;
    /** The open editor's frame; null without a view. */
    HostFrame* editorFrame() const { return frame.get(); }

private:
    void runAudio();

    Steinberg::IPtr<Steinberg::Vst::PlugProvider> provider;
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;
    Steinberg::IPtr<Steinberg::IPlugView> view;
    Steinberg::IPtr<HostFrame> frame;

    std::thread audio;
    std::atomic<bool> audioRunning { false };
    std::atomic<int> blocks { 0 };
};
