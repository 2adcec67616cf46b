/*
 * Holds the editor's ratio and limits to each corner drag only, by binding the constrainer around
 * JUCE's own drag handling.
 */
#include "kit/CornerResizer.h"

namespace kelvo
{
CornerResizer::CornerResizer (juce::Component& componentToResize, CornerDragConstrainer& constrainerToBind)
    : juce::ResizableCornerComponent (&componentToResize, &constrainerToBind),
      constrainer (constrainerToBind)
{
}

void CornerResizer::mouseDrag (const juce::MouseEvent& e)
{
    constrainer.bindNextCheck();
    juce::ResizableCornerComponent::mouseDrag (e);
    // Cleared even if no check ran, so the flag never binds a later host size.
    constrainer.releaseNextCheck();
}
} // namespace kelvo
