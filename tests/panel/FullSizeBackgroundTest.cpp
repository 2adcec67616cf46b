#include "PanelFixture.h"
#include "support/TestSupport.h"
#include "tube/TubeTestAccess.h"

#include <gtest/gtest.h>

using namespace panelfixture;

namespace
{
/** A table built the way the shipped one is: from PNG data, keeping the data and not the
    decoded whole-panel picture. */
struct FromData : ::testing::Test
{
    FromData()
    {
        // The cache keys on data addresses, which may repeat those of an earlier test's blocks.
        juce::ImageCache::releaseUnusedImages();
        picture = patternImage (456, 408, [] (int x, int y) { return juce::Colour ((juce::uint8) x, (juce::uint8) (y / 2), (juce::uint8) (x ^ y)); });
        {
            // The stream trims the block when it goes, so it must go before the table keeps the address.
            juce::MemoryOutputStream out (png, false);
            juce::PNGImageFormat().writeImageToStream (picture, out);
        }
        table = PanelPictures::load ([this] (const char* name, int& size) -> const char*
        {
            if (juce::String (name) != PanelPictures::backgroundResource)
                return nullptr;
            size = (int) png.getSize();
            return static_cast<const char*> (png.getData());
        });
    }

    bool decodedPictureExists() const
    {
        return juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) png.getData()).isValid();
    }

    juce::Image picture;
    juce::MemoryBlock png;
    PanelPictures table;
    MarvistrelProcessor processor;
};
} // namespace

TEST_F (FromData, ThePanelLetsTheWholePictureGoOnceNoNewSizeComes)
{
    MarvistrelContent panel (processor, table);
    ASSERT_TRUE (panel.fullSizeBackground.isValid()); // the backdrop was just made from it
    ASSERT_TRUE (table.copies.backdrop.isValid());
    paintPanel (panel, 1.0f);

    EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! panel.fullSizeBackground.isValid(); }, 3000));
    EXPECT_FALSE (decodedPictureExists());

    // The copies stay: painting at a size already made needs no picture.
    paintPanel (panel, 1.0f);
    EXPECT_FALSE (panel.fullSizeBackground.isValid());
}

TEST_F (FromData, ADragKeepsThePictureDecodedOnce)
{
    MarvistrelContent panel (processor, table);
    const auto* decoded = panel.fullSizeBackground.getPixelData().get();

    // A new size every 300 ms for longer than the idle time: never let go, never decoded again.
    for (auto scale : { 0.8f, 0.85f, 0.9f, 0.95f, 1.05f, 1.1f })
    {
        testsupport::pumpUntil ([] { return false; }, 300);
        paintPanel (panel, scale);
        ASSERT_TRUE (panel.fullSizeBackground.isValid()) << scale;
        EXPECT_EQ (panel.fullSizeBackground.getPixelData().get(), decoded) << scale;
    }
}

TEST_F (FromData, ANewSizeAfterTheReleaseLooksTheSame)
{
    MarvistrelContent panel (processor, table);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! panel.fullSizeBackground.isValid(); }, 3000));

    const auto image = paintPanel (panel, 1.1f);
    EXPECT_TRUE (panel.fullSizeBackground.isValid());

    // The same picture held whole from the start, as before.
    auto whole = noPictures();
    whole.background = picture;
    MarvistrelContent reference (processor, whole);
    EXPECT_TRUE (testsupport::samePixels (image, paintPanel (reference, 1.1f)));
}

TEST_F (FromData, ReopeningAtTheSameSizeDecodesNothing)
{
    {
        MarvistrelContent first (processor, table);
        paintPanel (first, 0.9f);
        paintPanel (first, 2.0f * 0.9f);
    }
    // Closed for longer than anything holds the whole picture.
    PanelPictures::releaseUnheldPictures();
    ASSERT_FALSE (decodedPictureExists());
    const int decodes = table.backgroundDecodes;

    MarvistrelContent reopened (processor, table);
    const auto atScaleOne = paintPanel (reopened, 0.9f);
    paintPanel (reopened, 2.0f * 0.9f);
    EXPECT_EQ (table.backgroundDecodes, decodes);
    EXPECT_FALSE (reopened.fullSizeBackground.isValid());

    // A size no panel has shown needs the picture again, and shows the same as a panel that
    // made its copy itself.
    paintPanel (reopened, 1.1f);
    EXPECT_EQ (table.backgroundDecodes, decodes + 1);

    auto whole = noPictures();
    whole.background = picture;
    MarvistrelContent reference (processor, whole);
    EXPECT_TRUE (testsupport::samePixels (atScaleOne, paintPanel (reference, 0.9f)));
}

TEST_F (FromData, TwoPanelsShareTheirCopies)
{
    MarvistrelContent first (processor, table), second (processor, table);
    paintPanel (first, 0.9f);
    paintPanel (second, 0.9f);
    ASSERT_TRUE (first.backgroundCache[684].isValid());
    EXPECT_EQ (first.backgroundCache[684].getPixelData(), second.backgroundCache[684].getPixelData());
    const auto backdrop = TubeTestAccess::backdrop (first.tube);
    ASSERT_TRUE (backdrop.isValid());
    EXPECT_EQ (backdrop.getPixelData(), TubeTestAccess::backdrop (second.tube).getPixelData());
}
