#include "kit/ScaledEditor.h"

#include "kit/LocalTreeQueries.h"
#include "kit/SettingsStore.h"

namespace kelvo
{
ScaledEditor::ScaledEditor (juce::AudioProcessor& processorToEdit, juce::Component& contentToShow, juce::String name)
    : juce::AudioProcessorEditor (processorToEdit),
      content (contentToShow),
      settingsName (std::move (name)),
      baseWidth (contentToShow.getWidth()),
      baseHeight (contentToShow.getHeight())
{
    // Before the editor's window exists: JUCE walks the windows above it from then on.
    hostwindows::answerTreeQueriesLocally();
    addAndMakeVisible (content);

    constrainer.setFixedAspectRatio (baseHeight > 0 ? juce::jmax (0.0, (double) baseWidth / baseHeight) : 0.0);
    const auto minWidth = juce::jmax (0, juce::roundToInt (baseWidth * minScale));
    const auto minHeight = juce::jmax (0, juce::roundToInt (baseHeight * minScale));
    constrainer.setSizeLimits (minWidth, minHeight,
                               juce::jmax (minWidth, juce::roundToInt (baseWidth * maxScale)),
                               juce::jmax (minHeight, juce::roundToInt (baseHeight * maxScale)));
    setConstrainer (&constrainer);
    // The host may resize the editor; the corner is our own, which binds the ratio to its moves.
    setResizable (true, false);
    corner.setAlwaysOnTop (true);
    addAndMakeVisible (corner);

    const auto userArea = primaryUserArea();
    const auto zoom = startingZoom (settings::getZoom (settingsName, defaultZoom), baseWidth, baseHeight, userArea);

    // The size picked to fit this display is not the user's choice: keep it out of the store.
    suppressSave = userArea.has_value();
    setSize (juce::roundToInt (baseWidth * zoom), juce::roundToInt (baseHeight * zoom));
    suppressSave = false;
}

ScaledEditor::~ScaledEditor()
{
    // The window peer points at the constrainer, which goes first.
    setConstrainer (nullptr);
}

void ScaledEditor::paint (juce::Graphics& g)
{
    // Around the content, where the host's size is off its ratio or beyond its limits.
    g.excludeClipRegion (content.getBoundsInParent());
    g.fillAll (juce::Colours::black);
}

void ScaledEditor::resized()
{
    corner.setBounds (getWidth() - CornerResizer::size, getHeight() - CornerResizer::size, CornerResizer::size,
                      CornerResizer::size);

    if (baseWidth > 0 && baseHeight > 0)
    {
        const auto placement = placeContent (getWidth(), getHeight(), baseWidth, baseHeight);
        content.setTransform (juce::AffineTransform::scale ((float) placement.zoom)
                                  .translated ((float) placement.origin.x, (float) placement.origin.y));
        content.setBounds (0, 0, baseWidth, baseHeight);

        // The zoom shown, whatever size brought it: a fresh editor opens at it on the ratio.
        if (! suppressSave)
            settings::setZoom (settingsName, juce::roundToInt (placement.zoom * 100.0) / 100.0);
    }

    suppressSave = false;
}

ScaledEditor::Placement ScaledEditor::placeContent (int width, int height, int contentWidth, int contentHeight)
{
    const auto byWidth = (double) width / contentWidth;
    // On the ratio the width decides, as it did when the size was made from a zoom; the height
    // is then the rounded one, which may be a fraction of a pixel short of the width's zoom.
    const auto fitted = juce::roundToInt (contentHeight * byWidth) <= height ? byWidth : (double) height / contentHeight;
    const auto zoom = juce::jlimit (minScale, maxScale, fitted);
    const auto shownWidth = juce::roundToInt (contentWidth * zoom);
    const auto shownHeight = juce::roundToInt (contentHeight * zoom);
    return { zoom, { juce::jmax (0, (width - shownWidth) / 2), juce::jmax (0, (height - shownHeight) / 2) } };
}

double ScaledEditor::startingZoom (double storedZoom, int width, int height,
                                   std::optional<juce::Rectangle<float>> userArea)
{
    const auto zoom = userArea ? fitToUserArea (storedZoom, width, height, *userArea) : storedZoom;
    // Written so that a NaN, which fails every comparison, still ends at a legal size.
    return zoom >= minScale ? (zoom <= maxScale ? zoom : maxScale) : minScale;
}

double ScaledEditor::fitToUserArea (double zoom, int width, int height, juce::Rectangle<float> userArea)
{
    const auto fits = [&] (double z)
    {
        return width * z <= 0.95 * userArea.getWidth()
            && height * z <= juce::jmax (0.0f, userArea.getHeight() - 80.0f);
    };

    for (double step : { 1.0, 0.9, 0.85, 0.75, 0.6 })
        if (! fits (zoom))
            zoom = juce::jmin (zoom, step);

    return zoom;
}

std::optional<juce::Rectangle<float>> ScaledEditor::primaryUserArea()
{
    if (const auto* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return primary->userBounds;

    return std::nullopt;
}
} // namespace kelvo
