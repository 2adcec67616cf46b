/*
 * Tests the editor wrapper that shows a fixed 760 x 680 panel at a zoom. It covers the opening
 * zoom, taken from the stored setting and the primary display's user area, along with the resize
 * limits and aspect ratio. It also covers how the panel is scaled and centred inside any size a
 * host gives, and when the zoom is written to the settings file. Tables check the pure
 * calculations, startingZoom and placeContent. The fixture points the settings store at a
 * temporary file, corner drags are simulated by feeding mouse events straight to the resizer, and
 * one test opens a real X window.
 */
#include "kit/FamilyFonts.h"
#include "kit/ScaledEditor.h"
#include "kit/SettingsStore.h"
#include "processor/MarvistrelProcessor.h"
#include "support/TestSupport.h"
#include "TemporarySettings.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using kelvo::ScaledEditor;

// The logical panel size that every zoom scales. The limits follow from it: 0.6 gives 456 x 408
// and 1.6 gives 1216 x 1088.
constexpr int panelWidth = 760;
constexpr int panelHeight = 680;

//==============================================================================
struct FitCase
{
    // Label shown by SCOPED_TRACE when a case fails.
    const char* what;
    // Zoom as read from the settings, before clamping; it may be NaN, infinite or out of range.
    double stored;
    // The primary display's user area, or nullopt when no display is primary.
    std::optional<juce::Rectangle<float>> userArea;
    double zoom;
    int width, height;
};

juce::Rectangle<float> area (float w, float h) { return { w, h }; }

TEST (ScaledEditorFit, StartingZoomForStoredZoomAndPrimaryDisplay)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<double>::infinity();
    // The cases bear out this rule: the zoom is clamped to 0.6..1.6, and it fits when the panel's
    // width is at most 95 % of the area's width and its height at most the area's height less 80.
    // On 1366 x 728, the clamped 1.5 needs 1020 of 648 px and 1.0 needs 680, but 0.9 needs 612 and
    // fits. A zoom above 1.0 that does not fit drops to 1.0, not to a value in between. With no
    // area only clamping applies, and NaN, zero and minus infinity end at 0.6.
    const FitCase cases[] = {
        { "fresh settings, 1920 x 1040", 0.9, area (1920, 1040), 0.9, 684, 612 },
        { "fresh settings, 1280 x 680: 0.9 needs 612 of 600 px", 0.9, area (1280, 680), 0.85, 646, 578 },
        { "stored 1.5 on 1366 x 728 falls through 1.0 to 0.9", 1.5, area (1366, 728), 0.9, 684, 612 },
        { "stored 2.0 on a large display is clamped", 2.0, area (3840, 2160), 1.6, 1216, 1088 },
        { "a stored zoom that fits is used unchanged", 0.7, area (1920, 1040), 0.7, 532, 476 },
        { "between steps and fitting: kept", 0.95, area (1366, 728), 0.95, 722, 646 },
        { "exactly 95 % wide and 80 px short: fits", 1.2, area (800, 760), 1.0, 760, 680 },
        { "one pixel less height: the next step", 1.0, area (800, 759), 0.9, 684, 612 },
        { "nothing fits: 0.6 anyway", 0.9, area (400, 300), 0.6, 456, 408 },
        { "user area lower than 80 px", 0.9, area (1920, 60), 0.6, 456, 408 },
        { "stored text that is not a number (0.0) is clamped", 0.0, area (1920, 1040), 0.6, 456, 408 },
        { "stored below the range is clamped up", 0.5, area (1920, 1040), 0.6, 456, 408 },
        { "no primary display: no fitting", 1.5, std::nullopt, 1.5, 1140, 1020 },
        { "no primary display, stored 2.0: clamped only", 2.0, std::nullopt, 1.6, 1216, 1088 },
        { "not a number: the smallest zoom", nan, area (1920, 1040), 0.6, 456, 408 },
        { "not a number, no primary display", nan, std::nullopt, 0.6, 456, 408 },
        { "infinite: fitted like any large zoom", inf, area (1920, 1040), 1.0, 760, 680 },
        { "infinite, no primary display", inf, std::nullopt, 1.6, 1216, 1088 },
        { "minus infinity", -inf, area (1920, 1040), 0.6, 456, 408 },
        { "huge", 1.0e300, std::nullopt, 1.6, 1216, 1088 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto zoom = ScaledEditor::startingZoom (c.stored, panelWidth, panelHeight, c.userArea);
        EXPECT_DOUBLE_EQ (zoom, c.zoom);
        // The expected pixel size is the panel size times the zoom, rounded: 760 * 0.85 = 646 and
        // 680 * 0.85 = 578.
        EXPECT_EQ (juce::roundToInt (panelWidth * zoom), c.width);
        EXPECT_EQ (juce::roundToInt (panelHeight * zoom), c.height);
    }
}

