/*
 * Tests the tube's screen maps, bloom grid and display pass through a TubeFixture and the TA
 * accessors. setSize builds per-output-pixel maps (sourceIndex, bloomIndex, gain, glare,
 * pictureSpans) and the output image; a sourceIndex of -2 marks bezel outside the rounded corners,
 * -1 glass without picture, and any other value a picture sample. updateBloom reduces the 640 ×
 * 480 picture to 4 × 4-pixel cells, 160 across, three floats each, and drawToScreen combines
 * picture, bloom, gain, glare, a three-column mask and a black level into the output.
 * drawPoweredOff paints the screen black. The last suite rebuilds every output pixel with a plain
 * reference formula and demands exact bytes over random pictures, sizes, display scales and lane
 * settings.
 */
#include "TubeFixture.h"
#include "tube/DisplayPassVectors.h"

#include <gtest/gtest.h>

namespace
{
// At this size the map holds plain picture indices such as 153920 = 240 × 640 + 320.
constexpr int panelWidth = 644;
constexpr int panelHeight = 483;

// Expected map entries for one output pixel; sourceIndex -2 is bezel, -1 glass without picture,
// otherwise picture row × 640 + column.
struct MapCase
{
    int x, y;
    int sourceIndex;
    int bloomIndex;   // checked only for picture pixels
    float gain;
    float glare;      // negative: not checked
};

class TubeScreenMap : public ::testing::TestWithParam<MapCase> {};

TEST_P (TubeScreenMap, PanelSizedTubeMapsPixelsOntoTheCurvedPicture)
{
    const auto c = GetParam();
    TubeFixture f;
    f.t().setSize (panelWidth, panelHeight);

    const auto& maps = TA::screenMaps (f.t());
    const auto i = (size_t) (c.y * panelWidth + c.x);

    // bloomIndex is only meaningful for picture pixels; for bezel and glass the map must hold 0.
    EXPECT_EQ (maps.sourceIndex[i], c.sourceIndex);
    if (c.sourceIndex >= 0)
        EXPECT_EQ (maps.bloomIndex[i], c.bloomIndex);
    else
        EXPECT_EQ (maps.bloomIndex[i], 0);
    // Gain and glare come from the curved geometry as floats, so they are compared within 0.006
    // and 0.06.
    EXPECT_NEAR (maps.gain[i], c.gain, 0.006f);
    if (c.glare >= 0.0f)
        EXPECT_NEAR (maps.glare[i], c.glare, 0.06f);
}

// Both extreme corners are bezel; (29, 0) is glass at gain 0.525; (322, 241) and (322, 242) both
// show picture pixel 153920 (row 240, column 320) in bloom cell 9680 = 60 × 160 + 80, yet the odd
// row's gain is 0.80 against 0.999 on the even one; (1, 100) is glass without glare; (322, 0)
// shows picture row 0, column 320, cell 80, with glare 3.2 at the top edge.
INSTANTIATE_TEST_SUITE_P (WorkedValues, TubeScreenMap,
                          ::testing::Values (MapCase { 0, 0, -2, 0, 0.0f, 0.0f },
                                             MapCase { 643, 482, -2, 0, 0.0f, 0.0f },
                                             MapCase { 29, 0, -1, 0, 0.525f, -1.0f },
                                             MapCase { 322, 241, 153920, 9680, 0.80f, 0.0f },
                                             MapCase { 322, 242, 153920, 9680, 0.999f, 0.0f },
                                             MapCase { 1, 100, -1, 0, 0.56f, 0.0f },
                                             MapCase { 322, 0, 320, 80, 0.15f, 3.2f }));

TEST (TubeScreenMaps, MiddleRowShowsThePictureAcrossTheWholeWidth)
{
    TubeFixture f;
    f.t().setSize (panelWidth, panelHeight);
    const auto& source = TA::screenMaps (f.t()).sourceIndex;

    // 644 output columns over 640 picture columns means some picture columns repeat, so the column
    // may only stay or rise, never fall back.
    int previousColumn = -1;
    for (int x = 0; x < panelWidth; ++x)
    {
        const int t = source[(size_t) (241 * panelWidth + x)];
        ASSERT_GE (t, 0) << "column " << x;
        EXPECT_EQ (t / 640, 240);
        EXPECT_GE (t % 640, previousColumn);
        previousColumn = t % 640;
    }
    // The row must reach both picture edges, column 0 at the left and 639 at the right.
    EXPECT_EQ (source[241 * panelWidth] % 640, 0);
    EXPECT_EQ (source[241 * panelWidth + panelWidth - 1] % 640, 639);
}

TEST (TubeScreenMaps, CornersAreQuarterEllipsesAndTheMapsFollowTheSize)
{
    TubeFixture f;
    // Resizing rebuilds the maps and the output image at the new size, one map entry per output
    // pixel.
    f.t().setSize (1024, 768);
    const auto& source = TA::screenMaps (f.t()).sourceIndex;
    ASSERT_EQ (source.size(), 1024u * 768u);
    EXPECT_EQ (TA::output (f.t()).getBounds(), juce::Rectangle<int> (1024, 768));

    // Corner ellipse 30 across, 26 down: (8, 0) is outside, (30, 0) and (0, 26) are not.
    EXPECT_EQ (source[8], -2);
    EXPECT_NE (source[30], -2);
    EXPECT_NE (source[26 * 1024], -2);
    // The bottom-right pixel is bezel, while 30 columns in from it the pixel is glass (-1), not
    // picture.
    EXPECT_EQ (source[767 * 1024 + 1023], -2);
    EXPECT_EQ (source[767 * 1024 + 1023 - 30], -1);
}

TEST (TubeScreenMaps, ZeroSizeKeepsThePreviousOutputAndMaps)
{
    TubeFixture f;
    f.t().setSize (panelWidth, panelHeight);
    const auto before = TA::output (f.t());

    // A zero height is ignored: the output stays the very same image (juce::Image equality
    // compares shared pixel data) and the maps are kept.
    f.t().setSize (panelWidth, 0);
    EXPECT_TRUE (TA::output (f.t()) == before);

    // Frames still land in it, mapped as before: bezel at the corner, lit screen in the middle.
    f.ticks (30);
    // before shares pixel data with the output, so the frames drawn by the ticks show up in it:
    // bezel colour at the corner and lit green in the middle.
    EXPECT_TRUE (TA::output (f.t()) == before);
    EXPECT_EQ (before.getPixelAt (0, 0).getARGB(), 0xff0a0a09u);
    EXPECT_GT (before.getPixelAt (panelWidth / 2, panelHeight / 2).getGreen(), 20);
}

TEST (TubeScreenMaps, OnlyABackdropOfTheSameSizeGivesBezelPixels)
{
    TubeFixture f;
    f.t().setSize (panelWidth, panelHeight);

    // What the corner shows after a frame: the plain bezel, or the backdrop when it fits.
    const auto corner = [&f]
    {
        // Each call draws one frame so the latest backdrop takes effect before the corner is read.
        f.tick();
        return TA::output (f.t()).getPixelAt (0, 0).getARGB();
    };

    juce::Image wrongSize (juce::Image::ARGB, 100, 100, true);
    wrongSize.clear (wrongSize.getBounds(), juce::Colour (0xff336699));
    // A 100 × 100 backdrop doesn't match the 644 × 483 output, so the corner keeps the plain bezel
    // colour.
    f.t().setBackdrop (wrongSize);
    EXPECT_EQ (corner(), 0xff0a0a09u);

    juce::Image backdrop (juce::Image::ARGB, panelWidth, panelHeight, true);
    backdrop.clear (backdrop.getBounds(), juce::Colour (0xff336699));
    // A same-size backdrop takes over the bezel pixels only.
    f.t().setBackdrop (backdrop);
    EXPECT_EQ (corner(), 0xff336699u);
    // Under the glass the screen shows, not the backdrop.
    EXPECT_NE (TA::output (f.t()).getPixelAt (322, 241).getARGB(), 0xff336699u);
}

//==================================================================================================

TEST (TubeBloom, UniformPictureGivesCellsOfThatColour)
{
    TubeFixture f;
    // The bloom keeps each cell's channels in picture byte order, blue first: 0xff204080 (red
    // 0x20, green 0x40, blue 0x80) gives 128, 64, 32, and an even picture averages to its own
    // bytes in every cell, edges included.
    TA::picture (f.t()).clear ({ 0, 0, 640, 480 }, juce::Colour (0xff204080));
    TA::updateBloom (f.t());

    const auto& bloom = TA::bloom (f.t());
    for (size_t cell = 0; cell < bloom.size() / 3; ++cell)
    {
        ASSERT_NEAR (bloom[cell * 3 + 0], 128.0f, 1e-3f);
        ASSERT_NEAR (bloom[cell * 3 + 1], 64.0f, 1e-3f);
        ASSERT_NEAR (bloom[cell * 3 + 2], 32.0f, 1e-3f);
    }
}

TEST (TubeBloom, OneLitCellSpreadsOverANineByNineBlock)
{
    TubeFixture f;
    TA::picture (f.t()).clear ({ 0, 0, 640, 480 }, juce::Colour (0xff000000));
    // A 4 × 4 red block at picture (320, 240) fills exactly bloom cell (80, 60).
    TA::picture (f.t()).clear ({ 80 * 4, 60 * 4, 4, 4 }, juce::Colour (0xffff0000));
    TA::updateBloom (f.t());

    const auto& bloom = TA::bloom (f.t());
    // Index (cy × 160 + cx) × 3 + 2 is the red float of cell (cx, cy).
    const auto red = [&] (int cx, int cy) { return bloom[(size_t) ((cy * 160 + cx) * 3 + 2)]; };

    // Two passes of a five-tap box make the weights 1 2 3 4 5 4 3 2 1 (/ 25) along each axis.
    EXPECT_NEAR (red (80, 60), 255.0f * 5 * 5 / 625.0f, 1e-3f);
    // Corner (84, 64) takes weight 1 × 1, so 255 / 625; (76, 62), four across and two down, takes
    // 1 × 3.
    EXPECT_NEAR (red (84, 64), 255.0f / 625.0f, 1e-4f);
    EXPECT_NEAR (red (76, 62), 255.0f * 1 * 3 / 625.0f, 1e-4f);

    // Over a 21 × 21 window, each cell within 4 of the centre on both axes is lit and each other
    // cell must be exactly zero.
    for (int cy = 50; cy <= 70; ++cy)
        for (int cx = 70; cx <= 90; ++cx)
        {
            const bool inside = std::abs (cx - 80) <= 4 && std::abs (cy - 60) <= 4;
            if (inside)
                EXPECT_GT (red (cx, cy), 0.3f) << cx << "," << cy;
            else
                EXPECT_EQ (red (cx, cy), 0.0f) << cx << "," << cy; // no residue: it would speckle the black level
        }
    // A pure red block leaves the centre cell's green at zero, so channels don't bleed into each
    // other.
    EXPECT_NEAR (bloom[(size_t) ((60 * 160 + 80) * 3 + 1)], 0.0f, 1e-6f);
}

TEST (TubeBloom, EdgesRepeatTheEndCell)
{
    TubeFixture f;
    TA::picture (f.t()).clear ({ 0, 0, 640, 480 }, juce::Colour (0xff000000));
    // Only cell (0, 0) is lit, blue, which is float channel 0.
    TA::picture (f.t()).clear ({ 0, 0, 4, 4 }, juce::Colour (0xff0000ff));
    TA::updateBloom (f.t());

    // Along each axis the first pass gives 0.6, 0.4, 0.2 of the corner cell (it is counted three
    // times at the end), the second 0.48 at the corner and 0.36 beside it.
    EXPECT_NEAR (TA::bloom (f.t())[0], 255.0f * 0.48f * 0.48f, 1e-3f);
    // Second pass at the corner: taps (0.6, 0.6, 0.6, 0.4, 0.2) / 5 = 0.48; one cell in: (0.6,
    // 0.6, 0.4, 0.2, 0) / 5 = 0.36; cell (1, 1) is index (160 + 1) × 3.
    EXPECT_NEAR (TA::bloom (f.t())[(size_t) (160 + 1) * 3], 255.0f * 0.36f * 0.36f, 1e-3f);
}

//==================================================================================================

TEST (TubeDisplayPass, BlackPictureShowsTheGreyGreenBlackLevel)
{
    TubeFixture f;
    f.t().setSize (panelWidth, panelHeight);
    TA::picture (f.t()).clear ({ 0, 0, 640, 480 }, juce::Colour (0xff000000));
    TA::updateBloom (f.t());
    TA::drawToScreen (f.t(), 1.0f);

    const auto& maps = TA::screenMaps (f.t());
    const juce::Image::BitmapData out (TA::output (f.t()), juce::Image::BitmapData::readOnly);
    int checked = 0;

    for (int y = 0; y < panelHeight; ++y)
        for (int x = 0; x < panelWidth; ++x)
        {
            const auto i = (size_t) (y * panelWidth + x);
            // Bezel, glass and glare pixels add other light and are skipped; the remaining picture
            // pixels, over 200000, must all show the same level.
            if (maps.sourceIndex[i] < 0 || maps.glare[i] > 0.0f)
                continue;
            const auto* p = out.getPixelPointer (x, y);
            // Bytes are blue, green, red, alpha: the black levels 2.5, 5 and 4.5 added to zero
            // light truncate to red 2, green 5, blue 4.
            ASSERT_EQ (p[2], 2);
            ASSERT_EQ (p[1], 5);
            ASSERT_EQ (p[0], 4);
            ASSERT_EQ (p[3], 255);
            ++checked;
        }
    EXPECT_GT (checked, 200000);
}

TEST (TubeDisplayPass, CornersAndGlassWithoutABackdrop)
{
    TubeFixture f;
    f.t().setSize (panelWidth, panelHeight);
    TA::drawToScreen (f.t(), 1.0f);
    // Without a backdrop, bezel pixels take the fixed colour 0xff0a0a09.
    EXPECT_EQ (TA::output (f.t()).getPixelAt (0, 0), juce::Colour (0xff0a0a09));

    // Glass without picture shows only the glare times the gain: none at (1, 100).
    EXPECT_EQ (TA::output (f.t()).getPixelAt (1, 100), juce::Colour (0xff000000));

    // Powered off without a backdrop, both bezel and screen turn black.
    TA::drawPoweredOff (f.t());
    EXPECT_EQ (TA::output (f.t()).getPixelAt (0, 0), juce::Colour (0xff000000));
    EXPECT_EQ (TA::output (f.t()).getPixelAt (322, 241), juce::Colour (0xff000000));
}

TEST (TubeDisplayPass, GlassAndCornersComeBackAfterTheSetWasOff)
{
    // A frame redraws only the picture's columns once glass and corners are drawn; after a
    // switched-off frame painted them black, the next lit frame draws them again.
    TubeFixture f;
    f.t().setSize (panelWidth, panelHeight);
    TA::drawToScreen (f.t(), 1.0f);
    const auto lit = TA::output (f.t()).createCopy();
    // One span per output row; end is exclusive, as 644 marks the full middle row.
    const auto& spans = TA::screenMaps (f.t()).pictureSpans;
    ASSERT_EQ (spans.size(), (size_t) panelHeight);
    EXPECT_EQ (spans[241].begin, 0);   // the middle row is picture from edge to edge
    EXPECT_EQ (spans[241].end, panelWidth);
    EXPECT_GT (spans[0].begin, 29);    // the top row starts past the rounded corner and the glass

    TA::drawPoweredOff (f.t());
    // The bezel corner, glass at (29, 0) and (1, 100), the far corner and the centre must all
    // match the first lit frame again.
    TA::drawToScreen (f.t(), 1.0f);
    for (auto [x, y] : { std::pair { 0, 0 }, { 29, 0 }, { 1, 100 }, { 643, 482 }, { 322, 241 } })
        EXPECT_EQ (TA::output (f.t()).getPixelAt (x, y), lit.getPixelAt (x, y)) << x << ", " << y;
}

TEST (TubeDisplayPass, BackdropShowsAroundTheScreenOnAndOff)
{
    TubeFixture f;
    f.t().setSize (panelWidth, panelHeight);
    juce::Image backdrop (juce::Image::ARGB, panelWidth, panelHeight, true);
    backdrop.clear (backdrop.getBounds(), juce::Colour (0xff804020));
    f.t().setBackdrop (backdrop);

    TA::drawToScreen (f.t(), 1.0f);
    EXPECT_EQ (TA::output (f.t()).getPixelAt (0, 0), juce::Colour (0xff804020));
    TA::drawPoweredOff (f.t());
    // Powered off, the backdrop still fills the bezel while the screen goes black.
    EXPECT_EQ (TA::output (f.t()).getPixelAt (643, 482), juce::Colour (0xff804020));
    EXPECT_EQ (TA::output (f.t()).getPixelAt (322, 241), juce::Colour (0xff000000));
}

/** The output bytes (red, green, blue) of the middle-row pixel whose source column is given. */
struct MiddleRow
{
    Tube& tube;

