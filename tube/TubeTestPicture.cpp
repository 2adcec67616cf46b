/*
 * Draws the test-picture mode: the card is copied into picture, then g paints the animated head, a
 * live scope inset with steam, the colour bars and a dot-text caption, and addGrain writes moving
 * grain straight into picture's pixels. Everything is timed by pictureTime. drawScopeInset copies
 * the newest captured samples into workLeft and workRight and traces them as a wave or an X-Y
 * figure. insetGain keeps a peak follower in insetLevel, so it changes state on every call and its
 * release assumes one call per frame.
 */
#include "processor/MarvistrelProcessor.h"
#include "processor/ParameterSet.h"
#include "tube/CopyPicture.h"
#include "tube/DotText.h"
#include "tube/TestCard.h"
#include "tube/TestPicture.h"
#include "tube/Tube.h"

void Tube::drawTestPicture (juce::Graphics& g)
{
    // The card is built on first use; buildTestCard also fills grain, which addGrain reads further
    // down.
    if (testCard.isNull())
        buildTestCard();

    // Resets picture to the bare card each frame, so the overlays and grain drawn last frame do
    // not pile up.
    copyPicture (testCard, picture);
    const auto t = (float) pictureTime;

    // The outer state holds the circle clip and the doubling transform, and the inner one holds
    // the extra shift; both are restored together after the steam.
    g.saveState();
    g.reduceClipRegion (testcard::circle());
    testpicture::drawHeadFrame (g, testPictures().sheet, testpicture::headFrameIndex (t));

    // The inset and the steam are drawn at half size in a frame of their own, doubled onto the card.
    g.addTransform (juce::AffineTransform (2.0f, 0.0f, -308.0f, 0.0f, 2.0f, -213.0f));
    g.saveState();
    // The shift is applied before the doubling, so the inset corner (202, 236) becomes (236, 236)
    // and then lands at (2·236−308, 2·236−213) = (164, 259), 72 by 52 units on the card.
    g.addTransform (juce::AffineTransform::translation (34.0f, 0.0f));

    // Scale 0.8 thins the grid and the trace strokes, which the doubling then widens again.
    drawScopeInset (g, { 202.0f, 236.0f, 36.0f, 26.0f }, 0.8f);

    // There are two wisps 7 units apart. Each is six points rising one unit per point from y 267.5
    // and swayed up to 2 units sideways by a sine that moves with t; the wisp index shifts the
    // phase, so the two wisps do not sway together.
    for (int i = 0; i < 2; ++i)
    {
        juce::Path steam;
        for (int j = 0; j < 6; ++j)
        {
            const juce::Point<float> p (204.0f + 7.0f * (float) i + 2.0f * std::sin ((float) j / 3.0f + 3.0f * t + (float) i), 267.5f - (float) j);
            if (j == 0)
                steam.startNewSubPath (p);
            else
                steam.lineTo (p);
        }
        g.setColour (juce::Colour (0x59ffffff));
        g.strokePath (steam, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    g.restoreState();
    g.restoreState();

    // The bars go back over any part of the head that reached up into them.
    {
        // Needs its own clip because the restores above also dropped the earlier circle clip.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (testcard::circle());
        drawColourBars (g, testcard::circleX, testcard::circleY, testcard::circleRadius);
    }

    // Grain is limited to rows 74 to 388, and addGrain clamps these to the picture.
    addGrain (testcard::circleX, testcard::circleY, testcard::circleRadius, 74.0f, 388.0f);

    // The message is chosen by time and placed horizontally from its character count, on a dark
    // band drawn first.
    const juce::String message (interruptionMessages[(size_t) testpicture::messageIndex (t)]);
    g.setColour (juce::Colour (0xff111111));
    g.fillRect (60, 445, 520, 30);
    g.setColour (juce::Colour (0xfff2f2f2));
    drawDotText (g, message, testpicture::messageLeft (message.length()), 453.0f, 2.0f);
}

void Tube::drawScopeInset (juce::Graphics& g, juce::Rectangle<float> area, float scale)
{
    const float left = area.getX(), top = area.getY(), width = area.getWidth(), height = area.getHeight();

    g.setColour (juce::Colour (0xff050806));
    g.fillRect (area);

    g.setColour (juce::Colour (0x2939ff7a));
    const float thickness = 0.6f * scale;
    // With j from 1 to 3 the vertical lines fall at a quarter, a half and three quarters of the
    // width.
    for (int j = 1; j <= 3; ++j)
        g.fillRect (juce::Rectangle<float> (left + (float) j * width / 4.0f, top, thickness, height));
    g.fillRect (juce::Rectangle<float> (left, top + height / 2.0f, width, thickness));

    // Always the live input: the inset ignores HOLD.
    auto& capture = processor.capture;
    const double rate = capture.sampleRate.load();
    const int display = (int) processor.displayValue->load();

    juce::Path trace;
    if (display == ParameterSet::displays::wave)
    {
        // Twice the window is fetched, so that waveInsetStart has room to pick a start and still
        // leave samples to draw after it.
        const int n = testpicture::waveInsetLength (rate);
        capture.copyLatest (workLeft.data(), workRight.data(), 2 * n);
        auto mono = [this] (int k) { return workLeft[(size_t) k] + workRight[(size_t) k]; };

        const int start = testpicture::waveInsetStart (workLeft.data(), workRight.data(), n);
        float peak = 0.0f;
        // The peak is taken of the mono average and only over the window being drawn, and the loop
        // also stays inside the 2n fetched samples.
        for (int k = start; k < start + n && k < 2 * n; ++k)
            peak = juce::jmax (peak, std::abs (mono (k) / 2.0f));
        const float gain = insetGain (peak);

        // 101 points sample the window evenly, and the index is clamped to the last fetched
        // sample; with n = 400 and start = 100, point 50 reads sample 300.
        for (int l = 0; l <= 100; ++l)
        {
            const int k = juce::jmin (start + (l * n) / 100, 2 * n - 1);
            // The ±1.1 limit lets overshoot sit just outside the inset, where the clip below cuts
            // it off.
            const float v = juce::jlimit (-1.1f, 1.1f, mono (k) / 2.0f * gain);
            const juce::Point<float> p (left + (float) l * width / 100.0f, top + height / 2.0f - v * height / 2.0f);
            if (l == 0)
                trace.startNewSubPath (p);
            else
                trace.lineTo (p);
        }
    }
    else
    {
        // lab plots left across against right upward. The other figure rotates the pair by 45°,
        // with the side (r−l) across and the mid (r+l) up; 0.7071 ≈ 1/√2 keeps the scale
        // unchanged.
        const bool lab = display == ParameterSet::displays::lab;
        const int n = testpicture::figureInsetLength (rate);
        capture.copyLatest (workLeft.data(), workRight.data(), n);

        float peak = 0.0f;
        for (int k = 0; k < n; ++k)
        {
            const float l = workLeft[(size_t) k], r = workRight[(size_t) k];
            // The peak is measured in the same coordinates that get plotted, so the gain fits the
            // figure to the inset.
            peak = lab ? juce::jmax (peak, std::abs (l), std::abs (r))
                       : juce::jmax (peak, std::abs (r - l) * 0.7071f, std::abs (r + l) * 0.7071f);
        }
        const float s = insetGain (peak) * height / 2.0f;

        const float cx = left + width / 2.0f, cy = top + height / 2.0f;
        // step thins the path to fewer points. The loop starts at k = 0, so the subpath is always
        // started.
        const int step = testpicture::figureInsetStep (n);
        for (int k = 0; k < n; k += step)
        {
            const float l = workLeft[(size_t) k], r = workRight[(size_t) k];
            const auto p = lab ? juce::Point<float> (cx + l * s, cy - r * s)
                               : juce::Point<float> (cx + (r - l) * 0.7071f * s, cy - (r + l) * 0.7071f * s);
            if (k == 0)
                trace.startNewSubPath (p);
            else
                trace.lineTo (p);
        }
    }

    juce::Graphics::ScopedSaveState state (g);
    // The clip keeps the strokes inside the inset, with the area rounded to whole units.
    g.reduceClipRegion (juce::Rectangle<int> (juce::roundToInt (left), juce::roundToInt (top), juce::roundToInt (width), juce::roundToInt (height)));
    // A wide faint stroke under a thin bright one gives the trace a glow.
    g.setColour (juce::Colour (0x5939ff7a));
    g.strokePath (trace, juce::PathStrokeType (2.6f * scale, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour (juce::Colour (0xffb8ffd0));
    g.strokePath (trace, juce::PathStrokeType (1.1f * scale, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

float Tube::insetGain (float peak)
{
    // Instant attack, release with a half-life of 0.8 s: loud moments fill the inset at once,
    // and it widens again gently when they pass.
    if (peak > insetLevel)
        insetLevel = peak;
    else
        insetLevel = juce::jmax (peak, insetLevel * std::pow (0.5f, (float) frameSeconds / 0.8f));

    // At 60 fps each frame keeps 0.5^(0.0167/0.8) ≈ 0.986 of the level. A peak of 0.5 gives 1.7 ×
    // size, which is 85 % of the half-height; the 0.02 floor caps the gain at 42.5 × size in
    // silence.
    const float size = ParameterSet::sizeGain ((int) processor.sizeValue->load());
    return size * 0.85f / juce::jmax (0.02f, insetLevel);
}
