/*
 * Mouse handling for the about panel's hot zone. The cursor becomes a pointing hand over the zone,
 * and a release opens the about panel when the aboutzones rule accepts it.
 */
#include "panel/MarvistrelContent.h"

#include "panel/AboutZones.h"

bool MarvistrelContent::isOverAboutHotZone (juce::Point<float> position)
{
    return aboutzones::isOverHotZone (cabinetBounds, position);
}

void MarvistrelContent::mouseMove (const juce::MouseEvent& e)
{
    // Only events on this component itself count, so a pointer over a child control keeps its own
    // cursor.
    const auto overZone = e.eventComponent == this && isOverAboutHotZone (e.position);
    setMouseCursor (overZone ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void MarvistrelContent::mouseUp (const juce::MouseEvent& e)
{
    // The rule is given whether the panel is already open and whether the press was dragged, along
    // with the zone test.
    if (aboutzones::releaseOpensAbout (e.eventComponent == this, aboutPanel != nullptr, isOverAboutHotZone (e.position),
                                       e.mouseWasDraggedSinceMouseDown()))
        showAbout();
}

void MarvistrelContent::showAbout() { aboutzones::showAbout (*this, aboutTheme, aboutPanel); }
