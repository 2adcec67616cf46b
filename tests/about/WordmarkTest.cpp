/*
 * Checks the two wordmark SVG resources held in BinaryData: they parse, have the expected paths,
 * fills and bounds, and the block form is the plate with exactly the plain lettering cut out of
 * it. load, pathsOf and the render helpers turn a resource into a Drawable, a flat list of its
 * paths, and images that can be compared pixel by pixel. The last test only writes PNGs at several
 * heights for looking at.
 */
#include "BinaryData.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
std::unique_ptr<juce::Drawable> load (const char* name)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name, size);
    // A missing resource gives null, which the tests turn into assertion failures.
    if (data == nullptr)
        return {};
    return juce::Drawable::createFromSVGString (juce::String::fromUTF8 (data, size));
}

juce::Array<const juce::DrawablePath*> pathsOf (const juce::Drawable& drawable)
{
    juce::Array<const juce::DrawablePath*> paths;
    // Held in a std::function so the lambda can call itself, walking nested composites depth first
    // in child order.
    std::function<void (const juce::Drawable&)> walk = [&] (const juce::Drawable& d)
    {
        if (auto* p = dynamic_cast<const juce::DrawablePath*> (&d))
            paths.add (p);
        if (auto* c = dynamic_cast<const juce::DrawableComposite*> (&d))
            for (int i = 0; i < c->getNumChildren(); ++i)
                walk (c->getChild (i));
    };
    walk (drawable);
    return paths;
}

/** The drawing in `colour` on `background`, with its bounds mapped onto the image. */
juce::Image render (const juce::Drawable& drawable, int width, int height, juce::Colour colour, juce::Colour background,
                    juce::Rectangle<float> source)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (background);
    auto copy = drawable.createCopy();
    // The fills come out black, so swapping black for colour recolours the whole drawing.
    copy->replaceColour (juce::Colours::black, colour);
    // stretchToFit maps source exactly onto the image, so a source other than the drawing's own
    // bounds crops to that region and scales it to fill.
    copy->draw (g, 1.0f, juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                             .getTransformToFit (source, { 0.0f, 0.0f, (float) width, (float) height }));
    return image;
}

juce::Image renderAtHeight (const juce::Drawable& drawable, float height, juce::Colour colour, juce::Colour background)
{
    const auto bounds = drawable.getDrawableBounds();
    // The width keeps the drawing's aspect: plain bounds of 729 x 146.43 at height 24 give 729 x
    // 24 / 146.43, rounded to 119.
    const auto width = juce::roundToInt (bounds.getWidth() * height / bounds.getHeight());
    return render (drawable, width, juce::roundToInt (height), colour, background, bounds);
}
} // namespace

TEST (Wordmarks, ResourcesParseWithTheirShapes)
{
    const auto plain = load ("orlentawordmark_svg");
    const auto block = load ("orlentablockwordmark_svg");
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (block, nullptr);

    const auto plainPaths = pathsOf (*plain);
    ASSERT_EQ (plainPaths.size(), 1);

    const auto blockPaths = pathsOf (*block);
    ASSERT_EQ (blockPaths.size(), 2);
    // The even-odd fill is what leaves the lettering inside the plate as holes.
    EXPECT_FALSE (blockPaths[0]->getPath().isUsingNonZeroWinding()) << "the plate is even-odd";

    // currentColor comes out black: the about panel and the badge recolour exactly that.
    for (auto* p : { plainPaths[0], blockPaths[0], blockPaths[1] })
        EXPECT_EQ (p->getFill().colour, juce::Colours::black);

    const auto p = plain->getDrawableBounds();
    EXPECT_NEAR (p.getX(), 0.0f, 0.05f);
    EXPECT_NEAR (p.getY(), 0.0f, 0.05f);
    EXPECT_NEAR (p.getWidth(), 729.0f, 0.05f);
    EXPECT_NEAR (p.getHeight(), 146.43f, 0.05f);

    const auto k = block->getDrawableBounds();
    EXPECT_NEAR (k.getX(), 0.0f, 0.05f);
    EXPECT_NEAR (k.getY(), 0.0f, 0.05f);
    EXPECT_NEAR (k.getWidth(), 782.48f, 0.05f);
    EXPECT_NEAR (k.getHeight(), 181.44f, 0.05f);
}

