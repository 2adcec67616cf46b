/*
 * Compares two pictures pixel by pixel and reports the mean and the largest difference of any red,
 * green or blue byte, along with a picture of the differences. It reads each pixel as a colour, so
 * any pixel formats can be compared. If either picture is invalid or their sizes differ, it
 * returns at once with only sameSize false.
 */
#include "PictureDifference.h"

#include <cstdlib>

PictureDifference PictureDifference::between (const juce::Image& actual, const juce::Image& expected)
{
    PictureDifference d;
    d.sameSize = actual.isValid() && expected.isValid() && actual.getBounds() == expected.getBounds();
    if (! d.sameSize)
        return d;

    const int w = actual.getWidth(), h = actual.getHeight();
    d.picture = juce::Image (juce::Image::RGB, w, h, true, juce::SoftwareImageType());
    const juce::Image::BitmapData a (actual, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData e (expected, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out (d.picture, juce::Image::BitmapData::writeOnly);

    juce::int64 sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto ca = a.getPixelColour (x, y), ce = e.getPixelColour (x, y);
            const int dr = std::abs (ca.getRed() - ce.getRed());
            const int dg = std::abs (ca.getGreen() - ce.getGreen());
            const int db = std::abs (ca.getBlue() - ce.getBlue());
            sum += dr + dg + db;
            d.largest = std::max ({ d.largest, dr, dg, db });
            // Each difference is multiplied by 8 and capped at 255, so a step of 2 shows as 16,
            // and any step of 32 or more shows at full brightness.
            out.setPixelColour (x, y, juce::Colour ((juce::uint8) std::min (255, dr * 8), (juce::uint8) std::min (255, dg * 8),
                                                    (juce::uint8) std::min (255, db * 8)));
        }
    // The sum is divided by three bytes per pixel: for 644 x 483 pixels, a sum of 9333 gives a
    // mean of about 0.01.
    d.mean = (double) sum / (3.0 * w * h);
    return d;
}
