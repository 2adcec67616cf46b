#include "tube/RectFill.h"

#include <gtest/gtest.h>

TEST (RectFill, SamePixelsAsTheGraphicsContextForAnyRectangle)
{
    juce::Random random (4711);
    juce::Image background (juce::Image::ARGB, 64, 48, true, juce::SoftwareImageType());
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            background.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));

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
        { 3.3f, 2.6f, 40.5f, 20.2f },          // wider than a span of eight
        { 58.7f, 3.2f, 4.6f, 30.0f },          // a span that ends near the right edge
        { 61.5f, 3.2f, 2.5f, 30.0f },          // a span that ends exactly on it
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

TEST (RectFill, WholeImageBlendLikeFillAll)
{
    juce::Random random (17);
    juce::Image background (juce::Image::ARGB, 67, 13, true, juce::SoftwareImageType());   // not a multiple of eight wide
    for (int y = 0; y < background.getHeight(); ++y)
        for (int x = 0; x < background.getWidth(); ++x)
            background.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()));

    // Dark patches, as a fading trace leaves them: opaque black, and black with one lit pixel.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 24; ++x)
            background.setPixelAt (x, y, juce::Colour (0xff000000));
    background.setPixelAt (12, 3, juce::Colour (0xff203040));
    background.setPixelAt (17, 4, juce::Colour (0xfe000000));

    for (auto colour : { juce::Colours::black.withAlpha (0.57f), juce::Colours::black.withAlpha (0.068f), juce::Colours::black,
                         juce::Colours::transparentBlack, juce::Colour (0x80ff4020) })
    {
        auto direct = background.createCopy();
        auto viaGraphics = background.createCopy();
        {
            juce::Image::BitmapData data (direct, juce::Image::BitmapData::readWrite);
            fillAllDirect (data, colour);
        }
        {
            juce::Graphics g (viaGraphics);
            g.fillAll (colour);
        }

        for (int y = 0; y < background.getHeight(); ++y)
            for (int x = 0; x < background.getWidth(); ++x)
                ASSERT_EQ (direct.getPixelAt (x, y).getARGB(), viaGraphics.getPixelAt (x, y).getARGB())
                    << colour.toString() << " at " << x << "," << y;
    }
}
