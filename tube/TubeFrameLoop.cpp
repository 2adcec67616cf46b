#include "tube/Tube.h"

#include "processor/MarvistrelProcessor.h"
#include "processor/ParameterSet.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int fastPeriodMs = 16;
constexpr int slowPeriodMs = 33;
// While nothing can be seen: only now and then a look whether that is still so. The windows
// coming back wake the tube at once (see the constructor).
constexpr int unseenPeriodMs = 250;

// Hysteresis of the timer period on the smoothed tick cost.
constexpr double slowDownAboveMs = 5.0;
constexpr double speedUpBelowMs = 2.5;

constexpr double maxTickSeconds = 0.05;
constexpr double captionSeconds = 2.2;
constexpr double readoutSeconds = 1.8;

// Channel switch timing: the new channel applies past switchApplySeconds; the switch ends
// after the short or long length.
constexpr double switchApplySeconds = 0.12;
constexpr double shortSwitchSeconds = 0.75;
constexpr double longSwitchSeconds = 0.95;

constexpr double warmUpSeconds = 0.9;
constexpr double coolDownSeconds = 0.55;
constexpr float powerOnLevelCap = 0.3f;

constexpr int pictureChannel = ParameterSet::channels::pictureU;

bool isSwitchOn (const std::atomic<float>* value) { return value->load() > 0.5f; }
int truncated (const std::atomic<float>* value) { return (int) value->load(); }

juce::Image makePicture (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

void fillBlack (juce::Image& image)
{
    image.clear (image.getBounds(), juce::Colour (0xff000000));
}
} // namespace

Tube::Tube (MarvistrelProcessor& processorToShow)
    : processor (processorToShow),
      picture (makePicture (pictureWidth, pictureHeight)),
      phosphor (makePicture (pictureWidth, pictureHeight)),
      graticule (makePicture (pictureWidth, pictureHeight)),
      noiseImage (makePicture (bloomWidth, bloomHeight)),
      bloom ((size_t) bloomWidth * bloomHeight * 3, 0.0f),
      bloomTemp ((size_t) bloomWidth * bloomHeight * 3, 0.0f),
      weightedBloom ((size_t) bloomWidth * bloomHeight * 4, 0.0f),
      workLeft ((size_t) sampleCapacity, 0.0f),
      workRight ((size_t) sampleCapacity, 0.0f),
      lastTickMs (juce::Time::getMillisecondCounterHiRes())
{
    setOpaque (true);
    fillBlack (phosphor);

    const int dial = truncated (processor.channelValue);
    channel = dial < pictureChannel ? dial : 0;
    pictureMode = (dial == pictureChannel);

    if (isSwitchOn (processor.powerValue))
    {
        // A tube created while the set is on plays the whole power-on ramp with its caption.
        on = true;
        powerDirection = 1;
        powerLevel = 0.0f;
        captionTime = captionSeconds;
    }

    lastTickMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (fastPeriodMs);

    seen.onChange = [this]
    {
        if (getTimerInterval() == unseenPeriodMs)
            startTimer (fastPeriodMs);
    };
}

Tube::~Tube() = default;

void Tube::setBackdrop (const juce::Image& image)
{
    backdrop = image;
    rebuildScreenMaps();
}

void Tube::showReadout (const juce::String& text)
{
    readout = text;
    readoutTime = readoutSeconds;
}

void Tube::paint (juce::Graphics& g)
{
    if (! output.isValid())
    {
        g.fillAll (juce::Colour (0xff000000));
        return;
    }

    if (g.getClipBounds().isEmpty())
        return;

    // The next tick makes the output at the size this context shows it at (see OutputLayout).
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    displayScale = scale;

    if (outputLayout.isLogical())
    {
        g.drawImageAt (output, 0, 0);
        return;
    }

    // Made for this scale, the output lands on whole device pixels: a plain copy, no resampling.
    // The output is opaque, so replacing the pixels under it gives what blending over them would.
    if (outputLayout.landsOneToOne (scale))
    {
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.setImageBlendMode (juce::BlendMode::source);
    }

    g.drawImageTransformed (output, outputLayout.toTube());
}

void Tube::resized()
{
    rebuildScreenMaps();
}

void Tube::timerCallback()
{
    const double start = juce::Time::getMillisecondCounterHiRes();

    // The slow tick also reads what the window watch has received, so that no wake-up the
    // event loop missed can leave the picture frozen.
    if (getTimerInterval() == unseenPeriodMs)
        seen.readPendingEvents();

    if (! seen.isSeen())
    {
        // The clock stands still while hidden or minimised, so the first visible tick measures
        // from here.
        lastTickMs = start;
        if (getTimerInterval() != unseenPeriodMs)
            startTimer (unseenPeriodMs);
        return;
    }

    if (getTimerInterval() == unseenPeriodMs)
        startTimer (fastPeriodMs);

    tick (start);
    adaptTimerPeriod (juce::Time::getMillisecondCounterHiRes() - start);
}

