#include "kit/SettingsStore.h"

#include <atomic>
#include <cmath>

namespace kelvo::settings
{
namespace
{
std::atomic<juce::PropertiesFile*> overrideFile { nullptr };

/** The process's store. A properties file is a juce::Timer, and every timer keeps JUCE's timer
    thread alive: the store goes when JUCE shuts down (after the module's last instance), so no
    thread of ours outlives the module, and the next first use makes it again. Nothing is lost,
    as every change is saved at once. */
class SharedStore : private juce::DeletedAtShutdown
{
public:
    SharedStore() : file (options()) {}
    ~SharedStore() override { clearSingletonInstance(); }

    juce::PropertiesFile file;

    JUCE_DECLARE_SINGLETON_INLINE (SharedStore, false)
    JUCE_DECLARE_NON_COPYABLE (SharedStore)
};

/** Takes over what other modules (the maker's other plug-ins, the other format of this one)
    wrote to the file since this store read it, for every key but the one about to be set.
    Without this, a resize here would silently undo a zoom that another open plug-in stored in
    the meantime. Our own earlier values are on disk already: every change is saved at once. */
void takeOthersKeysFromDisk (juce::PropertiesFile& store, const juce::String& keyBeingSet)
{
    if (! store.getFile().existsAsFile())
        return;

    auto readOnly = options();
    readOnly.doNotSave = true;
    juce::PropertiesFile onDisk (store.getFile(), readOnly);

    const auto& values = onDisk.getAllProperties();
    for (int i = 0; i < values.size(); ++i)
    {
        const auto key = values.getAllKeys()[i];
        if (key != keyBeingSet)
            store.setValue (key, values.getAllValues()[i]);
    }
}
} // namespace

juce::PropertiesFile::Options options()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "Window";
    o.filenameSuffix = "settings";
    o.folderName = "kelvoaudio";
    o.osxLibrarySubFolder = "Application Support";
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    o.millisecondsBeforeSaving = 3000;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.processLock = nullptr;
    return o;
}

juce::PropertiesFile& sharedFile()
{
    if (auto* file = overrideFile.load())
        return *file;

    return SharedStore::getInstance()->file;
}

juce::String zoomKey (const juce::String& name)
{
    return "zoom." + name;
}

double getZoom (const juce::String& name, double fallback)
{
    // JUCE reads "nan" and "inf" as numbers; neither is a zoom anybody chose.
    const auto zoom = sharedFile().getDoubleValue (zoomKey (name), fallback);
    return std::isfinite (zoom) ? zoom : fallback;
}

void setZoom (const juce::String& name, double value)
{
    auto& store = sharedFile();
    const auto key = zoomKey (name);

    if (juce::approximatelyEqual (store.getDoubleValue (key, -1.0), value))
        return;

    takeOthersKeysFromDisk (store, key);
    store.setValue (key, value);
    store.getFile().getParentDirectory().createDirectory();
    store.saveIfNeeded();
}

ScopedFileOverride::ScopedFileOverride (const juce::File& f)
    : file (f, options()),
      previous (overrideFile.exchange (&file))
{
}

ScopedFileOverride::~ScopedFileOverride()
{
    overrideFile.store (previous);
}
} // namespace kelvo::settings