//==============================================================================
/** A stand-in panel: a frame, a grid every 40 logical pixels and a caption, so a picture of
    the editor shows at a glance whether the whole panel is scaled uniformly. */
class Panel : public juce::Component
{
public:
    // The logical size stays 760 x 680 at every zoom; the editor scales the panel with a
    // transform, so its bounds never change.
    Panel() { setSize (panelWidth, panelHeight); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff2b2520));
        g.setColour (juce::Colour (0xff5a4a3a));
        for (int x = 0; x <= panelWidth; x += 40)
            g.drawVerticalLine (x, 0.0f, (float) panelHeight);
        for (int y = 0; y <= panelHeight; y += 40)
            g.drawHorizontalLine (y, 0.0f, (float) panelWidth);
        g.setColour (juce::Colour (0xffe0c080));
        // A 6-px frame in a colour that the snapshot test reads back to locate the panel's edges.
        g.drawRect (getLocalBounds(), 6);
        g.setFont (kelvo::family::displayFont (40.0f));
        g.drawText ("760 x 680", getLocalBounds(), juce::Justification::centred);
    }
};

/** A fresh settings file in a temporary folder, a processor and a panel for each test. */
class ScaledEditorTest : public ::testing::Test
{
protected:
    std::unique_ptr<ScaledEditor> makeEditor()
    {
        // Each editor gets the fixture's processor and panel. The name is the key under which the
        // zoom is stored, which appears as zoom.Marvistrel in the file.
        return std::make_unique<ScaledEditor> (processor, panel, "Marvistrel");
    }

    juce::String storedText() const
    {
        // Empty when no file exists; callers check existence separately to tell "nothing written"
        // apart.
        return settingsFile.existsAsFile() ? settingsFile.loadFileAsString() : juce::String();
    }

    // Null when the desktop has no primary display, which startingZoom treats as "no fitting".
    static std::optional<juce::Rectangle<float>> realUserArea()
    {
        if (const auto* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            return primary->userBounds;
        return std::nullopt;
    }

    // The size the editor should open at on this machine, from the same calculation with the real
    // display, so the tests do not depend on which screen they run on.
    static juce::Rectangle<int> expectedOpeningSize (double stored)
    {
        const auto zoom = ScaledEditor::startingZoom (stored, panelWidth, panelHeight, realUserArea());
        return { juce::roundToInt (panelWidth * zoom), juce::roundToInt (panelHeight * zoom) };
    }

    void expectPanelScaledBy (double scale) { expectPanelPlaced (scale, 0, 0); }

    // The panel's bounds never change; scaling and centring live in its transform alone. The
    // diagonal entries equal the zoom, there is no shear, and the translation is the origin.
    void expectPanelPlaced (double scale, int x, int y)
    {
        EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, panelWidth, panelHeight));
        const auto t = panel.getTransform();
        EXPECT_FLOAT_EQ (t.mat00, (float) scale);
        EXPECT_FLOAT_EQ (t.mat11, (float) scale);
        EXPECT_FLOAT_EQ (t.mat01, 0.0f);
        EXPECT_FLOAT_EQ (t.mat10, 0.0f);
        EXPECT_FLOAT_EQ (t.mat02, (float) x);
        EXPECT_FLOAT_EQ (t.mat12, (float) y);
    }

    // Declaration order matters. The temporary file exists before the store override points the
    // settings at it, and both exist before the processor, so nothing reads the user's real
    // settings. Destruction runs in reverse, so the override ends before the file goes.
    TemporarySettings temporary;
    const juce::File& settingsFile = temporary.file;
    kelvo::settings::ScopedFileOverride store { settingsFile };
    MarvistrelProcessor processor;
    Panel panel;
};

