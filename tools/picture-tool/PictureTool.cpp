// The picture tool: runs a real processor fed with generated signals and a tube on it for a
// number of ticks on a fixed clock and seed, and writes what the tube shows as PNG files.
//
//   marvistrel_picture_tool <folder> [--size WxH] [--seed N] [--scene TEXT] [--picture] [--list]
//
// --picture also writes the 640 x 480 composed picture of each shot as <name>.picture.png.
//
// Scenes come from the table in tools/scenes (see PictureScene.h), shared with the reference
// pictures of the tests.

#include "scenes/PictureScene.h"
#include "tube/TubeTestAccess.h"

#include "support/XErrorLog.h"

#include <cstdio>
#include <cstdlib>

namespace
{
void writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);

    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
        std::fprintf (stderr, "could not write %s\n", file.getFullPathName().toRawUTF8());
}

int usage()
{
    std::fprintf (stderr, "usage: marvistrel_picture_tool <folder> [--size WxH] [--seed N] [--scene TEXT] [--picture] [--list]\n");
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    // Every X error is reported, and fails the run, apart from JUCE's own.
    xerrorlog::install();

    juce::ScopedJuceInitialiser_GUI juce;

    juce::String folderPath, filter;
    int width = 644, height = 483;
    juce::int64 seed = 1;
    bool list = false, composed = false;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        const bool hasValue = i + 1 < argc;

        if (arg == "--size" && hasValue)
        {
            const juce::String size (argv[++i]);
            width = size.upToFirstOccurrenceOf ("x", false, true).getIntValue();
            height = size.fromFirstOccurrenceOf ("x", false, true).getIntValue();
        }
        else if (arg == "--seed" && hasValue)
            seed = juce::String (argv[++i]).getLargeIntValue();
        else if (arg == "--scene" && hasValue)
            filter = argv[++i];
        else if (arg == "--picture")
            composed = true;
        else if (arg == "--list")
            list = true;
        else if (! arg.startsWith ("--") && folderPath.isEmpty())
            folderPath = arg;
        else
            return usage();
    }

    if (list)
    {
        for (const auto& scene : pictureScenes())
            std::printf ("%-28s %s\n", scene.name.toRawUTF8(), scene.description.toRawUTF8());
        return 0;
    }

    if (folderPath.isEmpty() || width <= 0 || height <= 0)
        return usage();

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (folderPath);
    folder.createDirectory();
    int written = 0;

    for (const auto& scene : pictureScenes())
    {
        if (filter.isNotEmpty() && ! scene.name.contains (filter))
            continue;

        SceneRun run (width, height, seed, scene.name, [&] (const juce::String& shot, Tube& tube)
        {
            writePng (TubeTestAccess::output (tube), folder.getChildFile (shot + ".png"));
            if (composed)
                writePng (TubeTestAccess::picture (tube), folder.getChildFile (shot + ".picture.png"));
        });
        scene.run (run);
        ++written;
    }

    std::printf ("%d scene(s) written to %s\n", written, folder.getFullPathName().toRawUTF8());
    const auto errors = xerrorlog::takeUnexpected();
    if (! errors.empty())
        std::fprintf (stderr, "%d X error(s)\n", (int) errors.size());
    return written > 0 && errors.empty() ? 0 : 1;
}
