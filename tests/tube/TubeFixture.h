#pragma once

#include "processor/MarvistrelProcessor.h"
#include "tube/Tube.h"
#include "tube/TubeTestAccess.h"

#include <memory>

using TA = TubeTestAccess;

/** A processor with parameter values written straight into its atomics, and a tube on it that
    is driven tick by tick on a clock of the test's own. */
struct TubeFixture
{
    MarvistrelProcessor processor;
    std::unique_ptr<Tube> tube;
    double clockMs = 0.0;

    explicit TubeFixture (bool powered = true, int dial = 0)
    {
        set (processor.powerValue, powered ? 1.0f : 0.0f);
        set (processor.channelValue, (float) dial);
        tube = std::make_unique<Tube> (processor);
        tube->stopTimer();
        clockMs = TA::lastTickMs (*tube);
    }

    static void set (std::atomic<float>* value, float v) { value->store (v); }

    /** One tick dtSeconds after the previous one. */
    void tick (double dtSeconds = 0.02)
    {
        clockMs += dtSeconds * 1000.0;
        TA::tick (*tube, clockMs);
    }

    void ticks (int count, double dtSeconds = 0.02)
    {
        for (int i = 0; i < count; ++i)
            tick (dtSeconds);
    }

    Tube& t() { return *tube; }
};
