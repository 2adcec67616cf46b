#pragma once

#include "kit/CornerDragConstrainer.h"
#include "kit/CornerResizer.h"
#include "kit/KeepClickable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace kelvo
{
/** A plug-in editor that shows one content component of fixed logical size, scaled uniformly
    to fit the editor.

    The user's drag of the bottom-right corner keeps the content's aspect ratio and 0.6 to 1.6
    times its size; a host that asks (checkSizeConstraint) is told the same. A size the host
    imposes without asking is taken as it comes: the content then shows whole at the largest
    zoom within those limits that fits, centred, with black around it (or, where the editor is
    narrower or lower than the smallest size, at 0.6 from that edge, cut only on the right or at
    the bottom). The zoom
    the content is shown at is remembered per product in the settings store under the settings
    name; the editor opens at that zoom (0.9 when none is stored), lowered in steps when it
    would not fit the primary display. The size picked to fit the display is not stored, so a
    stored zoom meant for a larger display survives opening on a small one.

    The content is not owned and must outlive the frame; it must have its final logical size
    before the frame is built. Message thread only.
*/
class ScaledEditor : public juce::AudioProcessorEditor
{
public:
    ScaledEditor (juce::AudioProcessor& processorToEdit, juce::Component& content, juce::String settingsName);
    ~ScaledEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The corner the user drags, at the editor's bottom-right corner. */
    const juce::Component& cornerResizer() const noexcept { return corner; }

    /** Where the content shows in an editor of a given size: its zoom and its top-left corner. */
    struct Placement
    {
        double zoom;
        juce::Point<int> origin;
    };

    /** The largest zoom within [minScale, maxScale] at which the content fits the size (a size
        on the content's ratio, up to the rounding of its height, is filled by the width), with
        the content centred, its corner never left of or above the editor's. */
    static Placement placeContent (int width, int height, int baseWidth, int baseHeight);

    /** The zoom an editor opens at for a stored zoom: when the desktop has a primary display,
        lowered through 1.0, 0.9, 0.85, 0.75 and 0.6 while the content does not fit that
        display's user area (at most 95 % of its width and its height less 80 pixels; never
        raised), then clamped to [minScale, maxScale]. */
    static double startingZoom (double storedZoom, int baseWidth, int baseHeight,
                                std::optional<juce::Rectangle<float>> primaryUserArea);

    static constexpr double defaultZoom = 0.9;
    static constexpr double minScale = 0.6;
    static constexpr double maxScale = 1.6;

private:
    static double fitToUserArea (double zoom, int baseWidth, int baseHeight, juce::Rectangle<float> userArea);
    static std::optional<juce::Rectangle<float>> primaryUserArea();

    juce::Component& content;
    juce::String settingsName;
    int baseWidth = 0;
    int baseHeight = 0;
    bool suppressSave = false; // set only while the constructor applies the fitted starting size
    CornerDragConstrainer constrainer;
    CornerResizer corner { *this, constrainer };
    hostwindows::KeepClickable keepClickable { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledEditor)
};
} // namespace kelvo
