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
    jassert (pixels.pixelStride == 4);

    // One draw per frame moves the fixed pattern, so the grain crawls instead of standing still.
    const int offset = random.nextInt (testcard::grainSize);

    const int top = juce::jmax ((int) firstRow, 0);
    const int bottom = juce::jmin ((int) endRow, pictureHeight);
    for (int y = top; y < bottom; ++y)
    {
        const auto span = testcard::gradeSpan (centreX, centreY, radius, y);

        // In runs that do not wrap around the end of the table, so the inner loop stays simple.
        for (int x = span.getStart(); x < span.getEnd();)
        {
            const int index = (offset + pictureWidth * y + x) % testcard::grainSize;
            const int count = juce::jmin (span.getEnd() - x, testcard::grainSize - index);
            testcard::gradeRun (pixels.getPixelPointer (x, y), grain.data() + index, count);
            x += count;
        }
    }
}
