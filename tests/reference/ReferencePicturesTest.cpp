// What the user sees, held to reference pictures: the tube in each display and state, and the
// whole editor at the smallest, the starting and the largest zoom, with and without the panel
// pictures. Every picture comes from the picture tool's scenes or the editor shots, run on a
// fixed clock and seed, so a run on a busy machine draws the same pixels as a run on an idle one.
//
// To accept a deliberate change of the pictures, rewrite the references and look at them:
//   MARVISTREL_UPDATE_REFERENCES=1 xvfb-run -a ctest --test-dir build -R reference
// On a mismatch the actual picture and an eight-times brightened difference land in
// build/test-output/ as reference-<name>-actual.png and reference-<name>-difference.png.

#include "PictureDifference.h"
#include "scenes/EditorShot.h"
#include "scenes/PictureScene.h"
#include "support/TestSupport.h"
#include "tube/TubeTestAccess.h"

#include <gtest/gtest.h>

namespace
{
struct Reference
{
    const char* file;                    // in tests/reference-pictures, without ".png"
    std::function<juce::Image()> render;
};

/** The tube at 644 x 483 in one shot of a picture-tool scene. */
std::function<juce::Image()> tubeShot (const char* scene, const char* shot)
{
    return [=]
    {
        const auto* found = findPictureScene (scene);
        if (found == nullptr)
            return juce::Image();

        juce::Image taken;
        SceneRun run (644, 483, 1, scene, [&] (const juce::String& name, Tube& tube)
        {
            if (name == shot)
                taken = TubeTestAccess::output (tube).createCopy();
        });
        found->run (run);
        return taken;
    };
}

std::function<juce::Image()> editorShot (const char* name)
{
    return [=]
    {
        for (const auto& shot : editorShots())
            if (juce::String (shot.name) == name)
                return shot.render();
        return juce::Image();
    };
}

const Reference references[] = {
    { "tube-wave", tubeShot ("wave-complex", "wave-complex") },
    { "tube-x-y", tubeShot ("xy-stereo", "xy-stereo") },
    { "tube-lab", tubeShot ("lab-stereo", "lab-stereo") },
    { "tube-rainbow", tubeShot ("channel-6-rainbow", "channel-6-rainbow") },
    { "tube-channel-u", tubeShot ("channel-u", "channel-u-clean") },
    { "tube-hold", tubeShot ("hold", "hold") },
    { "tube-switch-noise", tubeShot ("switch", "switch-noise") },
    { "tube-power-off-collapse", tubeShot ("power-off", "power-off-0.45") },
    { "editor-pictures-zoom-0.6", editorShot ("pictures-zoom-0.6") },
    { "editor-pictures-zoom-0.9", editorShot ("pictures-zoom-0.9-channel-1-wave") },
    { "editor-pictures-zoom-1.6", editorShot ("pictures-zoom-1.6") },
    { "editor-vector-zoom-0.6", editorShot ("vector-zoom-0.6") },
    { "editor-vector-zoom-0.9", editorShot ("vector-zoom-0.9-channel-1-wave") },
    { "editor-vector-zoom-1.6", editorShot ("vector-zoom-1.6") },
};

void PrintTo (const Reference& r, std::ostream* os)
{
    *os << r.file;
}

bool updating()
{
    return juce::SystemStats::getEnvironmentVariable ("MARVISTREL_UPDATE_REFERENCES", {}).isNotEmpty();
}

juce::File referenceFile (const Reference& r)
{
    return juce::File (MARVISTREL_REFERENCE_FOLDER).getChildFile (juce::String (r.file) + ".png");
}

/** The picture over black, without its alpha channel: a quarter less to store, and the editor's
    rounded corners still show in their colour. */
juce::Image opaque (const juce::Image& image)
{
    return image.isValid() ? image.convertedToFormat (juce::Image::RGB) : image;
}

/** The picture moved one pixel to the right (the first column repeated). */
juce::Image movedOnePixel (const juce::Image& image)
{
    auto moved = image.createCopy();
    juce::Graphics g (moved);
    g.drawImageAt (image, 1, 0);
    return moved;
}

class ReferencePictures : public ::testing::TestWithParam<Reference>
{
};
} // namespace

TEST_P (ReferencePictures, MatchWhatIsDrawn)
{
    const auto& reference = GetParam();
    const auto actual = opaque (reference.render());
    ASSERT_TRUE (actual.isValid()) << "no such scene or shot for " << reference.file;

    const auto file = referenceFile (reference);
    if (updating())
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (actual, out))
            << file.getFullPathName();
        return;
    }

    const auto expected = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (expected.isValid()) << file.getFullPathName()
                                     << " is missing; write it with MARVISTREL_UPDATE_REFERENCES=1 (see README, Tests)";

    const auto difference = PictureDifference::between (actual, expected);
    if (! difference.withinTolerance())
    {
        testsupport::writePng (actual, "reference-" + juce::String (reference.file) + "-actual.png");
        if (difference.picture.isValid())
            testsupport::writePng (difference.picture, "reference-" + juce::String (reference.file) + "-difference.png");
    }
    EXPECT_TRUE (difference.sameSize) << actual.getWidth() << " x " << actual.getHeight() << " drawn, "
                                      << expected.getWidth() << " x " << expected.getHeight() << " expected";
    EXPECT_LE (difference.mean, PictureDifference::maxMean);
    EXPECT_LE (difference.largest, PictureDifference::maxLargest);

    // The tolerance is tight enough for this picture: the same picture a pixel to the side fails.
    EXPECT_FALSE (PictureDifference::between (movedOnePixel (expected), expected).withinTolerance());
}

INSTANTIATE_TEST_SUITE_P (Pictures, ReferencePictures, ::testing::ValuesIn (references),
                          [] (const auto& info)
                          {
                              auto name = juce::String (info.param.file).replaceCharacters ("-.", "__");
                              return std::string (name.toRawUTF8());
                          });