    // Scans row 242, an even row with gain near 0.999, for the first output pixel showing picture
    // row 240 at the given column; if none does, the test fails and a default Colour is returned.
    juce::Colour atSourceColumn (int column)
    {
        const auto& source = TA::screenMaps (tube).sourceIndex;
        for (int x = 0; x < panelWidth; ++x)
            if (source[(size_t) (242 * panelWidth + x)] == 240 * 640 + column)
                return TA::output (tube).getPixelAt (x, 242);
        ADD_FAILURE() << "no output pixel shows column " << column;
        return {};
    }
};

struct FringeCase
{
    int focus;
    bool fringes;
};

class TubeFringes : public ::testing::TestWithParam<FringeCase> {};

TEST_P (TubeFringes, LowFocusTakesRedAndBlueOneColumnAside)
{
    TubeFixture f;
    f.t().setSize (panelWidth, panelHeight);
    // Focus goes in through the processor's parameter, and the tick at time 0.0 must bring it into
    // the tube before the picture is drawn.
    TubeFixture::set (f.processor.focusValue, (float) GetParam().focus);
    f.tick (0.0);

    auto& picture = TA::picture (f.t());
    picture.clear ({ 0, 0, 640, 480 }, juce::Colour (0xff000000));
    // A single white column at 320 on black, with the bloom zeroed so only the picture's own light
    // reaches the output.
    picture.clear ({ 320, 0, 1, 480 }, juce::Colour (0xffffffff));
    std::fill (TA::bloom (f.t()).begin(), TA::bloom (f.t()).end(), 0.0f);
    TA::drawToScreen (f.t(), 1.0f);

    MiddleRow row { f.t() };
    // With fringes, red is read one column right and blue one column left, so column 319 shows
    // 320's red, 321 shows its blue, and 320 itself loses red while green stays put.
    const auto left = row.atSourceColumn (319);
    const auto lit = row.atSourceColumn (320);
    const auto right = row.atSourceColumn (321);

    EXPECT_EQ (left.getRed() > 100, GetParam().fringes);
    EXPECT_LT (left.getGreen(), 10);
    EXPECT_LT (left.getBlue(), 10);
    EXPECT_EQ (right.getBlue() > 100, GetParam().fringes);
    EXPECT_LT (right.getRed(), 10);
    EXPECT_GT (lit.getGreen(), 200);
    EXPECT_EQ (lit.getRed() > 200, ! GetParam().fringes);
}

// Focus 0 to 3 gives fringes and 4 to 7 doesn't, as in the reference's focus / 7 > 0.5 test (3 / 7
// ≈ 0.43, 4 / 7 ≈ 0.57).
INSTANTIATE_TEST_SUITE_P (Focus, TubeFringes,
                          ::testing::Values (FringeCase { 0, true }, FringeCase { 3, true },
                                             FringeCase { 4, false }, FringeCase { 7, false }));

struct BloomWeightCase
{
    int focus;
    int bright;
    bool pictureMode;
    float weight;
};

class TubeBloomWeight : public ::testing::TestWithParam<BloomWeightCase> {};

TEST_P (TubeBloomWeight, GlowStrengthFollowsFocusBrightAndPictureMode)
{
    const auto c = GetParam();
    TubeFixture f;
    f.t().setSize (panelWidth, panelHeight);
    TubeFixture::set (f.processor.focusValue, (float) c.focus);
    TubeFixture::set (f.processor.brightValue, (float) c.bright);
    f.tick (0.0);
    TA::pictureMode (f.t()) = c.pictureMode;

    TA::picture (f.t()).clear ({ 0, 0, 640, 480 }, juce::Colour (0xff000000));
    // A black picture with every bloom float at 100 isolates the bloom term: output = gain ×
    // weight × 100 × mask + black level.
    std::fill (TA::bloom (f.t()).begin(), TA::bloom (f.t()).end(), 100.0f);
    TA::drawToScreen (f.t(), 1.0f);

    // Middle pixel of an even row: gain about 0.999, no glare; column 322 carries the green mask stripe 1.04.
    const auto i = (size_t) (242 * panelWidth + 322);
    const float gain = TA::screenMaps (f.t()).gain[i];
    const auto pixel = TA::output (f.t()).getPixelAt (322, 242);
    EXPECT_NEAR (pixel.getGreen(), gain * c.weight * 100.0f * 1.04f + 5.0f, 1.0f);
    EXPECT_NEAR (pixel.getRed(), gain * c.weight * 100.0f * 0.98f + 2.5f, 1.0f);
}

// Weight is 0.1 in picture mode; otherwise (1 − 0.8 × focus / 7) × (bright / 7 × 0.9 + 0.35):
// focus 7 gives 0.2, focus 0 gives 1, bright 7 gives 1.25, bright 0 gives 0.35.
INSTANTIATE_TEST_SUITE_P (Cases, TubeBloomWeight,
                          ::testing::Values (BloomWeightCase { 7, 7, false, 0.2f * 1.25f },
                                             BloomWeightCase { 7, 0, false, 0.2f * 0.35f },
                                             BloomWeightCase { 0, 7, false, 1.25f },
                                             BloomWeightCase { 0, 7, true, 0.1f },
                                             BloomWeightCase { 7, 0, true, 0.1f }));

} // namespace

