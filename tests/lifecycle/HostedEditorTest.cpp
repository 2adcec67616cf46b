/*
 * A gtest fixture for tests of an editor in a host window. `runAll` reads the bundle path and
 * installs the X error log before any test runs. `SetUp` builds a run loop that serves the host
 * display's descriptor, a host context, the loaded module and an instance with audio running, then
 * maps a host window. `TearDown` undoes this in reverse order and turns X errors and run-loop
 * registrations changed during dispatch into failures. `openEditor` and `look` give tests an
 * editor and pictures of it that wait for the plug-in's repaints.
 */
#include "HostedEditorTest.h"

#include "XErrorLog.h"
#include "../support/HostProcess.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

using namespace std::chrono_literals;
using namespace panelonscreen;

int HostedEditorTest::runAll (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    bundle = testsupport::bundleArgument (argc, argv);
    if (bundle.empty())
    {
        std::fprintf (stderr, "usage: %s --bundle=<path to MARVISTREL.vst3>\n", argv[0]);
        return 2;
    }

    testsupport::keepFontconfigLoaded();
    xerrors::install();
    return RUN_ALL_TESTS();
}

HostedEditorTest::HostedEditorTest (std::string picturePrefix) : prefix (std::move (picturePrefix)) {}

void HostedEditorTest::SetUp()
{
    // Removed so that no zoom stored by an earlier test carries over into this one.
    std::filesystem::remove (settingsFile());
    runLoop = Steinberg::owned (new HostRunLoop());
    // Pumping the run loop is what serves the host's X events, through this callback.
    runLoop->setHostFd (display.fd(), [this] { display.serve(); });
    context.emplace (*runLoop, false);
    Steinberg::Vst::PluginContextFactory::instance().setPluginContext (&*context);
    // Drains errors logged before this test, so that `TearDown` reports only this test's errors.
    xerrors::take();

    std::string error;
    module = VST3::Hosting::Module::create (bundle, error);
    ASSERT_NE (module, nullptr) << error;
    module->getFactory().setHostContext (&*context);
    // Keeps the last class in the audio-effect category; `effect` stays default-constructed if
    // there is none.
    for (auto& info : module->getFactory().classInfos())
        if (info.category() == kVstAudioEffectClass)
            effect = info;
    instance = std::make_unique<HostedInstance> (module->getFactory(), effect);
    instance->startAudio();

    window = std::make_unique<HostWindow> (display.get(), "MARVISTREL editor");
    display.add (*window);
    window->show();
    // If the window is not mapped within 10 s, this fails and ends `SetUp`.
    ASSERT_TRUE (runLoop->pumpUntil ([&] { return window->isMapped(); }, 10s)) << "the host window never mapped";
}

void HostedEditorTest::TearDown()
{
    // The editor is closed before its parent window is destroyed, and the instance is released
    // before the module whose code it runs.
    if (instance != nullptr)
        instance->closeEditor();
    if (window != nullptr)
    {
        window->destroy();
        display.remove (*window);
    }
    instance.reset();
    module.reset();
    // Lets late events and X errors arrive before they are collected below.
    runLoop->pump (200ms);
    for (const auto& e : xerrors::take())
        ADD_FAILURE() << "X error raised into the host: " << e.describe();
    // Sizes come in the host's own calls, but the repaints and frames that follow run in its
    // dispatch.
    for (const auto& change : runLoop->takeChangesDuringDispatch())
        ADD_FAILURE() << "the plug-in called " << change.call << " of the host's run loop";
    context.reset();
    runLoop = nullptr;
}

Steinberg::ViewRect HostedEditorTest::openEditor (HostFrame::Answer answer)
{
    EXPECT_TRUE (instance->openEditor (*window, *runLoop, answer));
    // Gives the view time to attach and settle before its size is read.
    runLoop->pump (300ms);
    return instance->editorSize();
}

ViewPicture HostedEditorTest::look (int width, int height, Box expected)
{
    auto picture = ViewPicture::of (display.get(), window->parent(), width, height);
    auto matches = [&]
    {
        const auto found = panelFound (picture);
        // Each edge may be off by 1 pixel: for an expected box of {0, 0, 684, 612}, a found x of
        // -1 to 1 still matches.
        return std::abs (found.x - expected.x) <= 1 && std::abs (found.y - expected.y) <= 1
               && std::abs (found.right() - expected.right()) <= 1 && std::abs (found.bottom() - expected.bottom()) <= 1;
    };
    const auto until = std::chrono::steady_clock::now() + 5s;
    // Pumps for 100 ms and takes a fresh picture each turn until the panel is found where expected
    // or 5 s have passed.
    do
    {
        runLoop->pump (100ms);
        picture = ViewPicture::of (display.get(), window->parent(), width, height);
    } while (! matches() && std::chrono::steady_clock::now() < until);
    // A last paint may still be on its way for the parts that did not move.
    runLoop->pump (200ms);
    // A fresh picture, taken after the last pump, so it may differ from the one that matched.
    return ViewPicture::of (display.get(), window->parent(), width, height);
}

void HostedEditorTest::keep (const ViewPicture& p, const std::string& name)
{
    // For example, a prefix of "imposed-size-" and a name of "1-1100x612" give
    // <outputFolder>/imposed-size-1-1100x612.png.
    const auto path = outputFolder() + "/" + prefix + name + ".png";
    EXPECT_TRUE (p.writePng (path)) << path;
}