TEST_F (ScaledEditorTest, ResizeLimitsKeepTheAspectRatio)
{
    const auto editor = makeEditor();
    const auto* c = editor->getConstrainer();
    ASSERT_NE (c, nullptr);
    // The limits are 0.6 and 1.6 times 760 x 680.
    EXPECT_DOUBLE_EQ (c->getFixedAspectRatio(), 760.0 / 680.0);
    EXPECT_EQ (c->getMinimumWidth(), 456);
    EXPECT_EQ (c->getMinimumHeight(), 408);
    EXPECT_EQ (c->getMaximumWidth(), 1216);
    EXPECT_EQ (c->getMaximumHeight(), 1088);
    EXPECT_TRUE (editor->isResizable());
    // The resizer must be JUCE's corner type so that dragCorner below can drive it with mouse
    // events.
    EXPECT_NE (dynamic_cast<const juce::ResizableCornerComponent*> (&editor->cornerResizer()), nullptr);
    EXPECT_TRUE (editor->cornerResizer().isVisible());
}

TEST_F (ScaledEditorTest, OpensFittedWithoutStoringTheFittedSize)
{
    const auto editor = makeEditor();

    // The editor opens at the default zoom, fitted to this display. The fitted size must not be
    // written, so the file must not exist whenever a display was found.
    EXPECT_EQ (editor->getLocalBounds(), expectedOpeningSize (ScaledEditor::defaultZoom));
    expectPanelScaledBy ((double) editor->getWidth() / panelWidth);
    if (realUserArea())
        EXPECT_FALSE (settingsFile.exists()) << storedText();
}

namespace
{
/** The desktop's display list with no display marked main, for as long as it lives. */
struct NoPrimaryDisplay
{
    // The desktop's list is const; the const_cast lets each display be marked non-main so that
    // getPrimaryDisplay returns null.
    NoPrimaryDisplay()
    {
        for (auto& d : displays.displays)
            d.isMain = false;
    }
    ~NoPrimaryDisplay() { displays.displays = saved; }

    juce::Displays& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    // Declared after displays, so it is copied from the list before the constructor clears isMain;
    // the destructor puts that copy back.
    const juce::Array<juce::Displays::Display> saved = displays.displays;
};
} // namespace

TEST_F (ScaledEditorTest, WithoutAPrimaryDisplayItOpensUnfittedAndStoresTheClampedZoom)
{
    struct Case { double stored; int width; double storedAfter; };
    // A stored value of -1.0 means nothing is written first, so the default 0.9 applies: 760 * 0.9
    // = 684. A stored 2.0 clamps to 1.6, which is 1216 wide, and the clamped value replaces the
    // stored one.
    for (const auto c : { Case { -1.0, 684, 0.9 }, Case { 1.5, 1140, 1.5 }, Case { 2.0, 1216, 1.6 } })
    {
        // Each case starts from an empty settings file.
        settingsFile.deleteFile();
        if (c.stored > 0.0)
            kelvo::settings::setZoom ("Marvistrel", c.stored);

        NoPrimaryDisplay noPrimary;
        ASSERT_EQ (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);
        const auto editor = makeEditor();

        EXPECT_EQ (editor->getWidth(), c.width) << c.stored;
        expectPanelScaledBy (c.width / (double) panelWidth);
        EXPECT_DOUBLE_EQ (kelvo::settings::getZoom ("Marvistrel", -1.0), c.storedAfter) << c.stored;
        EXPECT_TRUE (settingsFile.existsAsFile()) << c.stored;
    }
}

