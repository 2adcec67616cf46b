#include "PanelFixture.h"

#include "kit/SettingsStore.h"
#include "panel/MarvistrelEditor.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
struct Editor : ::testing::Test
{
    // Goes after the store, which may still save as it goes.
    testsupport::TemporaryFolder folder { "marvistrel-editor-test" };
    std::unique_ptr<kelvo::settings::ScopedFileOverride> settings =
        std::make_unique<kelvo::settings::ScopedFileOverride> (folder.getFolder().getChildFile ("Window.settings"));
    MarvistrelProcessor processor;

    MarvistrelContent& panelOf (juce::AudioProcessorEditor& editor)
    {
        auto* panel = dynamic_cast<MarvistrelContent*> (editor.getChildComponent (0));
        EXPECT_NE (panel, nullptr);
        return *panel;
    }
};
} // namespace

TEST_F (Editor, TheFactoryMakesTheFrontPanelEditor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorAndMakeActive());
    ASSERT_NE (dynamic_cast<MarvistrelEditor*> (editor.get()), nullptr);
    auto& panel = panelOf (*editor);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 760, 680));
}

TEST_F (Editor, ItOpensAtTheStoredZoomAndEachOpeningBuildsAFreshPanel)
{
    settings->store().setValue ("zoom.Marvistrel", 0.75);

    auto first = std::make_unique<MarvistrelEditor> (processor);
    EXPECT_EQ (first->getWidth(), 570);
    EXPECT_EQ (first->getHeight(), 510);
    // The panel keeps its logical size and is drawn scaled.
    auto& panel = panelOf (*first);
    EXPECT_EQ (panel.getWidth(), 760);
    EXPECT_FLOAT_EQ (panel.getTransform().getScaleFactor(), 0.75f);

    // A user resize is remembered for the next opening.
    first->setSize (684, 612);
    juce::Component::SafePointer<juce::Component> firstPanel (&panel);
    first.reset();
    EXPECT_EQ (firstPanel, nullptr);

    auto second = std::make_unique<MarvistrelEditor> (processor);
    EXPECT_EQ (second->getWidth(), 684);
    EXPECT_EQ (second->getHeight(), 612);
    EXPECT_NE (&panelOf (*second), nullptr);
}

TEST_F (Editor, WithNothingStoredItOpensAtPointNine)
{
    // The test display (Xvfb's 1280 x 1024) has room for 0.9. The size chosen to fit a display is
    // not stored; without any display nothing is fitted and the first size is stored as usual.
    const auto hasDisplay = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    auto editor = std::make_unique<MarvistrelEditor> (processor);
    EXPECT_EQ (editor->getWidth(), 684);
    EXPECT_EQ (editor->getHeight(), 612);
    EXPECT_EQ (settings->store().containsKey ("zoom.Marvistrel"), ! hasDisplay);
}

TEST_F (Editor, ClosingItDeletesTheAboutOverlayAndThePopOutWithThePanel)
{
    auto editor = std::make_unique<MarvistrelEditor> (processor);
    auto& panel = panelOf (*editor);
    panel.showAbout();
    juce::Component::SafePointer<juce::Component> overlay (panel.aboutPanel.get());
    panel.popOut = std::make_unique<MarviWindow> (processor, panel);
    juce::Component::SafePointer<juce::Component> window (panel.popOut.get());

    editor.reset();
    EXPECT_EQ (overlay, nullptr);
    EXPECT_EQ (window, nullptr);
}
