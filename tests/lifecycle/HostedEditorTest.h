#pragma once

// First: the Xlib headers below define None and Bool, which gtest uses as names.
#include <gtest/gtest.h>

#include "HostContext.h"
#include "HostDisplay.h"
#include "HostedInstance.h"
#include "PanelOnScreen.h"
#include "ViewPicture.h"

#include <memory>
#include <optional>
#include <string>

/** One instance of the built bundle with audio running and a host window for its editor, in a
    host without JUCE, with fresh settings: what the tests of the editor in its host window start
    from. Fails the test on an X error raised into the host or a run-loop registration changed
    while the host was dispatching. */
class HostedEditorTest : public ::testing::Test
{
public:
    /** The main of a program of these tests: runs them on the bundle named by
        --bundle=<path to MARVISTREL.vst3>, with the host's X error handler installed. */
    static int runAll (int argc, char** argv);

protected:
    /** `picturePrefix` starts the names of the pictures `keep` writes. */
    explicit HostedEditorTest (std::string picturePrefix);

    void SetUp() override;
    void TearDown() override;

    /** Opens a fresh editor, its frame answering as told; its size comes from the zoom in the
        settings file. */
    Steinberg::ViewRect openEditor (HostFrame::Answer answer = HostFrame::Answer::onSizeWithTheRequest);

    /** The view of the given size once it shows the panel where `expected` says, or as it is
        after 5 s: the plug-in repaints on its own time after a resize, later on a busy machine. */
    ViewPicture look (int width, int height, panelonscreen::Box expected);

    /** Writes the picture for people to look at. */
    void keep (const ViewPicture& p, const std::string& name);

    HostDisplay display;
    Steinberg::IPtr<HostRunLoop> runLoop;
    std::optional<HostContext> context;
    VST3::Hosting::Module::Ptr module;
    VST3::Hosting::ClassInfo effect;
    std::unique_ptr<HostedInstance> instance;
    std::unique_ptr<HostWindow> window;

private:
    static inline std::string bundle;
    std::string prefix;
};