namespace
{
/** The display pass written pixel by pixel in the plainest form, to hold the fast one to. */
juce::uint32 referencePixel (Tube& tube, int x, int y, float brightness, float bloomWeight, int shift)
{
    const auto& maps = TA::screenMaps (tube);
    const int width = TA::output (tube).getWidth();
    const auto i = (size_t) (y * width + x);
    const int t = maps.sourceIndex[i];
    const auto clampByte = [] (float v) { return (juce::uint32) (int) std::clamp (v, 0.0f, 255.0f); };

    // Bezel pixels take the backdrop's pixel when bezelPixels holds any, else the fixed bezel
    // colour, with alpha forced opaque.
    if (t == -2)
        return (TA::bezelPixels (tube).empty() ? 0xff0a0a09u : TA::bezelPixels (tube)[i]) | 0xff000000u;

    // Glass without picture is grey: glare × gain in each channel and nothing else.
    if (t == -1)
    {
        const auto grey = clampByte (maps.glare[i] * maps.gain[i]);
        return 0xff000000u | grey << 16 | grey << 8 | grey;
    }

    const auto& picture = TA::picture (tube);
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readOnly);
    const auto byteAt = [&] (int col, int row, int channel)
    {
        // Red (byte 2) is read shift columns right and blue (byte 0) shift columns left, clamped
        // to 639 and 0; green stays at the column.
        const int aside = channel == 2 ? std::min (col + shift, 639) : (channel == 0 ? std::max (col - shift, 0) : col);
        return (float) data.getPixelPointer (aside, row)[channel];
    };