TEST (Wordmarks, BlockIsThePlateWithTheLetteringCutOut)
{
    const auto plain = load ("orlentawordmark_svg");
    const auto block = load ("orlentablockwordmark_svg");
    ASSERT_TRUE (plain != nullptr && block != nullptr);

    // The lettering is centred across the block and starts 18.72 below its top, at the size of
    // the plain wordmark: the block seen through the plain wordmark's frame is its negative.
    const auto p = plain->getDrawableBounds();
    const auto k = block->getDrawableBounds();
    // The lettering frame inside the block: (782.48 - 729) / 2 = 26.74 from the left, 18.72 from
    // the top, at the plain wordmark's size.
    const juce::Rectangle<float> lettering { k.getX() + (k.getWidth() - p.getWidth()) / 2.0f, k.getY() + 18.72f,
                                             p.getWidth(), p.getHeight() };

    const auto letters = render (*plain, 729, 146, juce::Colours::black, juce::Colours::white, p);
    const auto cut = render (*block, 729, 146, juce::Colours::black, juce::Colours::white, lettering);

    // Only solidly dark or solidly light pixels of the plain render count; anti-aliased pixels
    // between 0.02 and 0.98 are skipped. Where the letters are dark the block must be light, and
    // the other way round.
    int ink = 0, mismatches = 0;
    for (int y = 0; y < letters.getHeight(); ++y)
        for (int x = 0; x < letters.getWidth(); ++x)
        {
            const auto a = letters.getPixelAt (x, y).getBrightness();
            const auto b = cut.getPixelAt (x, y).getBrightness();
            // Edge pixels may differ by a hair; a solid pixel must be clearly the other way.
            if (a < 0.02f)
            {
                ++ink;
                mismatches += b > 0.9f ? 0 : 1;
            }
            else if (a > 0.98f)
                mismatches += b < 0.1f ? 0 : 1;
        }

    // The ink must cover between a sixth and a half of the 729 x 146 image.
    EXPECT_GT (ink, 729 * 146 / 6) << "the lettering has real weight";
    EXPECT_LT (ink, 729 * 146 / 2);
    EXPECT_EQ (mismatches, 0);

    // Around the lettering the plate is solid.
    const auto whole = render (*block, 782, 181, juce::Colours::black, juce::Colours::white, k);
    // Rows 8 and 176 lie above and below the lettering band, sampled every 7 pixels, and must be
    // dark.
    for (int x = 20; x < 760; x += 7)
    {
        EXPECT_LT (whole.getPixelAt (x, 8).getBrightness(), 0.02f) << x;
        EXPECT_LT (whole.getPixelAt (x, 176).getBrightness(), 0.02f) << x;
    }
}

TEST (Wordmarks, PicturesForLooking)
{
    const auto plain = load ("orlentawordmark_svg");
    const auto block = load ("orlentablockwordmark_svg");
    ASSERT_TRUE (plain != nullptr && block != nullptr);

    const juce::Colour cream (0xffe7e1d3), cabinet (0xff2b2824);
    // Black on white near each drawing's own height, then cream on the cabinet colour at small
    // heights.
    testsupport::writePng (renderAtHeight (*plain, 146.0f, juce::Colours::black, juce::Colours::white), "wordmark-plain-146.png");
    testsupport::writePng (renderAtHeight (*plain, 24.0f, cream, cabinet), "wordmark-plain-24.png");
    testsupport::writePng (renderAtHeight (*block, 181.0f, juce::Colours::black, juce::Colours::white), "wordmark-block-181.png");
    testsupport::writePng (renderAtHeight (*block, 38.0f, cream, cabinet), "wordmark-block-38.png");
    testsupport::writePng (renderAtHeight (*block, 19.0f, cream, cabinet), "wordmark-block-19.png");
}