TEST_F (ScaledEditorTest, AStoredZoomOpensAsStoredAndStaysUntouched)
{
    kelvo::settings::setZoom ("Marvistrel", 0.7);
    // Compared as raw text, so even a rewrite of the same value would show.
    const auto before = storedText();

    const auto editor = makeEditor();

    EXPECT_EQ (editor->getLocalBounds(), expectedOpeningSize (0.7));
    EXPECT_EQ (storedText(), before);
}

TEST_F (ScaledEditorTest, LaterResizesStoreTheRoundedZoom)
{
    const auto editor = makeEditor();

    // 700 / 760 = 0.921..., which is stored rounded to two places as 0.92; the file text shows the
    // key-and-value form.
    editor->setSize (700, 626);
    expectPanelScaledBy (700.0 / 760.0);
    EXPECT_EQ (kelvo::settings::getZoom ("Marvistrel", -1.0), 0.92);
    ASSERT_TRUE (settingsFile.existsAsFile());
    EXPECT_TRUE (storedText().contains ("name=\"zoom.Marvistrel\" val=\"0.92\"")) << storedText();

    // Another width that rounds to the same zoom writes nothing.
    ASSERT_TRUE (settingsFile.deleteFile());
    // 701 / 760 = 0.922... also rounds to 0.92, so no file may be created after the delete above.
    editor->setSize (701, 627);
    expectPanelScaledBy (701.0 / 760.0);
    EXPECT_FALSE (settingsFile.exists());

    editor->setSize (760, 680);
    EXPECT_EQ (kelvo::settings::getZoom ("Marvistrel", -1.0), 1.0);
    EXPECT_TRUE (settingsFile.existsAsFile());
}

/** Drags the editor's corner by the given distance, as the user's mouse does: pressed, moved,
    released. */
void dragCorner (ScaledEditor& editor, float dx, float dy)
{
    auto& corner = const_cast<juce::Component&> (editor.cornerResizer());
    // The press point lies inside the 18 x 18 corner. Every event carries it as the mouse-down
    // position, so the drag distance is measured from it.
    const juce::Point<float> down { 9.0f, 9.0f };
    auto event = [&] (juce::Point<float> at, bool dragged)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &corner, &corner, now, down, now, 1, dragged);
    };
    // Down, drag and up go straight to the resizer, bypassing any window or peer, so this works
    // without a display.
    corner.mouseDown (event (down, false));
    corner.mouseDrag (event (down + juce::Point<float> { dx, dy }, true));
    corner.mouseUp (event (down + juce::Point<float> { dx, dy }, true));
}

TEST_F (ScaledEditorTest, CornerDragIsClampedAndStored)
{
    const auto editor = makeEditor();

    // A 2000 px drag asks far past the maximum, and the constrainer stops at 1216 x 1088 (zoom
    // 1.6). The same happens at the minimum going the other way.
    dragCorner (*editor, 2000.0f, 2000.0f);
    EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (1216, 1088));
    EXPECT_EQ (kelvo::settings::getZoom ("Marvistrel", -1.0), 1.6);

    dragCorner (*editor, -2000.0f, -2000.0f);
    EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (456, 408));
    EXPECT_EQ (kelvo::settings::getZoom ("Marvistrel", -1.0), 0.6);
}