    // At the tube's own size one picture pixel; at another size four, blended across and down.
    const bool areaSampled = ! TA::outputLayout (tube).isLogical();
    // Off the logical layout, t packs a first tap plus right and lower weights, which ScreenMaps
    // unpacks; on it, t is the picture index itself.
    const int first = areaSampled ? ScreenMaps::tapIndex (t) : t;
    const int row = first / 640, col = first % 640;
    const int across = areaSampled ? ScreenMaps::rightWeight (t) : 0;
    const int down = areaSampled ? ScreenMaps::lowerWeight (t) : 0;
    const auto light = [&] (int channel)
    {
        if (! areaSampled)
            return byteAt (col, row, channel);
        // Blended in fixed point: each row across in 32nds, kept to 8ths, then down in 32nds.
        const auto rowLight = [&] (int r) { return ((int) byteAt (col, r, channel) * (32 - across) + (int) byteAt (col + 1, r, channel) * across) >> 2; };
        return (float) (rowLight (row) * (32 - down) + rowLight (row + 1) * down) / 256.0f;
    };
    const float red = light (2);
    const float green = light (1);
    const float blue = light (0);
    // Cell floats are blue, green, red, so cell[2] feeds red.
    const float* cell = TA::bloom (tube).data() + maps.bloomIndex[i] * 3;
    // Brightness and the pixel's gain scale picture light and bloom together.
    const float k = brightness * maps.gain[i];
    // Column x % 3 picks which channel the mask raises by 1.04; the other two drop to 0.98.
    const float maskRed = x % 3 == 0 ? 1.04f : 0.98f;
    const float maskGreen = x % 3 == 1 ? 1.04f : 0.98f;
    const float maskBlue = x % 3 == 2 ? 1.04f : 0.98f;

