#include "tube/RectFill.h"

#include <gtest/gtest.h>

TEST (RectFill, SamePixelsAsTheGraphicsContextForAnyRectangle)
{
    juce::Random random (4711);
    juce::Image background (juce::Image::ARGB, 64, 48, true, juce::SoftwareImageType());
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            background.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));

    struct Case { juce::Rectangle<float> area; };
    std::vector<juce::Rectangle<float>> areas {
        { 10.0f, 10.0f, 5.0f, 5.0f },          // whole pixels
        { 10.3f, 10.7f, 1.0f, 12.25f },        // one pixel wide but off the grid
        { 20.0f, 5.0f, 1.0f, 9.5f },           // exactly one pixel wide
        { 30.2f, 30.2f, 0.4f, 0.3f },          // inside one pixel
        { 5.6f, 40.1f, 2.6f, 0.5f },           // less than a pixel high
        { -2.5f, -1.7f, 6.2f, 5.1f },          // over the top-left corner
        { 60.4f, 44.6f, 9.0f, 9.0f },          // over the bottom-right corner
        { -10.0f, 5.0f, 3.0f, 3.0f },          // wholly outside
        { 0.0f, 0.0f, 0.0f, 4.0f },            // empty
    };
    for (int k = 0; k < 300; ++k)
        areas.push_back ({ random.nextFloat() * 80.0f - 8.0f, random.nextFloat() * 64.0f - 8.0f,
                           random.nextFloat() * 7.0f, random.nextFloat() * 30.0f });

    for (auto& area : areas)
    {
        const auto colour = juce::Colour ((juce::uint32) random.nextInt());
        auto direct = background.createCopy();
        auto viaGraphics = background.createCopy();
        {
            juce::Image::BitmapData data (direct, juce::Image::BitmapData::readWrite);
            fillRectDirect (data, area, colour);
        }
        {
            juce::Graphics g (viaGraphics);
            g.setColour (colour);
            g.fillRect (area);
        }

        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ (direct.getPixelAt (x, y).getARGB(), viaGraphics.getPixelAt (x, y).getARGB())
                    << area.toString() << " at " << x << "," << y;
    }
}