TEST_F (ScaledEditorTest, CornerDragFromASizeOffTheRatioComesBackToIt)
{
    const auto editor = makeEditor();
    // 1100 x 866 is off the ratio, yet setBoundsConstrained accepts it as it would a host's size.
    editor->setBoundsConstrained ({ 0, 0, 1100, 866 });

    dragCorner (*editor, -10.0f, -6.0f);

    // The height decides (the corner moved less than the ratio asks), and the editor stays put.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 961, 860));
    // A height of 860 gives 860 / 680 = 1.2647, and 760 times that is 961.2, so the width is 961
    // and the stored zoom 1.26.
    expectPanelPlaced (961.0 / 760.0, 0, 0);
    EXPECT_EQ (kelvo::settings::getZoom ("Marvistrel", -1.0), 1.26);
    // The corner resizer is 18 px square and follows the bottom-right corner of the new size.
    EXPECT_EQ (editor->cornerResizer().getBounds(), juce::Rectangle<int> (961 - 18, 860 - 18, 18, 18));
}

TEST_F (ScaledEditorTest, ASizeTheHostAnswersADragWithIsTakenAsGiven)
{
    // JUCE's plug-in client asks the host for the size the corner moved the editor to, and a
    // host may answer at once, from inside that move, with a size of its own (onSize, which the
    // client passes on with setBoundsConstrained). A parent that does so stands in for both.
    struct AnsweringHost : juce::Component
    {
        void childBoundsChanged (juce::Component* child) override
        {
            // The guard stops the answer's own setBoundsConstrained, which moves the child again,
            // from re-entering this handler.
            if (answering || child == nullptr)
                return;
            const juce::ScopedValueSetter inAnswer (answering, true);
            auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (child);
            editor->setBoundsConstrained (answer (child->getBounds()));
        }
        std::function<juce::Rectangle<int> (juce::Rectangle<int>)> answer;
        bool answering = false;
    };

    struct Case { const char* what; float dx, dy; std::function<juce::Rectangle<int> (juce::Rectangle<int>)> answer; juce::Rectangle<int> ends; };
    // The host may answer off the ratio or beyond the limits. The request 834 x 746 trimmed to
    // multiples of 8 gives 832 x 744, and the clamped 1216 x 1088 plus 300 in width gives 1516 x
    // 1088; both stay as the host set them.
    const Case cases[] = {
        { "down to multiples of 8, off the ratio", 150.0f, 120.0f,
          [] (juce::Rectangle<int> r) { return r.withSize (r.getWidth() / 8 * 8, r.getHeight() / 8 * 8); }, { 0, 0, 832, 744 } },
        { "wider than asked, beyond the limits", 700.0f, 600.0f,
          [] (juce::Rectangle<int> r) { return r.withWidth (r.getWidth() + 300); }, { 0, 0, 1516, 1088 } },
        { "the request itself: on the ratio, the height decides", 150.0f, 120.0f, [] (juce::Rectangle<int> r) { return r; }, { 0, 0, 834, 746 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        kelvo::settings::setZoom ("Marvistrel", 0.9);
        AnsweringHost host;
        host.setSize (2000, 2000);
        const auto editor = makeEditor();
        // From a stored 0.9 the editor opens at 684 x 612 on any display; each drag adds to this
        // base.
        ASSERT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (684, 612));
        host.addAndMakeVisible (*editor);
        host.answer = c.answer;

        dragCorner (*editor, c.dx, c.dy);

        EXPECT_EQ (editor->getBounds(), c.ends);
        const auto placed = ScaledEditor::placeContent (c.ends.getWidth(), c.ends.getHeight(), panelWidth, panelHeight);
        // The panel's placement and the stored zoom follow the final size, not the request. For
        // 1516 x 1088 the zoom is 1.6, centred at x = (1516 - 1216) / 2 = 150.
        expectPanelPlaced (placed.zoom, placed.origin.x, placed.origin.y);
        EXPECT_EQ (kelvo::settings::getZoom ("Marvistrel", -1.0), juce::roundToInt (placed.zoom * 100.0) / 100.0);
        EXPECT_EQ (editor->cornerResizer().getBounds(), c.ends.withTrimmedLeft (c.ends.getWidth() - 18).withTrimmedTop (c.ends.getHeight() - 18));
        host.removeChildComponent (editor.get());
    }
}

//==============================================================================
struct PlaceCase
{
    const char* what;
    int width, height;
    double zoom;
    int x, y;
};

TEST (ScaledEditorPlacement, LargestZoomThatFitsCentred)
{
    // The zoom is the smaller of width / 760 and height / 680, held to 0.6..1.6, and the panel is
    // centred in the spare room, never at a negative origin. For 1100 x 866, 866 / 680 = 1.27
    // beats 1100 / 760 = 1.45, so the panel is 968 wide and x = (1100 - 968) / 2 = 66. For 400 x
    // 300 the 0.6 panel overflows both ways and sits at 0, 0.
    const PlaceCase cases[] = {
        { "opening size", 684, 612, 0.9, 0, 0 },
        { "on the ratio, height rounded down", 700, 626, 700.0 / 760, 0, 0 },
        { "on the ratio, height rounded up", 701, 627, 701.0 / 760, 0, 0 },
        { "a pixel wider than the ratio: the height decides", 701, 626, 626.0 / 680, 0, 0 },
        { "wider: bands left and right", 1100, 866, 866.0 / 680, 66, 0 },
        { "taller: bands above and below", 684, 866, 0.9, 0, 127 },
        { "taller at 1.2", 912, 966, 1.2, 0, 75 },
        { "wider and taller, the width decides", 1033, 966, 1033.0 / 760, 0, 21 },
        { "far wider", 1300, 866, 866.0 / 680, 166, 0 },
        { "the largest size", 1216, 1088, 1.6, 0, 0 },
        { "beyond the largest size: 1.6, centred", 1400, 1200, 1.6, 92, 56 },
        { "the smallest size", 456, 408, 0.6, 0, 0 },
        { "below the smallest: 0.6 at the corner, cut right and bottom", 400, 300, 0.6, 0, 0 },
        { "narrower than the smallest: centred in height only", 300, 600, 0.6, 0, 96 },
        { "lower than the smallest: centred in width only", 900, 200, 0.6, 222, 0 },
        { "nothing at all", 0, 0, 0.6, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto p = ScaledEditor::placeContent (c.width, c.height, panelWidth, panelHeight);
        EXPECT_DOUBLE_EQ (p.zoom, c.zoom);
        EXPECT_EQ (p.origin, juce::Point<int> (c.x, c.y));
    }
}

TEST_F (ScaledEditorTest, HostSizesInAnyOrderShowTheWholePanel)
{
    // stored is the zoom rounded to hundredths, as the settings keep it.
    struct Case { int width, height; double zoom; int x, y; double stored; };
    // The sizes a user gave Ardour's window (which hands each to the view without asking first),
    // then wider, taller, beyond and below the limits, each time back on the ratio.
    const Case cases[] = {
        { 1100, 866, 866.0 / 680, 66, 0, 1.27 },
        { 684, 866, 0.9, 0, 127, 0.9 },
        { 684, 612, 0.9, 0, 0, 0.9 },
        { 760, 680, 1.0, 0, 0, 1.0 },
        { 912, 816, 1.2, 0, 0, 1.2 },
        { 1033, 816, 1.2, 60, 0, 1.2 },
        { 1033, 966, 1033.0 / 760, 0, 21, 1.36 },
        { 912, 966, 1.2, 0, 75, 1.2 },
        { 912, 816, 1.2, 0, 0, 1.2 },
        { 1300, 866, 866.0 / 680, 166, 0, 1.27 },
        { 1400, 1200, 1.6, 92, 56, 1.6 },
        { 400, 300, 0.6, 0, 0, 0.6 },
        { 300, 600, 0.6, 0, 96, 0.6 },
        { 684, 612, 0.9, 0, 0, 0.9 },
    };

    // One editor goes through every size, so each case also checks that earlier sizes leave
    // nothing behind.
    const auto editor = makeEditor();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.width) + " x " + std::to_string (c.height));
        // What JUCE's VST3 client does with the host's onSize.
        editor->setBoundsConstrained ({ 0, 0, c.width, c.height });

        // Bounds are taken as given, even off the ratio or outside the limits; only the panel's
        // transform adapts. For 1033 x 816, 1033 / 760 = 1.36 against 816 / 680 = 1.2, so the zoom
        // is 1.2, the panel is 912 wide and x = (1033 - 912) / 2 = 60.
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height));
        expectPanelPlaced (c.zoom, c.x, c.y);
        EXPECT_EQ (kelvo::settings::getZoom ("Marvistrel", -1.0), c.stored);
        // The corner resizer stays at the view's corner, where the user can reach it.
        EXPECT_EQ (editor->cornerResizer().getBounds(), juce::Rectangle<int> (c.width - 18, c.height - 18, 18, 18));
    }
}

