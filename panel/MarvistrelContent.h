#pragma once

#include "kit/AboutPanel.h"
#include "panel/ChannelDial.h"
#include "panel/Lever.h"
#include "panel/MarviWindow.h"
#include "panel/PanelControl.h"
#include "panel/PanelPictures.h"
#include "panel/Slide3.h"
#include "panel/StepKnob.h"
#include "tube/Tube.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

class MarvistrelProcessor;

/** The television set's front panel: a fixed 760 x 680 component that the editor frame scales as a
    whole. It holds the screen (a Tube in the cabinet's opening) and the eight controls bound to
    the processor's parameters, paints the cabinet (the background picture, or vectors when the
    picture is missing), hands the tube the cabinet painted under the screen as its backdrop, and
    owns the pop-out picture window and the about overlay.

    Message thread only. The processor must outlive the panel. */
class MarvistrelContent : public juce::Component
{
public:
    /** Builds the panel on the processor with the shared picture table. */
    explicit MarvistrelContent (MarvistrelProcessor& processor);
    /** Builds the panel with the given picture table (pictures of its own, or none at all). */
    MarvistrelContent (MarvistrelProcessor& processor, const PanelPictures& pictures);
    ~MarvistrelContent() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Layout, in panel units.
    static inline const juce::Rectangle<int> screenBounds { 58, 50, 644, 483 };
    static inline const juce::Rectangle<int> cabinetBounds { 32, 24, 696, 562 };
    static inline const juce::Rectangle<int> controlStripBounds { 32, 598, 696, 70 };

    /** Where the controls sit when there is no background picture to take their places from,
        entry i for the control of PanelControl::Id i. */
    static std::array<juce::Rectangle<int>, PanelControl::count> fallbackControlBounds();

    /** The member that is the control of an entry of `panelControls`, as a component and as a
        picture-strip control. */
    struct Control
    {
        juce::Component& component;
        controls::Pictured& pictured;
    };
    Control control (PanelControl::Id id);

    /** True over the wordmark badge or the product title, the two places that open the about
        overlay. */
    static bool isOverAboutHotZone (juce::Point<float> position);

    /** Builds and shows the about overlay over the whole panel. */
    void showAbout();

    // The cabinet drawn with vectors (used when the background picture is missing, and by the
    // artwork generator as the layout it dresses up).
    static void drawCabinet (juce::Graphics& g, juce::Rectangle<int> area, const juce::Image& wordmark,
                             const juce::Typeface::Ptr& titleTypeface);
    static void drawScrew (juce::Graphics& g, float x, float y, float angle);
    /** The outline of the screen opening around `area`: corners wider (33) than tall (29). */
    static juce::Path screenOpening (juce::Rectangle<float> area);
    static void drawRotatedCaption (juce::Graphics& g, const juce::String& text, float x, float y,
                                    juce::Colour colour);
    /** The maker's block wordmark in the cabinet's cream, 164 x 38 pixels by default (the panel
        draws it at half size); null when the drawing cannot be parsed. */
    static juce::Image makeWordmarkBadge (int height = 38);
    /** A new typeface from the embedded title font. */
    static juce::Typeface::Ptr makeTitleTypeface();

    Tube tube;
    MarvistrelProcessor& processor;
    const PanelPictures& pictures;
    controls::Lever powerLever;
    controls::Slide3 displaySwitch;
    controls::StepKnob sizeKnob;
    controls::StepKnob sweepKnob;
    controls::StepKnob brightKnob;
    controls::StepKnob focusKnob;
    controls::Lever holdLever;
    controls::ChannelDial channelDial;
    std::unique_ptr<MarviWindow> popOut;
    /** The background picture rescaled to the physical widths (the keys) this panel draws at, at
        most four; taken from the table's copies when an earlier panel made them. */
    std::map<int, juce::Image> backgroundCache;
    /** The whole-panel picture the copies are made from, held only while copies are being made:
        released when no copy has been made for `fullSizeIdleMs` (not during a resize drag). */
    juce::Image fullSizeBackground;
    juce::TimedCallback fullSizeRelease { [this] { releaseFullSizeBackground(); } };
    static constexpr int fullSizeIdleMs = 1000;
    juce::Image wordmark;
    kelvo::family::AboutPanel::Theme aboutTheme;
    // After the theme: the overlay keeps a reference to it.
    std::unique_ptr<kelvo::family::AboutPanel> aboutPanel;
    juce::Typeface::Ptr titleTypeface;

private:
    void renderWordmark();
    juce::Image makeBackdrop();
    void paintBackgroundPicture (juce::Graphics& g);
    juce::Image holdFullSizeBackground();
    void releaseFullSizeBackground();

    /** A close request for one of the panel's owned windows: deletes it on a later turn of the
        message loop, never inside the handler that asked, and not at all once the panel is gone. */
    template <typename Owned>
    std::function<void()> deferredClose (std::unique_ptr<Owned> MarvistrelContent::*member)
    {
        return [safe = juce::Component::SafePointer<MarvistrelContent> (this), member]
        {
            juce::MessageManager::callAsync ([safe, member]
                                             {
                                                 if (auto* panel = safe.getComponent())
                                                     (panel->*member).reset();
                                             });
        };
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarvistrelContent)
};
