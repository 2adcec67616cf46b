#include "tube/TestCard.h"
#include "tube/Tube.h"

void Tube::buildTestCard()
{
    testCard = juce::Image (juce::Image::ARGB, pictureWidth, pictureHeight, true, juce::SoftwareImageType());
    {
        juce::Graphics g (testCard);
        testcard::draw (g, testPictures());
    }
    grain = testcard::makeGrain();
}

void Tube::addGrain (float centreX, float centreY, float radius, float firstRow, float endRow)
{
    juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);

    // One draw per frame moves the fixed pattern, so the grain crawls instead of standing still.
    const int offset = random.nextInt (testcard::grainSize);

    const int top = juce::jmax ((int) firstRow, 0);
    const int bottom = juce::jmin ((int) endRow, pictureHeight);
    for (int y = top; y < bottom; ++y)
    {
        const auto span = testcard::gradeSpan (centreX, centreY, radius, y);
        auto* pixel = pixels.getPixelPointer (span.getStart(), y);
        for (int x = span.getStart(); x < span.getEnd(); ++x, pixel += pixels.pixelStride)
            testcard::gradePixel (pixel, grain[(size_t) ((offset + pictureWidth * y + x) % testcard::grainSize)]);
    }
}
