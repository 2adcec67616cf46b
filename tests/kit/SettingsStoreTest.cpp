/*
 * Tests the store that keeps each product's zoom under the key "zoom.<name>" in one XML properties
 * file shared by the maker's plug-ins. Each test points the store at a file in a temporary folder
 * with ScopedFileOverride. It seeds that file with writeFile where a starting state matters,
 * drives getZoom and setZoom, and reads the XML back with valuesOnDisk to check what actually
 * reached disk. Stores are locals of the test body, so they go before the fixture's temporary
 * folder is removed.
 */
#include "kit/SettingsStore.h"
#include "TemporarySettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
using namespace kelvo::settings;

/** A settings file in a temporary folder; each test points the store at it itself. */
class SettingsStoreTest : public ::testing::Test
{
protected:
    // Wraps the given VALUE elements in the PROPERTIES root of JUCE's XML format. It makes the
    // folder first, because the store makes it only when it saves; a failed ASSERT here leaves
    // only this helper.
    void writeFile (const juce::String& valuesXml)
    {
        ASSERT_TRUE (settingsFile.getParentDirectory().createDirectory());
        ASSERT_TRUE (settingsFile.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>"
                                                   + valuesXml + "</PROPERTIES>\n"));
    }

    /** The file's values as the XML on disk has them (name -> val). */
    std::map<juce::String, juce::String> valuesOnDisk() const
    {
        std::map<juce::String, juce::String> values;
        // EXPECT rather than ASSERT, since ASSERT macros can only be used in functions returning
        // void; a file that does not parse gives an empty map.
        const auto xml = juce::parseXML (settingsFile);
        EXPECT_NE (xml, nullptr);
        if (xml == nullptr)
            return values;

        EXPECT_TRUE (xml->hasTagName ("PROPERTIES"));
        for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
            values[e->getStringAttribute ("name")] = e->getStringAttribute ("val");
        return values;
    }

    TemporarySettings temporary;
    const juce::File& root = temporary.root;
    const juce::File& settingsFile = temporary.file;
};

TEST_F (SettingsStoreTest, LivesInTheMakersFolderUnderTheUsersHome)
{
    // The defaults expected here are a per-user file under the home folder, XML storage and
    // case-sensitive key names.
    const auto o = options();
    EXPECT_EQ (o.getDefaultFile().getFullPathName(),
               juce::File ("~/kelvoaudio/Window.settings").getFullPathName());
    EXPECT_FALSE (o.ignoreCaseOfKeyNames);
    EXPECT_FALSE (o.commonToAllUsers);
    EXPECT_EQ (o.storageFormat, juce::PropertiesFile::storeAsXML);

    EXPECT_EQ (sharedFile().getFile(), o.getDefaultFile());
    // sharedFile hands back one instance, not a new store per call.
    EXPECT_EQ (&sharedFile(), &sharedFile());
    EXPECT_EQ (zoomKey ("Marvistrel"), "zoom.Marvistrel");
}

TEST_F (SettingsStoreTest, OverrideRedirectsTheStoreAndRestoresIt)
{
    // Overrides nest like a stack: each one redirects sharedFile while it lives, and its
    // destructor puts back whatever was current before it.
    auto* product = &sharedFile();
    {
        ScopedFileOverride outer (settingsFile);
        EXPECT_EQ (&sharedFile(), &outer.store());
        {
            ScopedFileOverride inner (root.getChildFile ("other.settings"));
            EXPECT_EQ (&sharedFile(), &inner.store());
        }
        EXPECT_EQ (&sharedFile(), &outer.store());
    }
    EXPECT_EQ (&sharedFile(), product);
}

TEST_F (SettingsStoreTest, MissingFileGivesFallbackAndFirstStoreCreatesFolderAndFile)
{
    ScopedFileOverride store (settingsFile);
    EXPECT_EQ (getZoom ("Marvistrel", 0.9), 0.9);
    // Reading a missing key must not create the folder; only a store does.
    EXPECT_FALSE (settingsFile.getParentDirectory().exists());

    setZoom ("Marvistrel", 1.25);

    ASSERT_TRUE (settingsFile.existsAsFile()); // at once, not after JUCE's delayed save
    EXPECT_EQ (valuesOnDisk(), (std::map<juce::String, juce::String> { { "zoom.Marvistrel", "1.25" } }));
    EXPECT_EQ (getZoom ("Marvistrel", 0.9), 1.25);
}

TEST_F (SettingsStoreTest, StoredZoomRoundTripsThroughANewStore)
{
    // EXPECT_EQ is exact, so the text written for each zoom must parse back to the very same
    // double.
    for (double zoom : { 0.6, 0.92, 1.0, 1.6 })
    {
        {
            ScopedFileOverride store (settingsFile);
            setZoom ("Marvistrel", zoom);
        }
        ScopedFileOverride reopened (settingsFile);
        EXPECT_EQ (getZoom ("Marvistrel", -1.0), zoom);
    }
}

TEST_F (SettingsStoreTest, OtherProductsKeysSurviveASave)
{
    writeFile ("<VALUE name=\"zoom.Other\" val=\"1.1\"/><VALUE name=\"theme.Other\" val=\"dark blue\"/>");
    ScopedFileOverride store (settingsFile);

    setZoom ("Marvistrel", 0.8);

    EXPECT_EQ (valuesOnDisk(), (std::map<juce::String, juce::String> {
                                   { "zoom.Other", "1.1" }, { "theme.Other", "dark blue" }, { "zoom.Marvistrel", "0.8" } }));
}

