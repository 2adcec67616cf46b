/*
 * Checks the embedded artwork at two levels: the raw PNG headers of two named resources, and the
 * decoded scene and sprite sheet shared through testPictures(). The sheet holds its 40 frames
 * stacked vertically, frameHeight rows each, so frame n starts at row frameHeight * n. The pixel
 * helpers compare one frame either against the scene's head region at headOrigin or against
 * another frame. Frame 16 is the reference pose for both kinds of comparison.
 */
#include "tube/TestPictures.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

namespace
{
// All fields stay zero when the resource is missing or malformed, so every expectation on the
// header fails instead of reading bad memory.
struct PngHeader
{
    int width = 0, height = 0, bitDepth = 0, colourType = 0, interlace = 0;
};

// Reads IHDR fields at the fixed offsets the PNG format gives them: after the 8-byte signature
// come the chunk length and "IHDR" at 12, width and height at 16 and 20, then bit depth at 24,
// colour type at 25 and interlace at 28. At least 33 bytes are required, which covers the chunk
// through its CRC.
PngHeader readHeader (const char* resourceName)
{
    int size = 0;
    const auto* data = reinterpret_cast<const unsigned char*> (BinaryData::getNamedResource (resourceName, size));
    PngHeader header;
    if (data == nullptr || size < 33 || std::memcmp (data + 12, "IHDR", 4) != 0)
        return header;
    // Combines four bytes with the most significant first; for example, bytes 0, 0, 1, 160 give
    // 416.
    auto bigEndian = [data] (int at) { return (int) ((data[at] << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3]); };
    header.width = bigEndian (16);
    header.height = bigEndian (20);
    header.bitDepth = data[24];
    header.colourType = data[25];
    header.interlace = data[28];
    return header;
}

// The sheet is 40 frames of 232 rows, which makes 9280 rows in all, matching the 216 x 9280 header
// case below.
constexpr int frameWidth = 216, frameHeight = 232, frames = 40;
const juce::Point<int> headOrigin { 8, 43 };

/** Largest difference of any colour channel between a sheet frame and the scene's head region. */
int largestDifference (const juce::Image& sheet, int frame, const juce::Image& scene)
{
    int largest = 0;
    for (int y = 0; y < frameHeight; ++y)
    {
        for (int x = 0; x < frameWidth; ++x)
        {
            // Frame rows are offset by whole frames; for example, row 0 of frame 16 is sheet row
            // 3712.
            const auto a = sheet.getPixelAt (x, frameHeight * frame + y);
            const auto b = scene.getPixelAt (headOrigin.x + x, headOrigin.y + y);
            // Alpha is not compared; only red, green and blue count.
            largest = juce::jmax (largest, std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()));
            largest = juce::jmax (largest, std::abs (a.getBlue() - b.getBlue()));
        }
    }
    return largest;
}

/** Bounds of the pixels in which two sheet frames differ (empty when they are the same). */
juce::Rectangle<int> differingArea (const juce::Image& sheet, int frameA, int frameB)
{
    juce::Rectangle<int> area;
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth; ++x)
            if (sheet.getPixelAt (x, frameHeight * frameA + y) != sheet.getPixelAt (x, frameHeight * frameB + y))
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
    return area;
}

float averageBrightness (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();
    // Returns the mean perceived brightness on a 0 to 1 scale; the area must have non-zero width
    // and height.
    return (float) (sum / area.getWidth() / area.getHeight());
}
} // namespace

TEST (ChannelUArtwork, EmbeddedPicturesAreEightBitRgbPngsOfTheirSizes)
{
    struct Case { const char* name; int width, height; };
    // The scene is square, and the sheet is one frame wide and 40 frames tall.
    for (const auto& c : { Case { "channelu_png", 416, 416 }, Case { "channeluvorra_png", 216, 9280 } })
    {
        SCOPED_TRACE (c.name);
        const auto header = readHeader (c.name);
        EXPECT_EQ (header.width, c.width);
        EXPECT_EQ (header.height, c.height);
        EXPECT_EQ (header.bitDepth, 8);
        EXPECT_EQ (header.colourType, 2) << "2 is RGB without alpha";
        EXPECT_EQ (header.interlace, 0);
    }
}

