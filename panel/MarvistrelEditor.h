#pragma once

#include "kit/ScaledEditor.h"
#include "panel/MarvistrelWindowParts.h"

class MarvistrelProcessor;

/** The editor the host sees: the scaled frame showing the front panel, with its zoom remembered
    under "Marvistrel". It adds nothing but the order in which the panel and the frame are made
    and destroyed. */
class MarvistrelEditor : private MarvistrelWindowParts::Holder,
                         public kelvo::ScaledEditor
{
public:
    explicit MarvistrelEditor (MarvistrelProcessor& processor);
    ~MarvistrelEditor() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarvistrelEditor)
};
