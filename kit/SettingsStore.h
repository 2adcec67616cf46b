#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The maker's per-user settings store: one JUCE properties file per loaded module, backed by
    one small XML file that all of the maker's plug-ins share on a machine
    ("Window.settings" in the folder "kelvoaudio" of the user's application-data folder; on
    Linux JUCE puts it at ~/kelvoaudio/Window.settings).

    It holds each product's editor zoom under "zoom." + the product's settings name. Every
    change is written at once, so nothing waits for a destructor: the store is created on first
    use and released when JUCE shuts down (the module's last instance gone), to be created again
    by the next use.

    Message thread only, apart from the first-use creation, which is thread-safe by itself.
*/
namespace kelvo::settings
{
/** The options the store's properties file is built with. */
juce::PropertiesFile::Options options();

/** The store, created (and the file read once) on the first call. */
juce::PropertiesFile& sharedFile();

/** "zoom." + name. */
juce::String zoomKey (const juce::String& name);

/** The stored zoom of a product, or fallback when none is stored or the stored one is not finite
    ("nan", "inf"). Other text that is not a number reads as 0.0. */
double getZoom (const juce::String& name, double fallback);

/** Stores a product's zoom and writes the file at once, unless the stored zoom is already
    (approximately) equal. Failures to write are silent; the value stays in the store and goes
    out with the next save that succeeds. */
void setZoom (const juce::String& name, double value);

/** Points the store at a file of its own for as long as it lives (tests use a temporary
    folder, so they never touch the user's real settings). The product never makes one.
    Message thread only; overrides nest. */
class ScopedFileOverride
{
public:
    explicit ScopedFileOverride (const juce::File& file);
    ~ScopedFileOverride();

    juce::PropertiesFile& store() noexcept { return file; }

private:
    juce::PropertiesFile file;
    juce::PropertiesFile* previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedFileOverride)
};
} // namespace kelvo::settings