TEST_F (ScaledEditorTest, BandsAroundThePanelAreBlack)
{
    const auto editor = makeEditor();
    editor->setBoundsConstrained ({ 0, 0, 1100, 866 });
    const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
    testsupport::writePng (picture, "scaled-editor-1100x866.png");

    // At 1100 x 866 the panel spans x 66 to 1034, so x 20 and x 1080 lie in the side bands.
    EXPECT_EQ (picture.getPixelAt (20, 400), juce::Colours::black);
    EXPECT_EQ (picture.getPixelAt (1080, 400), juce::Colours::black);
    // The stand-in panel's frame, where the centred panel lies.
    EXPECT_EQ (picture.getPixelAt (66 + 2, 400).getARGB(), 0xffe0c080u);
    // 66 + 968 - 3 is 3 px inside the right edge, well within the 6 px frame, which is scaled by
    // 1.27 to about 7.6 px.
    EXPECT_EQ (picture.getPixelAt (66 + 968 - 3, 400).getARGB(), 0xffe0c080u);
    // 866 - 3 lies just above the bottom edge, inside the bottom frame line.
    EXPECT_EQ (picture.getPixelAt (550, 866 - 3).getARGB(), 0xffe0c080u);
}

TEST_F (ScaledEditorTest, RealWindowUnderX)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";

    // With a display present a primary must exist, since the opening size expected below is fitted
    // to it.
    ASSERT_TRUE (realUserArea().has_value());
    auto editor = makeEditor();
    EXPECT_EQ (editor->getLocalBounds(), expectedOpeningSize (ScaledEditor::defaultZoom));

    editor->addToDesktop (juce::ComponentPeer::windowIsResizable);
    editor->setVisible (true);
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return editor->isShowing(); }));
    // Showing the window must not store the fitted zoom either.
    EXPECT_FALSE (settingsFile.exists());

    // The window system resizes the window, as a host does.
    peer->setBounds ({ 20, 20, 836, 748 }, false);
    // A resize through the peer arrives asynchronously, so the message loop is pumped until the
    // new width reaches the editor; 836 / 760 = 1.1.
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return editor->getWidth() == 836; }));
    expectPanelScaledBy (1.1);
    EXPECT_EQ (kelvo::settings::getZoom ("Marvistrel", -1.0), 1.1);
    EXPECT_TRUE (storedText().contains ("val=\"1.1\"")) << storedText();

    testsupport::writePng (editor->createComponentSnapshot (editor->getLocalBounds()), "scaled-editor-1.1.png");

    editor->removeFromDesktop();
    editor.reset();
    // The condition never holds, so pumpUntil runs to the limit it is given, which lets the
    // window's teardown events be handled before the next test.
    testsupport::pumpUntil ([] { return false; }, 50);
}
} // namespace