    // Each channel is k × (light + weight × bloom) × mask, plus black level 2.5, 5 or 4.5 and the
    // glare, clamped to 0–255 and truncated.
    return 0xff000000u
         | clampByte (k * (red + bloomWeight * cell[2]) * maskRed + 2.5f + maps.glare[i]) << 16
         | clampByte (k * (green + bloomWeight * cell[1]) * maskGreen + 5.0f + maps.glare[i]) << 8
         | clampByte (k * (blue + bloomWeight * cell[0]) * maskBlue + 4.5f + maps.glare[i]);
}

// One setup for the exact comparison: output size, focus and bright knob values, picture mode, the
// brightness passed to drawToScreen, whether a same-size backdrop is set, and display-pass
// settings.
struct ExactCase
{
    int width, height;
    int focus, bright;
    bool pictureMode;
    float brightness;
    bool backdrop;
    float displayScale = 1.0f; // shown scaled: the output is made at the physical size
    // False switches off displaypass's eight-lane path, so the other path is held to the same
    // formula.
    bool eightLanes = true;
};

class TubeDisplayPassExact : public ::testing::TestWithParam<ExactCase> {};

TEST_P (TubeDisplayPassExact, EveryPixelIsWhatThePlainFormulaGives)
{
    const auto c = GetParam();
    TubeFixture f;
    TA::displayScale (f.t()) = c.displayScale;
    f.t().setSize (c.width, c.height);
    if (c.backdrop)
    {
        juce::Image backdrop (juce::Image::ARGB, c.width, c.height, true);
        backdrop.clear (backdrop.getBounds(), juce::Colour (0xff6b4a2f));
        f.t().setBackdrop (backdrop);
    }
    TubeFixture::set (f.processor.focusValue, (float) c.focus);
    TubeFixture::set (f.processor.brightValue, (float) c.bright);
    f.tick (0.0);
    TA::pictureMode (f.t()) = c.pictureMode;

    // Random light everywhere, bright streaks that saturate, and the bloom they make.
    juce::Random random (99);
    {
        juce::Image::BitmapData data (TA::picture (f.t()), juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
            {
                auto* p = data.getPixelPointer (x, y);
                // Rows in bands where (y / 7) % 9 == 0 (0–6, 63–69 and so on) get blue 255 and
                // green 250 with red left random; seed 99 makes every run draw the same picture.
                const bool hot = (y / 7) % 9 == 0;
                p[0] = (juce::uint8) (hot ? 255 : random.nextInt (256));
                p[1] = (juce::uint8) (hot ? 250 : random.nextInt (256));
                p[2] = (juce::uint8) random.nextInt (256);
                p[3] = 255;
            }
    }
    TA::updateBloom (f.t());
    // The switch is global, so it goes back to true right after the pass and later tests keep the
    // default.
    displaypass::allowEightLanes = c.eightLanes;
    TA::drawToScreen (f.t(), c.brightness);
    displaypass::allowEightLanes = true;

    // Weight and shift follow from the knobs as in the bloom-weight and fringe cases: focus 2
    // gives 2 / 7 ≈ 0.29, so shift 1.
    const float focus = (float) c.focus / 7.0f;
    const float weight = c.pictureMode ? 0.1f : (1.0f - 0.8f * focus) * ((float) c.bright / 7.0f * 0.9f + 0.35f);
    const int shift = focus > 0.5f ? 0 : 1;
    const juce::Image::BitmapData out (TA::output (f.t()), juce::Image::BitmapData::readOnly);

    int mismatches = 0;
    // The output must be the layout's size, which with a display scale other than 1 may differ
    // from the width and height asked for.
    ASSERT_EQ (TA::output (f.t()).getBounds(), juce::Rectangle<int> (TA::outputLayout (f.t()).width, TA::outputLayout (f.t()).height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
        {
            const auto expected = referencePixel (f.t(), x, y, c.brightness, weight, shift);
            const auto actual = *reinterpret_cast<const juce::uint32*> (out.getPixelPointer (x, y));
            // Only the first four mismatches are reported, but all are counted.
            if (expected != actual && ++mismatches < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " expected " << expected << " got " << actual;
        }
    EXPECT_EQ (mismatches, 0);
}

// Cases mix the panel size with larger and smaller outputs, display scales 0.9 and 1.25, picture
// mode, backdrops and the eight-lane path switched off.
INSTANTIATE_TEST_SUITE_P (Cases, TubeDisplayPassExact,
                          ::testing::Values (ExactCase { 644, 483, 4, 4, false, 0.985f, true },
                                             ExactCase { 644, 483, 2, 7, false, 1.0f, false },
                                             ExactCase { 1024, 768, 0, 0, false, 0.065f, true },
                                             ExactCase { 333, 250, 7, 5, true, 0.97f, false },
                                             ExactCase { 1024, 768, 3, 4, true, 0.99f, false },
                                             ExactCase { 644, 483, 4, 4, false, 0.985f, true, 0.9f },
                                             ExactCase { 644, 483, 2, 6, false, 1.0f, true, 1.25f },
                                             ExactCase { 644, 483, 4, 4, false, 0.985f, true, 1.0f, false },
                                             ExactCase { 333, 250, 1, 7, false, 0.97f, true, 0.9f, false },
                                             ExactCase { 1024, 768, 3, 4, true, 0.99f, false, 1.0f, false }));
} // namespace
