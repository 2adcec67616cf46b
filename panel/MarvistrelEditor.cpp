#include "panel/MarvistrelEditor.h"

#include "panel/MarvistrelContent.h"
#include "processor/MarvistrelProcessor.h"

MarvistrelWindowParts::Holder::Holder (MarvistrelProcessor& processor)
    : content (std::make_unique<MarvistrelContent> (processor))
{
}

MarvistrelWindowParts::Holder::~Holder() = default;

MarvistrelEditor::MarvistrelEditor (MarvistrelProcessor& processor)
    : MarvistrelWindowParts::Holder (processor),
      kelvo::ScaledEditor (processor, *MarvistrelWindowParts::Holder::content, "Marvistrel")
{
}

// The frame (and JUCE's editor base) goes first and only detaches the panel; the holder base
// then deletes it with everything it owns.
MarvistrelEditor::~MarvistrelEditor() = default;
