/*
 * Makes a folder with a unique name under the temporary folder, in one step through mkdtemp, and
 * deletes it with everything in it on destruction.
 */
#include "support/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace testsupport
{
namespace
{
juce::File madeFolder (const juce::String& prefix)
{
    const auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (prefix + "-XXXXXX");
    std::string path = pattern.getFullPathName().toStdString();
    // mkdtemp overwrites the six X's in place, so it needs this writable copy, which afterwards
    // names the folder it made.
    if (::mkdtemp (path.data()) == nullptr)
        throw std::runtime_error ("cannot make a folder " + path + ": " + std::strerror (errno));
    return juce::File (path);
}
} // namespace

TemporaryFolder::TemporaryFolder (const juce::String& prefix) : folder (madeFolder (prefix)) {}

TemporaryFolder::~TemporaryFolder()
{
    folder.deleteRecursively();
}
} // namespace testsupport
