#include "panel/PanelPictures.h"
#include "panel/Pictured.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
juce::Image solid (int w, int h, juce::Colour c)
{
    juce::Image image (juce::Image::ARGB, w, h, false);
    image.clear (image.getBounds(), c);
    return image;
}

juce::MemoryBlock pngOf (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

/** A strip of `frames` frames, each filled with its own colour from `colours`. */
controls::PictureStrip stripOf (int width, int frameHeight, const std::vector<juce::Colour>& colours)
{
    controls::PictureStrip strip;
    strip.frames = (int) colours.size();
    strip.image = juce::Image (juce::Image::ARGB, width, frameHeight * strip.frames, true);
    juce::Graphics g (strip.image);
    for (int i = 0; i < strip.frames; ++i)
    {
        g.setColour (colours[(size_t) i]);
        g.fillRect (0, frameHeight * i, width, frameHeight);
    }
    return strip;
}

/** Draws one frame into a blank image of w x h pixels, inside `area`. */
juce::Image drawn (const controls::PictureStrip& strip, int index, int w, int h, juce::Rectangle<int> area)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    controls::Pictured pictured;
    pictured.drawFrame (strip, g, index, area);
    return image;
}

/** True when every pixel inside `area` has exactly the colour. */
bool filledWith (const juce::Image& image, juce::Rectangle<int> area, juce::Colour c)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) != c)
                return false;
    return true;
}

const std::vector<juce::Colour> frameColours { juce::Colours::red, juce::Colours::lime, juce::Colours::blue,
                                               juce::Colours::yellow, juce::Colours::cyan, juce::Colours::magenta,
                                               juce::Colours::white, juce::Colours::orange, juce::Colours::purple };
} // namespace

TEST (PictureFrames, IndexIsClampedToTheStrip)
{
    const auto strip = stripOf (171, 210, frameColours); // the knobs' nine-frame layout at 3 x
    const juce::Rectangle<int> area (0, 0, 57, 70);

    // Each row: the index asked for and the frame that must appear.
    const struct { int index, frame; } cases[] = { { -1, 0 }, { -100, 0 }, { 0, 0 }, { 4, 4 }, { 8, 8 }, { 9, 8 }, { 1000, 8 } };
    for (const auto& c : cases)
        EXPECT_TRUE (filledWith (drawn (strip, c.index, 57, 70, area), area, frameColours[(size_t) c.frame]))
            << "index " << c.index;
}

TEST (PictureFrames, FrameFillsTheAreaWithoutTouchingItsNeighbours)
{
    // Strong colour changes between frames: any bleed of a neighbour shows at the area's edges.
    const auto strip = stripOf (30, 30, { juce::Colours::red, juce::Colours::blue, juce::Colours::lime });
    const juce::Rectangle<int> area (5, 7, 10, 10);

    const auto image = drawn (strip, 1, 20, 24, area);
    EXPECT_TRUE (filledWith (image, area, juce::Colours::blue));
    EXPECT_EQ (image.getPixelAt (4, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (15, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (10, 6).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (10, 17).getAlpha(), 0);
}

TEST (PictureFrames, DrawsNothingFromAnInvalidImageAndTreatsNoFramesAsOne)
{
    controls::PictureStrip empty;
    empty.frames = 3;
    const auto nothing = drawn (empty, 1, 10, 10, { 0, 0, 10, 10 });
    EXPECT_TRUE (filledWith (nothing, nothing.getBounds(), juce::Colour()));

    auto whole = stripOf (6, 6, { juce::Colours::lime, juce::Colours::red });
    whole.frames = 0;
    EXPECT_TRUE (filledWith (drawn (whole, 0, 2, 4, { 0, 0, 2, 4 }), { 0, 0, 2, 2 }, juce::Colours::lime));
    EXPECT_TRUE (filledWith (drawn (whole, 0, 2, 4, { 0, 0, 2, 4 }), { 0, 2, 2, 2 }, juce::Colours::red));
}

namespace
{
/** Resource bytes by name, standing in for the embedded data. */
struct FakeResources
{
    // The image cache keys pictures by data address, which a test's freed blocks may share with
    // an earlier test's: start from an empty cache.
    FakeResources() { juce::ImageCache::releaseUnusedImages(); }

    std::map<std::string, juce::MemoryBlock> data;

    PanelPictures::ResourceLookup lookup() const
    {
        return [this] (const char* name, int& size) -> const char*
        {
            const auto it = data.find (name);
            size = it == data.end() ? 0 : (int) it->second.getSize();
            return it == data.end() ? nullptr : static_cast<const char*> (it->second.getData());
        };
    }
};
} // namespace

TEST (PanelPicturesTable, MissingOrBrokenPicturesLeaveNullImagesAndTheRestIsBuilt)
{
    FakeResources resources;
    resources.data["size_png"] = pngOf (solid (171, 1890, juce::Colours::grey));
    resources.data["display_png"] = pngOf (solid (216, 630, juce::Colours::grey));
    resources.data["hold_png"] = juce::MemoryBlock ("not a picture", 13);
    resources.data["background_png"] = juce::MemoryBlock ("not a picture either", 20);

    const auto pictures = PanelPictures::load (resources.lookup());

    EXPECT_FALSE (pictures.hasBackground());
    EXPECT_FALSE (pictures.fullBackground().isValid());
    for (const auto& control : panelControls)
    {
        const auto& strip = pictures.strips[(size_t) control.id];
        const bool present = std::string (control.strip) == "size_png" || std::string (control.strip) == "display_png";
        EXPECT_EQ (strip.image.isValid(), present) << control.strip;
        EXPECT_EQ (strip.bounds, control.bounds) << control.strip;
        EXPECT_EQ (strip.frames, control.frames) << control.strip;
    }
    EXPECT_EQ (pictures.strips[1].image.getBounds(), juce::Rectangle<int> (171, 1890));
}

TEST (PanelPicturesTable, TheSameDataIsDecodedOnce)
{
    FakeResources resources;
    resources.data["background_png"] = pngOf (solid (228, 204, juce::Colours::darkgrey));
    resources.data["channel_png"] = pngOf (solid (195, 1470, juce::Colours::grey));

    const auto first = PanelPictures::load (resources.lookup());
    const auto second = PanelPictures::load (resources.lookup());

    const auto picture = first.fullBackground();
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture, second.fullBackground()); // same pixels object, not an equal copy
    EXPECT_EQ (first.strips[6].image, second.strips[6].image);
}

TEST (PanelPicturesTable, EmbeddedPicturesAreSharedAndMatchTheirTable)
{
    // The product ships the background and every strip: each strip is three times its
    // control's bounds and 210 pixels a frame.
    const auto& pictures = getPanelPictures();
    EXPECT_EQ (&pictures, &getPanelPictures());

    ASSERT_TRUE (pictures.hasBackground());
    EXPECT_EQ (pictures.fullBackground().getBounds(), juce::Rectangle<int> (2280, 2040));

    for (const auto& strip : pictures.strips)
    {
        ASSERT_TRUE (strip.image.isValid()) << strip.bounds.toString();
        EXPECT_EQ (strip.image.getWidth(), strip.bounds.getWidth() * PanelPictures::scale);
        EXPECT_EQ (strip.image.getHeight(), strip.bounds.getHeight() * PanelPictures::scale * strip.frames);
        EXPECT_EQ (strip.image.getHeight() / strip.frames, 210);
    }
}

namespace
{
/** An opaque strip with a different colour in every pixel, so that any change shows. */
juce::Image busyStrip (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 7 + y), (juce::uint8) (y * 3), (juce::uint8) (x ^ y)));
    return image;
}
} // namespace