// The save must merge with the file as it is at save time, not as it was read. Here zoom.Other is
// read as 1.1, then raised to 1.4 by another writer, and that 1.4 must survive.
TEST_F (SettingsStoreTest, KeysAnotherModuleWroteAfterWeReadSurviveOurSave)
{
    writeFile ("<VALUE name=\"zoom.Other\" val=\"1.1\"/>");
    ScopedFileOverride store (settingsFile);
    EXPECT_EQ (getZoom ("Marvistrel", 0.9), 0.9);

    {
        // Another of the maker's plug-ins, open at the same time, with its own store.
        juce::PropertiesFile other (settingsFile, options());
        other.setValue ("zoom.Other", 1.4);
        other.setValue ("zoom.Third", 0.7);
        ASSERT_TRUE (other.saveIfNeeded());
    }

    setZoom ("Marvistrel", 1.2);

    EXPECT_EQ (valuesOnDisk(), (std::map<juce::String, juce::String> {
                                   { "zoom.Other", "1.4" }, { "zoom.Third", "0.7" }, { "zoom.Marvistrel", "1.2" } }));
}

TEST_F (SettingsStoreTest, AnEqualZoomWritesNothing)
{
    ScopedFileOverride store (settingsFile);
    setZoom ("Marvistrel", 1.0);
    // With the file gone after the first save, any later write shows up as the file reappearing.
    ASSERT_TRUE (settingsFile.deleteFile());

    setZoom ("Marvistrel", 1.0);
    setZoom ("Marvistrel", std::nextafter (1.0, 2.0)); // within JUCE's tolerance
    EXPECT_FALSE (settingsFile.exists());

    setZoom ("Marvistrel", 1.01);
    EXPECT_TRUE (settingsFile.existsAsFile());
    EXPECT_EQ (valuesOnDisk()["zoom.Marvistrel"], "1.01");
}

TEST_F (SettingsStoreTest, TextThatIsNotANumberReadsAsZero)
{
    writeFile ("<VALUE name=\"zoom.Marvistrel\" val=\"wide\"/>");
    ScopedFileOverride store (settingsFile);
    // Non-numeric text is not treated as missing: it parses to 0.0 and that is returned, not the
    // fallback.
    EXPECT_EQ (getZoom ("Marvistrel", 0.9), 0.0);
}

// JUCE reads these as numbers; none of them is a zoom anybody chose.
TEST_F (SettingsStoreTest, NonFiniteNumbersReadAsTheFallback)
{
    // "1e400" overflows a double to infinity, so all five texts give a non-finite number.
    for (const char* text : { "nan", "NaN", "inf", "-inf", "1e400" })
    {
        writeFile (juce::String ("<VALUE name=\"zoom.Marvistrel\" val=\"") + text + "\"/>");
        ScopedFileOverride store (settingsFile);
        EXPECT_EQ (getZoom ("Marvistrel", 0.9), 0.9) << text;
    }
}

TEST_F (SettingsStoreTest, UnparsableFileGivesFallbacks)
{
    ASSERT_TRUE (settingsFile.getParentDirectory().createDirectory());
    // The XML is cut off mid-attribute. It reads as empty, and the next save replaces the file
    // with the store's own key only.
    ASSERT_TRUE (settingsFile.replaceWithText ("<PROPERTIES><VALUE name=\"zoom.Marvistrel\" val="));
    ScopedFileOverride store (settingsFile);
    EXPECT_EQ (getZoom ("Marvistrel", 0.9), 0.9);

    setZoom ("Marvistrel", 1.1);
    EXPECT_EQ (valuesOnDisk(), (std::map<juce::String, juce::String> { { "zoom.Marvistrel", "1.1" } }));
}

TEST_F (SettingsStoreTest, KeysAreCaseSensitive)
{
    writeFile ("<VALUE name=\"zoom.marvistrel\" val=\"1.4\"/>");
    ScopedFileOverride store (settingsFile);
    EXPECT_EQ (getZoom ("Marvistrel", 0.9), 0.9);

    setZoom ("Marvistrel", 1.2);

    // The lower-case key stays a separate entry, readable under its own name and written back
    // unchanged.
    EXPECT_EQ (getZoom ("marvistrel", 0.9), 1.4);
    EXPECT_EQ (valuesOnDisk(), (std::map<juce::String, juce::String> {
                                   { "zoom.marvistrel", "1.4" }, { "zoom.Marvistrel", "1.2" } }));
}

TEST_F (SettingsStoreTest, FailedSaveIsSilentAndTheValueGoesOutWithTheNextSave)
{
    // A plain file where the settings folder should be: neither folder nor file can be made.
    ASSERT_TRUE (root.createDirectory());
    // The plain file occupies the path of the "kelvoaudio" folder, so the store can make neither
    // that folder nor the settings file.
    const auto blocker = settingsFile.getParentDirectory();
    ASSERT_TRUE (blocker.replaceWithText ("in the way"));
    ScopedFileOverride store (settingsFile);

    setZoom ("Marvistrel", 1.3);
    // The value is kept in memory although its save failed.
    EXPECT_EQ (getZoom ("Marvistrel", 0.9), 1.3);
    EXPECT_FALSE (settingsFile.exists());

    ASSERT_TRUE (blocker.deleteFile());
    // Once the path is free, the next save writes every unsaved value, the earlier 1.3 included.
    setZoom ("Other", 0.7);

    EXPECT_EQ (valuesOnDisk(), (std::map<juce::String, juce::String> {
                                   { "zoom.Marvistrel", "1.3" }, { "zoom.Other", "0.7" } }));
}
} // namespace
