// The editor's tube reads the processor's parameter values and capture ring on the message thread
// while the host's audio thread writes them. Here both run at once; under ThreadSanitizer any
// access of the two that is not synchronised fails the test, and in every build the tube must see
// the very samples the audio thread wrote.
#include "processor/MarvistrelProcessor.h"
#include "tube/Tube.h"
#include "tube/TubeTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
constexpr float leftPeak = 0.8f, rightPeak = 0.4f;

float peakOf (const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (auto s : samples)
        peak = std::max (peak, std::abs (s));
    return peak;
}

/** Feeds the processor a 1 kHz sine, left and right at their own peaks, block after block on a
    thread of its own until it goes. */
struct AudioThread
{
    explicit AudioThread (MarvistrelProcessor& p)
        : thread ([this, &p] {
              juce::AudioBuffer<float> buffer (2, 256);
              juce::MidiBuffer midi;
              for (long long k = 0; ! done.load(); k += 256)
              {
                  for (int i = 0; i < 256; ++i)
                  {
                      const auto s = (float) std::sin (2.0 * juce::MathConstants<double>::pi * (double) (k + i) / 48.0);
                      buffer.setSample (0, i, leftPeak * s);
                      buffer.setSample (1, i, rightPeak * s);
                  }
                  p.processBlock (buffer, midi);
              }
          })
    {
    }

    ~AudioThread()
    {
        done = true;
        thread.join();
    }

    std::atomic<bool> done { false };
    std::thread thread;
};

struct SharedCase
{
    const char* name;
    int display, dial;
    bool hold;
};

TEST (FrameLoopBesideAudio, TubeFramesSeeTheSamplesTheAudioThreadWrites)
{
    const SharedCase cases[] = {
        { "Wave", 0, 0, false },
        { "X-Y", 1, 0, false },
        { "Lab", 2, 3, false },
        { "channel U", 0, 6, false },
        { "HOLD", 0, 0, true },
    };
    for (auto& c : cases)
    {
        MarvistrelProcessor p;
        p.prepareToPlay (48000.0, 256);
        p.displayValue->store ((float) c.display);
        p.channelValue->store ((float) c.dial);

        Tube tube (p);
        tube.stopTimer();
        tube.setSize (160, 120);
        double clockMs = TubeTestAccess::lastTickMs (tube);
        {
            AudioThread audio (p);
            while (p.capture.writeCount.load() < 48000)
                std::this_thread::yield();

            // A few frames, then HOLD pressed (or not) while the audio keeps coming.
            for (int frame = 0; frame < 10; ++frame)
            {
                if (frame == 6)
                    p.holdValue->store (c.hold ? 1.0f : 0.0f);
                TubeTestAccess::tick (tube, clockMs += 20.0);
            }
        }

        const auto& left = c.hold ? TubeTestAccess::heldLeft (tube) : TubeTestAccess::workLeft (tube);
        const auto& right = c.hold ? TubeTestAccess::heldRight (tube) : TubeTestAccess::workRight (tube);
        EXPECT_GT (peakOf (left), 0.99f * leftPeak) << c.name;
        EXPECT_LE (peakOf (left), leftPeak) << c.name;
        EXPECT_GT (peakOf (right), 0.99f * rightPeak) << c.name;
        EXPECT_LE (peakOf (right), rightPeak) << c.name;
    }
}
} // namespace