TEST (PanelPicturesTable, OpaqueStripsAreKeptWithoutAlphaAndDrawTheSame)
{
    const auto opaque = busyStrip (216, 630);
    auto holed = busyStrip (192, 420);
    holed.setPixelAt (100, 200, juce::Colours::transparentBlack);

    FakeResources resources;
    resources.data["display_png"] = pngOf (opaque);
    resources.data["hold_png"] = pngOf (holed);
    const auto pictures = PanelPictures::load (resources.lookup());

    const auto& display = pictures.strips[7];
    const auto& hold = pictures.strips[5];
    EXPECT_EQ (display.image.getFormat(), juce::Image::RGB);
    EXPECT_EQ (hold.image.getFormat(), juce::Image::ARGB); // a single see-through pixel keeps the alpha
    EXPECT_TRUE (testsupport::samePixels (display.image, opaque));
    EXPECT_TRUE (testsupport::samePixels (hold.image, holed));

    // Drawn at the sizes a panel uses (shrunk, one to one, enlarged), every frame comes out as
    // the four-byte strip would have drawn it.
    auto asDecoded = display;
    asDecoded.image = opaque;
    for (auto [w, h] : { std::pair { 65, 63 }, { 72, 70 }, { 216, 210 }, { 101, 98 } })
        for (int frame = 0; frame < display.frames; ++frame)
            EXPECT_TRUE (testsupport::samePixels (drawn (display, frame, w + 4, h + 4, { 2, 2, w, h }),
                                     drawn (asDecoded, frame, w + 4, h + 4, { 2, 2, w, h })))
                << w << " x " << h << ", frame " << frame;
}

TEST (PanelPicturesTable, TheWholePanelIsDecodedAgainOnlyAfterEveryoneLetItGo)
{
    const auto picture = busyStrip (228, 204);
    FakeResources resources;
    resources.data["background_png"] = pngOf (picture);
    const auto pictures = PanelPictures::load (resources.lookup());

    // The table keeps the data, not the decoded picture.
    EXPECT_FALSE (pictures.background.isValid());
    ASSERT_TRUE (pictures.hasBackground());

    auto held = pictures.fullBackground();
    EXPECT_TRUE (testsupport::samePixels (held, picture));
    PanelPictures::releaseUnheldPictures();
    EXPECT_EQ (pictures.fullBackground(), held); // still held: shared, not decoded again

    const auto key = (juce::int64) (juce::pointer_sized_int) pictures.backgroundData;
    held = {};
    PanelPictures::releaseUnheldPictures();
    EXPECT_FALSE (juce::ImageCache::getFromHashCode (key).isValid());
    EXPECT_TRUE (testsupport::samePixels (pictures.fullBackground(), picture));
}
