// Draws the channel-U pictures: the scene (channel-u.png, 416 x 416) and the head sheet
// (channel-u-vorra.png, 40 poses of 216 x 232 stacked vertically), both 8-bit RGB PNGs.
//
// usage: marvistrel_channelu_artwork [output folder] [contact sheet file] [large scene file]
//        marvistrel_channelu_artwork --check [folder]   (exit 1 if the stored pictures are stale)
//   output folder defaults to resources/channel-u (run from the repository root); the optional
//   contact sheet lays all 40 poses out in a grid, and the large scene is the whole scene at twice
//   its size with the chalk arm raised (pose 20), for looking at the details.
//
// Each picture is drawn at twice its size and averaged down, which gives smoother edges and finer
// detail than drawing at 1:1. Every pose is drawn as a whole scene and cut out, so a frame and the
// scene agree wherever the pose does not move anything; the program checks that and refuses to
// write pictures that would not line up.

#include "SceneArt.h"

#include <iostream>

namespace
{
using namespace juce;

constexpr int oversample = 2;
constexpr int poseCount = 40;

Image renderLarge (const sceneart::Pose& pose)
{
    const int size = sceneart::sceneSize;
    Image big (Image::ARGB, size * oversample, size * oversample, true, SoftwareImageType());
    Graphics g (big);
    g.addTransform (AffineTransform::scale ((float) oversample));
    sceneart::drawScene (g, pose);
    return big;
}

Image render (const sceneart::Pose& pose)
{
    const int size = sceneart::sceneSize;
    const auto big = renderLarge (pose);

    Image result (Image::RGB, size, size, false, SoftwareImageType());
    const Image::BitmapData src (big, Image::BitmapData::readOnly);
    Image::BitmapData dst (result, Image::BitmapData::writeOnly);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            int sum[3] = { 0, 0, 0 };
            for (int dy = 0; dy < oversample; ++dy)
            {
                for (int dx = 0; dx < oversample; ++dx)
                {
                    const auto c = src.getPixelColour (x * oversample + dx, y * oversample + dy);
                    sum[0] += c.getRed();
                    sum[1] += c.getGreen();
                    sum[2] += c.getBlue();
                }
            }
            constexpr int n = oversample * oversample;
            dst.setPixelColour (x, y, Colour ((uint8) ((sum[0] + n / 2) / n), (uint8) ((sum[1] + n / 2) / n), (uint8) ((sum[2] + n / 2) / n)));
        }
    }
    return result;
}

/** Number of pixels outside the head region in which a pose differs from the scene. */
int differencesOutsideHead (const Image& pose, const Image& scene)
{
    int count = 0;
    for (int y = 0; y < scene.getHeight(); ++y)
        for (int x = 0; x < scene.getWidth(); ++x)
            if (! sceneart::headRegion.contains (x, y) && pose.getPixelAt (x, y) != scene.getPixelAt (x, y))
                ++count;
    return count;
}

bool writePng (const Image& image, const File& file)
{
    file.deleteFile();
    FileOutputStream out (file);
    return out.openedOk() && PNGImageFormat().writeImageToStream (image, out);
}

/** The scene and the head sheet, or null images when a pose strays outside the head region. */
std::pair<Image, Image> drawPictures()
{
    const auto scene = render ({});
    const auto region = sceneart::headRegion;
    Image sheet (Image::RGB, region.getWidth(), region.getHeight() * poseCount, false, SoftwareImageType());

    for (int i = 0; i < poseCount; ++i)
    {
        const auto pose = sceneart::Pose::fromFrameIndex (i);
        jassert (pose.frameIndex() == i);
        const auto picture = render (pose);
        if (const auto stray = differencesOutsideHead (picture, scene); stray > 0)
        {
            std::cerr << "pose " << i << " changes " << stray << " pixels outside the head region\n";
            return {};
        }
        Graphics g (sheet);
        g.drawImage (picture, 0, region.getHeight() * i, region.getWidth(), region.getHeight(),
                     region.getX(), region.getY(), region.getWidth(), region.getHeight());
    }
    return { scene, sheet };
}

/** True when the file holds the picture, allowing 2 levels per channel for other compilers' rounding. */
bool matchesFile (const Image& picture, const File& file)
{
    const auto stored = ImageFileFormat::loadFrom (file);
    if (stored.getBounds() != picture.getBounds())
    {
        std::cerr << file.getFullPathName() << " is missing or has another size\n";
        return false;
    }
    for (int y = 0; y < picture.getHeight(); ++y)
    {
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const auto a = picture.getPixelAt (x, y), b = stored.getPixelAt (x, y);
            if (std::abs (a.getRed() - b.getRed()) > 2 || std::abs (a.getGreen() - b.getGreen()) > 2 || std::abs (a.getBlue() - b.getBlue()) > 2)
            {
                std::cerr << file.getFullPathName() << " differs from the drawing at (" << x << ", " << y << "): regenerate it\n";
                return false;
            }
        }
    }
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    // --check compares the pictures in the folder with what the code draws now, writing nothing.
    const bool check = argc > 1 && String (argv[1]) == "--check";
    const int first = check ? 2 : 1;
    const auto here = File::getCurrentWorkingDirectory();
    const File folder = here.getChildFile (argc > first ? argv[first] : "resources/channel-u");

    const auto [scene, sheet] = drawPictures();
    if (scene.isNull())
        return 1;

    if (check)
        return matchesFile (scene, folder.getChildFile ("channel-u.png")) && matchesFile (sheet, folder.getChildFile ("channel-u-vorra.png")) ? 0 : 1;

    folder.createDirectory();
    if (! writePng (scene, folder.getChildFile ("channel-u.png")) || ! writePng (sheet, folder.getChildFile ("channel-u-vorra.png")))
    {
        std::cerr << "cannot write into " << folder.getFullPathName() << "\n";
        return 1;
    }

    const auto region = sceneart::headRegion;
    if (argc > 2)
    {
        // All poses side by side, eight to a row, frame index growing left to right.
        Image contact (Image::RGB, region.getWidth() * 8, region.getHeight() * (poseCount / 8), true, SoftwareImageType());
        Graphics g (contact);
        for (int i = 0; i < poseCount; ++i)
            g.drawImage (sheet, region.getWidth() * (i % 8), region.getHeight() * (i / 8), region.getWidth(), region.getHeight(),
                         0, region.getHeight() * i, region.getWidth(), region.getHeight());
        writePng (contact, here.getChildFile (argv[2]));
    }

    if (argc > 3)
        writePng (renderLarge (sceneart::Pose::fromFrameIndex (20)), here.getChildFile (argv[3]));

    std::cout << "wrote " << folder.getChildFile ("channel-u.png").getFullPathName() << " and channel-u-vorra.png\n";
    return 0;
}