TEST (ChannelUArtwork, SharedPicturesDecodeAsSoftwareImages)
{
    const auto& pictures = testPictures();
    ASSERT_TRUE (pictures.scene.isValid());
    ASSERT_TRUE (pictures.sheet.isValid());
    EXPECT_EQ (pictures.scene.getBounds(), juce::Rectangle<int> (0, 0, 416, 416));
    EXPECT_EQ (pictures.sheet.getBounds(), juce::Rectangle<int> (0, 0, frameWidth, frameHeight * frames));
    // The pixel data must report SoftwareImageType rather than some other image backend.
    EXPECT_NE (dynamic_cast<juce::SoftwareImageType*> (pictures.scene.getPixelData()->createType().get()), nullptr);
    EXPECT_NE (dynamic_cast<juce::SoftwareImageType*> (pictures.sheet.getPixelData()->createType().get()), nullptr);
    // A second call returns the same object, so the pictures are decoded once and shared between
    // tests.
    EXPECT_EQ (&testPictures(), &pictures);
}

TEST (ChannelUArtwork, RestPoseRegistersWithTheSceneAndEveryOtherPoseDiffers)
{
    const auto& pictures = testPictures();
    ASSERT_TRUE (pictures.scene.isValid() && pictures.sheet.isValid());

    // The two thresholds keep the poses apart: frame 16 must match within 2 per channel
    // everywhere, and every other frame must differ somewhere by more than 40.
    EXPECT_LE (largestDifference (pictures.sheet, 16, pictures.scene), 2);
    for (int frame = 0; frame < frames; ++frame)
        if (frame != 16)
            EXPECT_GT (largestDifference (pictures.sheet, frame, pictures.scene), 40) << "frame " << frame;
}

TEST (ChannelUArtwork, EachPoseChangesOnlyItsOwnPart)
{
    // Frame coordinates (216 x 232, the scene's region at (8, 43)): the eyes, the antenna bulb,
    // the chalk arm on the right, the head as a whole.
    const auto& sheet = testPictures().sheet;
    ASSERT_TRUE (sheet.isValid());
    struct Case { int frame; const char* part; juce::Rectangle<int> allowed; };
    // Allowed areas are in frame coordinates; contains() requires the whole bounding box of the
    // changes to fit, not just part of it.
    const Case cases[] = { { 17, "eyes", { 50, 68, 80, 36 } }, { 18, "bulb", { 64, 0, 56, 42 } },
                           { 20, "chalk arm", { 140, 90, 76, 142 } }, { 0, "head", { 10, 0, 180, 165 } },
                           { 32, "head", { 10, 0, 180, 165 } } };
    for (const auto& c : cases)
    {
        // Each case is measured against frame 16, the pose that matches the scene.
        const auto changed = differingArea (sheet, c.frame, 16);
        EXPECT_FALSE (changed.isEmpty()) << c.part;
        EXPECT_TRUE (c.allowed.contains (changed)) << "frame " << c.frame << " (" << c.part << ") changes " << changed.toString();
    }
}

TEST (ChannelUArtwork, ChestScreenIsDarkAndTheCupSitsUnderTheSteam)
{
    // In scene pixels: the live inset covers (52, 235, 72, 52); steam rises over x 52..78 from
    // row 298, so the cup (pale porcelain) must stand right below it.
    const auto& scene = testPictures().scene;
    ASSERT_TRUE (scene.isValid());
    // Brightness is on the 0 to 1 scale, so the inset must average below 0.15 and the cup area
    // above 0.5.
    EXPECT_LT (averageBrightness (scene, { 52, 235, 72, 52 }), 0.15f);
    EXPECT_GT (averageBrightness (scene, { 56, 304, 20, 14 }), 0.5f);
}
