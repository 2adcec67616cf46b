#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kelvo::family
{
/** The maker's about overlay: laid by its owner over the whole editor content, it dims what is
    beneath and shows a centred box with the wordmark, the product's name and version, a
    description, the maker line and an optional review link and footer.

    Escape, or a click outside the box, asks the owner to close it through onDismiss; the panel
    never closes or deletes itself, because the request arrives inside its own key or mouse
    handler. It has no children and no cached layout: every rectangle is worked out from the
    current size and the Info whenever it is needed.

    Message thread only.
*/
class AboutPanel : public juce::Component
{
public:
    /** What the panel says. Copied in at construction and never changed. */
    struct Info
    {
        juce::String name;        // first text row
        juce::String tagline;     // upper-cased at the start of the version line
        juce::String version;     // at the end of the version line
        juce::String description; // body text; none drawn when empty
        juce::String footer;      // small text near the bottom; none drawn when empty
        bool compact = false;     // with no description: true drops the 110-pixel text area
        juce::String reviewUrl;   // opened by the review link; no link when empty
    };

    /** The panel's colours. Owned by the owner and read at every paint, so it must outlive the
        panel; a change shows at the next paint. */
    struct Theme
    {
        juce::Colour panel { 0xff0e1118 };   // the box's vertical gradient
        juce::Colour outline { 0xff1c2130 }; // the box outline
        juce::Colour text { 0xffe6e9f0 };    // wordmark, name, description
        juce::Colour muted { 0xff6f778a };   // maker line, footer
        juce::Colour accent { 0xff8f9bff };  // version line, hairline, review link
    };

    AboutPanel (const Theme& theme, Info info);
    ~AboutPanel() override;

    /** The panel's only call into its owner: a request to be closed (Escape, or a mouse release
        outside the box). The owner must not delete the panel from inside this call. */
    std::function<void()> onDismiss;

    /** Opens the review address; launches the default browser unless replaced (tests replace it
        to see what a click on the link does without starting a browser). */
    std::function<void (const juce::URL&)> openReviewPage = [] (const juce::URL& url) { url.launchInDefaultBrowser(); };

    juce::Rectangle<float> getBoxBounds() const;
    float getDescriptionHeight() const;
    juce::Rectangle<float> getReviewLinkBounds() const;
    bool isLinkHovered() const noexcept { return linkHovered; }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

    static constexpr const char* reviewLinkText = "Finding it useful? Leave a review";
    static constexpr const char* makerLine = "Made by orlenta";

private:
    juce::Rectangle<float> getInnerArea() const;
    void drawWordmark (juce::Graphics& g, juce::Rectangle<float> row) const;

    bool linkHovered = false;
    const Theme& theme;
    const Info info;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
} // namespace kelvo::family
