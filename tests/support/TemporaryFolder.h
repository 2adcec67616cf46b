#pragma once

#include <juce_core/juce_core.h>

namespace testsupport
{
/** A new folder under the temporary folder that belongs to this process alone, made at once and
    removed with everything in it when this goes.

    Copies of a test program may run at the same time (two build folders, two clones, a developer
    running one beside ctest). A name picked because nothing has it yet and made later can be
    picked by two of them; this one is chosen and made in the same step (mkdtemp). */
class TemporaryFolder
{
public:
    /** Throws std::runtime_error when no folder can be made. */
    explicit TemporaryFolder (const juce::String& prefix);
    ~TemporaryFolder();

    const juce::File& getFolder() const noexcept { return folder; }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};
} // namespace testsupport