void Tube::tick (double nowMs)
{
    const double dt = std::clamp ((nowMs - lastTickMs) / 1000.0, 0.0, maxTickSeconds);
    lastTickMs = nowMs;

    focusAmount = (float) truncated (processor.focusValue) / 7.0f;
    time += dt;
    frameSeconds = std::max (dt, 0.001);

    syncParameters();
    advance (dt);

    const auto layout = OutputLayout::forScale (getWidth(), getHeight(), displayScale);
    if (output.isValid() && (layout.width != output.getWidth() || layout.height != output.getHeight()))
        rebuildScreenMaps();

    ++framesMade;
    if (renderFrame())
        repaint();
}

void Tube::syncParameters()
{
    const int dial = truncated (processor.channelValue);
    const int target = dial < pictureChannel ? dial : channel; // channel U keeps the colours shown before it
    const bool wantsPicture = (dial == pictureChannel);

    const bool holdOn = isSwitchOn (processor.holdValue);

    if (holdOn && ! held)
    {
        // The snapshot's 2 MB are taken only once HOLD is used; kept afterwards for the next press.
        heldLeft.resize ((size_t) sampleCapacity, 0.0f);
        heldRight.resize ((size_t) sampleCapacity, 0.0f);
        heldReal = processor.capture.copyLatest (heldLeft.data(), heldRight.data(), sampleCapacity);
        held = true;
        templateValid = false;
    }
    else if (! holdOn && held)
    {
        held = false;
        templateValid = false;
    }

    const bool powerOn = isSwitchOn (processor.powerValue);

    if (powerOn && (! on || powerDirection < 0))
    {
        // Switching on takes the dial's channel at once; a running switch is dropped.
        on = true;
        powerDirection = 1;
        captionTime = captionSeconds;
        channel = target;
        powerLevel = std::min (powerLevel, powerOnLevelCap);
        pictureMode = wantsPicture;
        pictureTime = 0.0;
        switchTime = 0.0;
        fillBlack (phosphor);
    }
    else if (! powerOn && on && powerDirection >= 0)
    {
        powerDirection = -1;
        powerLevel = 1.0f;
    }

    if (on && powerDirection >= 0 && switchTime <= 0.0
        && (target != channel || wantsPicture != pictureMode))
    {
        pendingChannel = target;
        pendingPictureMode = wantsPicture;
        switchTime = 0.0001;
        captionTime = captionSeconds;
        longSwitch = random.nextBool();
    }
}

void Tube::advance (double dt)
{
    if (switchTime > 0.0)
    {
        switchTime += dt;

        if (switchTime > switchApplySeconds
            && (pendingChannel != channel || pendingPictureMode != pictureMode))
        {
            channel = pendingChannel;

            if (pendingPictureMode != pictureMode)
                pictureTime = 0.0;

            pictureMode = pendingPictureMode;
            fillBlack (phosphor);
        }

        if (switchTime > (longSwitch ? longSwitchSeconds : shortSwitchSeconds))
            switchTime = 0.0;
    }

    if (powerDirection != 0)
    {
        const double rampSeconds = powerDirection < 0 ? coolDownSeconds : warmUpSeconds;
        powerLevel += (float) ((double) powerDirection * dt / rampSeconds);

        // Each ramp ends only at its own end, so a tick of zero length can neither finish a
        // cool-down that starts at level 1 nor switch off a warm-up that starts at 0.
        if (powerLevel >= 1.0f && powerDirection > 0)
        {
            powerLevel = 1.0f;
            powerDirection = 0;
        }
        else if (powerLevel <= 0.0f && powerDirection < 0)
        {
            powerLevel = 0.0f;
            powerDirection = 0;
            on = false;
        }
    }

    captionTime = std::max (captionTime - dt, 0.0);
    readoutTime = std::max (readoutTime - dt, 0.0);

    if (pictureMode)
        pictureTime += dt;
}

void Tube::adaptTimerPeriod (double costMs)
{
    tickCostMs += (costMs - tickCostMs) * 0.05;

    if (getTimerInterval() >= 25)
    {
        if (tickCostMs < speedUpBelowMs)
            startTimer (fastPeriodMs);
    }
    else if (tickCostMs > slowDownAboveMs)
    {
        startTimer (slowPeriodMs);
    }
}
