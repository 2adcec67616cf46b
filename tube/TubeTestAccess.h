#pragma once

#include "tube/Tube.h"

#include <utility>

/** Reaches the tube's internals from tests, the picture tool and the benchmarks, which drive the
    frame loop with their own clock and seed instead of the timer.

    Every member is reached as TubeTestAccess::name (tube); every member function as
    TubeTestAccess::name (tube, arguments...). Not used by the plug-in itself.
*/
struct TubeTestAccess
{
#define TUBE_MEMBER(name) \
    static auto& name (Tube& t) { return t.name; }
#define TUBE_CALL(name) \
    template <typename... Args> \
    static decltype (auto) name (Tube& t, Args&&... args) { return t.name (std::forward<Args> (args)...); }

    static constexpr int pictureWidth = ::pictureWidth;
    static constexpr int pictureHeight = ::pictureHeight;
    static constexpr int bloomWidth = ::bloomWidth;
    static constexpr int bloomHeight = ::bloomHeight;
    static constexpr int sampleCapacity = Tube::sampleCapacity;

    TUBE_MEMBER (picture)
    TUBE_MEMBER (phosphor)
    TUBE_MEMBER (graticule)
    TUBE_MEMBER (scratch)
    TUBE_MEMBER (noiseImage)
    TUBE_MEMBER (output)
    TUBE_MEMBER (testCard)
    TUBE_MEMBER (backdrop)
    TUBE_MEMBER (bezelPixels)
    TUBE_MEMBER (screenMaps)
    TUBE_MEMBER (outputLayout)
    TUBE_MEMBER (displayScale)
    TUBE_MEMBER (glassDrawn)
    TUBE_MEMBER (bloom)
    TUBE_MEMBER (bloomTemp)
    TUBE_MEMBER (weightedBloom)
    TUBE_MEMBER (fringedPicture)
    TUBE_MEMBER (workLeft)
    TUBE_MEMBER (workRight)
    // The snapshot is sized when HOLD is first switched on; tests that fill it by hand get it sized.
    static auto& heldLeft (Tube& t) { t.heldLeft.resize ((size_t) sampleCapacity, 0.0f); return t.heldLeft; }
    static auto& heldRight (Tube& t) { t.heldRight.resize ((size_t) sampleCapacity, 0.0f); return t.heldRight; }
    TUBE_MEMBER (grain)
    TUBE_MEMBER (triggerTemplate)
    TUBE_MEMBER (templateValid)
    TUBE_MEMBER (templateLength)
    TUBE_MEMBER (crossings)
    TUBE_MEMBER (held)
    TUBE_MEMBER (heldReal)
    TUBE_MEMBER (rolling)
    TUBE_MEMBER (insetLevel)
    TUBE_MEMBER (xyLevel)
    TUBE_MEMBER (focusAmount)
    TUBE_MEMBER (random)
    TUBE_MEMBER (on)
    TUBE_MEMBER (pictureMode)
    TUBE_MEMBER (channel)
    TUBE_MEMBER (graticuleChannel)
    TUBE_MEMBER (time)
    TUBE_MEMBER (lastTickMs)
    TUBE_MEMBER (tickCostMs)
    TUBE_MEMBER (switchTime)
    TUBE_MEMBER (pendingChannel)
    TUBE_MEMBER (pendingPictureMode)
    TUBE_MEMBER (longSwitch)
    TUBE_MEMBER (powerLevel)
    TUBE_MEMBER (powerDirection)
    TUBE_MEMBER (frameSeconds)
    TUBE_MEMBER (rollTime)
    TUBE_MEMBER (captionTime)
    TUBE_MEMBER (readoutTime)
    TUBE_MEMBER (pictureTime)
    TUBE_MEMBER (readout)
    TUBE_MEMBER (framesMade)
    TUBE_MEMBER (seen)

    TUBE_CALL (tick)
    TUBE_CALL (syncParameters)
    TUBE_CALL (advance)
    TUBE_CALL (adaptTimerPeriod)
    TUBE_CALL (updateBloom)
    TUBE_CALL (drawToScreen)
    TUBE_CALL (drawPoweredOff)
    TUBE_CALL (renderFrame)
    TUBE_CALL (composeFrame)
    TUBE_CALL (drawWave)
    TUBE_CALL (fetchSamples)
    TUBE_CALL (phosphorDecay)
    TUBE_CALL (findCrossings)
    TUBE_CALL (monoSampleAt)
    TUBE_CALL (traceColour)
    TUBE_CALL (drawGraticule)
    TUBE_CALL (drawFigure)
    TUBE_CALL (depositPixel)
    TUBE_CALL (drawGlowText)
    TUBE_CALL (drawCaptions)
    TUBE_CALL (addNoise)
    TUBE_CALL (drawNoiseStreaks)
    TUBE_CALL (rollPicture)
    TUBE_CALL (tearPicture)
    TUBE_CALL (collapsePicture)
    TUBE_CALL (buildTestCard)
    TUBE_CALL (addGrain)
    TUBE_CALL (drawTestPicture)
    TUBE_CALL (drawScopeInset)
    TUBE_CALL (insetGain)
    TUBE_CALL (applyReception)

#undef TUBE_MEMBER
#undef TUBE_CALL
};
