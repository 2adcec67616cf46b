/*
 * Exercises the processor as a host drives it: the fixed answers it gives, which bus layouts it
 * takes, what prepareToPlay publishes to the capture ring and how it sizes the silence block, and
 * what processBlock does to the audio and to the ring. Each test builds a fresh processor, so ring
 * counts and parameter values start from their defaults every time. The ring is read back through
 * newest, which returns the latest samples oldest first. processBlock runs after prepareToPlay in
 * every test except the inputless pass that skips preparation.
 */
#include "processor/InputlessProcessor.h"
#include "processor/MarvistrelProcessor.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace
{
using Set = juce::AudioChannelSet;

std::unique_ptr<MarvistrelProcessor> makeProcessor() { return std::make_unique<MarvistrelProcessor>(); }


// Copies the latest count pairs from the ring and returns one side, oldest first, so the last
// element is the newest sample; both arrays are filled because copyLatest takes a destination for
// each side.
std::vector<float> newest (const CaptureRing& ring, int count, bool right = false)
{
    std::vector<float> l ((size_t) count), r ((size_t) count);
    ring.copyLatest (l.data(), r.data(), count);
    return right ? r : l;
}

TEST (MarvistrelProcessor, AnswersTheHostsFixedQuestions)
{
    auto p = makeProcessor();
    EXPECT_EQ (p->getName(), "MARVISTREL");
    EXPECT_EQ (p->getNumPrograms(), 1);
    EXPECT_EQ (p->getCurrentProgram(), 0);
    // Only one program exists, yet an index beyond it still yields an empty name.
    EXPECT_EQ (p->getProgramName (5), "");
    EXPECT_EQ (p->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p->acceptsMidi());
    EXPECT_FALSE (p->producesMidi());
    EXPECT_TRUE (p->hasEditor());
    EXPECT_EQ (p->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (p->getMainBusNumOutputChannels(), 2);
}

struct LayoutCase
{
    const char* name;
    Set in, out;
    bool accepted;
};

TEST (MarvistrelProcessor, BusRuleAcceptsOnlyMonoOrStereoStraightThrough)
{
    auto p = makeProcessor();
    // Only layouts whose input equals the output and is mono or stereo are accepted; a disabled
    // input is refused even with a stereo output, which is why InputlessProcessor overrides the
    // rule to get one.
    const LayoutCase cases[] = {
        { "mono", Set::mono(), Set::mono(), true },
        { "stereo", Set::stereo(), Set::stereo(), true },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "disabled input", Set::disabled(), Set::stereo(), false },
        { "5.1", Set::create5point1(), Set::create5point1(), false },
        { "no output", Set::disabled(), Set::disabled(), false },
    };
    for (auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p->isBusesLayoutSupported (layout), c.accepted) << c.name;
    }

    // A layout with no buses at all is refused as well.
    juce::AudioProcessor::BusesLayout noBuses;
    EXPECT_FALSE (p->isBusesLayoutSupported (noBuses));
}

TEST (MarvistrelProcessor, PreparationPublishesTheRateAndSizesTheSilence)
{
    auto p = makeProcessor();
    // Before any preparation the ring already reports 48000 and the silence block is empty.
    EXPECT_EQ (p->capture.sampleRate.load(), 48000.0);
    EXPECT_TRUE (p->silence.isEmpty());

    p->prepareToPlay (44100.0, 256);
    EXPECT_EQ (p->capture.sampleRate.load(), 44100.0);
    ASSERT_EQ (p->silence.size(), 256);
    for (auto v : p->silence)
        EXPECT_EQ (v, 0.0f);

    // A block size of zero still leaves a silence of one sample.
    p->prepareToPlay (96000.0, 0);
    EXPECT_EQ (p->capture.sampleRate.load(), 96000.0);
    EXPECT_EQ (p->silence.size(), 1);

    // After a negative block size the silence stays at one sample.
    p->prepareToPlay (-5.0, -3); // stored as given; nothing breaks
    EXPECT_EQ (p->capture.sampleRate.load(), -5.0);
    EXPECT_EQ (p->silence.size(), 1);
}

TEST (MarvistrelProcessor, StereoBlockPassesThroughAndIsCaptured)
{
    auto p = makeProcessor();
    p->prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    for (int i = 0; i < 64; ++i)
    {
        buffer.setSample (0, i, (float) i / 64.0f);
        buffer.setSample (1, i, i == 3 ? std::numeric_limits<float>::quiet_NaN() : -12.0f);
    }
    juce::AudioBuffer<float> original (buffer);
    juce::MidiBuffer midi;
    p->processBlock (buffer, midi);

    // memcmp compares bits, so the NaN at right sample 3 counts as passed through unchanged, which
    // a float equality check would reject because NaN never equals itself.
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (0, std::memcmp (buffer.getReadPointer (ch), original.getReadPointer (ch), 64 * sizeof (float))) << ch;

    // One block of 64 advances the write count by exactly 64.
    EXPECT_EQ (p->capture.writeCount.load(), 64u);
    const auto left = newest (p->capture, 64);
    const auto right = newest (p->capture, 64, true);
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (left[(size_t) i], (float) i / 64.0f);
        // The ring holds cleaned samples while the output does not: the NaN is stored as 0 and -12
        // is limited to -8.
        EXPECT_EQ (right[(size_t) i], i == 3 ? 0.0f : -8.0f);
    }
}

TEST (MarvistrelProcessor, MonoInputFeedsBothRings)
{
    auto p = makeProcessor();
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (Set::mono());
    mono.outputBuses.add (Set::mono());
    ASSERT_TRUE (p->setBusesLayout (mono));
    p->prepareToPlay (48000.0, 32);

    juce::AudioBuffer<float> buffer (1, 32);
    for (int i = 0; i < 32; ++i)
        buffer.setSample (0, i, 0.5f - (float) i * 0.01f);
    juce::MidiBuffer midi;
    p->processBlock (buffer, midi);

    // The single mono channel is written to both sides of the ring.
    EXPECT_EQ (newest (p->capture, 32), newest (p->capture, 32, true));
    // The newest pair is the block's last sample, 0.5 - 31 * 0.01 = 0.19.
    EXPECT_EQ (newest (p->capture, 1)[0], 0.5f - 31 * 0.01f);
}

TEST (MarvistrelProcessor, EmptyBlockChangesNothing)
{
    auto p = makeProcessor();
    p->prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 0);
    juce::MidiBuffer midi;
    p->processBlock (buffer, midi);
    // A buffer of zero samples leaves the write count at zero.
    EXPECT_EQ (p->capture.writeCount.load(), 0u);
}

// Without an input channel the ring still advances by the block length, in zeros, whatever the
// size of the silence block (including none at all before the first preparation).
TEST (MarvistrelProcessor, NoInputWritesZerosForTheWholeBlock)
{
    // -1 skips prepareToPlay, so that pass runs with the empty silence block; 100 is shorter than
    // the 512-sample block, so the zero path must cover a block longer than its silence.
    for (int preparedBlockSize : { -1, 100, 512, 4096 })
    {
        auto p = std::make_unique<InputlessProcessor>();
        ASSERT_EQ (p->getTotalNumInputChannels(), 0);
        if (preparedBlockSize >= 0)
            p->prepareToPlay (48000.0, preparedBlockSize);

        // Filling both sides with 3 lets the written zeros be told apart from the ring's initial
        // zeros.
        std::fill (p->capture.left.begin(), p->capture.left.end(), 3.0f);
        std::fill (p->capture.right.begin(), p->capture.right.end(), 3.0f);

        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        juce::MidiBuffer midi;
        p->processBlock (buffer, midi);

        EXPECT_EQ (p->capture.writeCount.load(), 512u) << preparedBlockSize;
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (p->capture.left[(size_t) i] == 0.0f && p->capture.right[(size_t) i] == 0.0f) << preparedBlockSize << " " << i;
        // Starting from a write count of zero, the block fills slots 0 to 511, so slot 512 must
        // still hold 3.
        EXPECT_EQ (p->capture.left[512], 3.0f) << "wrote past the block";
    }
}

// However large a block the host announces, the zero path never needs more than a ring's worth.
TEST (MarvistrelProcessor, AnAbsurdBlockSizeMakesNoAbsurdSilence)
{
    for (int blockSize : { 65536, 1 << 24, std::numeric_limits<int>::max() })
    {
        auto p = std::make_unique<InputlessProcessor>();
        p->prepareToPlay (48000.0, blockSize);
        // Even for the largest int the silence stays between one sample and one ring's length.
        ASSERT_GE (p->silence.size(), 1) << blockSize;
        ASSERT_LE (p->silence.size(), CaptureRing::capacity) << blockSize;

        // 70000 samples is more than the silence can hold, yet the write count still advances by
        // the whole block.
        juce::AudioBuffer<float> buffer (2, 70000);
        buffer.clear();
        juce::MidiBuffer midi;
        p->processBlock (buffer, midi);
        EXPECT_EQ (p->capture.writeCount.load(), 70000u) << blockSize;
    }
}

// A host breaking its contract hands over fewer channels than the layout it agreed to: the block
// passes through as given and nothing is captured from channels that are not there.
TEST (MarvistrelProcessor, ABufferShortOfTheLayoutsChannelsPassesThroughUncaptured)
{
    struct Case { const char* what; juce::AudioChannelSet layout; int bufferChannels; };
    const Case cases[] = {
        { "stereo layout, one channel", Set::stereo(), 1 },
        { "stereo layout, no channel", Set::stereo(), 0 },
        { "mono layout, no channel", Set::mono(), 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto p = makeProcessor();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.layout);
        layout.outputBuses.add (c.layout);
        ASSERT_TRUE (p->setBusesLayout (layout));
        p->prepareToPlay (48000.0, 64);

        juce::AudioBuffer<float> buffer (c.bufferChannels, 64);
        for (int ch = 0; ch < c.bufferChannels; ++ch)
            for (int i = 0; i < 64; ++i)
                buffer.setSample (ch, i, 0.01f * (float) i);
        const juce::AudioBuffer<float> original (buffer);
        juce::MidiBuffer midi;
        p->processBlock (buffer, midi);

        // A write count of zero shows that not even zeros were pushed for the missing channels.
        EXPECT_EQ (p->capture.writeCount.load(), 0u);
        for (int ch = 0; ch < c.bufferChannels; ++ch)
            EXPECT_EQ (0, std::memcmp (buffer.getReadPointer (ch), original.getReadPointer (ch), 64 * sizeof (float)));
    }
}

TEST (MarvistrelProcessor, PreparationNeverResetsTheRing)
{
    auto p = makeProcessor();
    p->prepareToPlay (48000.0, 16);
    juce::AudioBuffer<float> buffer (2, 16);
    // Gain zero zeroes the buffer, so only sample 15, the last one, is non-zero.
    buffer.applyGain (0.0f);
    buffer.setSample (0, 15, 0.75f);
    juce::MidiBuffer midi;
    p->processBlock (buffer, midi);
    p->releaseResources();
    // Releasing and preparing again at another rate and block size keeps both the count and the
    // stored samples.
    p->prepareToPlay (96000.0, 1024);
    EXPECT_EQ (p->capture.writeCount.load(), 16u);
    EXPECT_EQ (newest (p->capture, 1)[0], 0.75f);
}

TEST (MarvistrelProcessor, RawValuePointersFollowTheParameters)
{
    auto p = makeProcessor();
    // Each raw value pointer is paired with its parameter id so the loop can drive the parameter
    // and then read the pointer.
    const std::pair<const char*, std::atomic<float>*> pointers[] = {
        { "size", p->sizeValue }, { "sweep", p->sweepValue }, { "bright", p->brightValue },
        { "hold", p->holdValue }, { "focus", p->focusValue }, { "channel", p->channelValue },
        { "display", p->displayValue }, { "power", p->powerValue },
    };
    for (auto& [id, value] : pointers)
    {
        auto* param = p->apvts.getParameter (id);
        ASSERT_NE (param, nullptr) << id;
        param->setValueNotifyingHost (1.0f);
        // At the top of the range the raw value is in the parameter's own units, from
        // convertFrom0to1, and at the bottom it is 0, so every one of these ranges starts at zero.
        EXPECT_EQ (value->load(), param->convertFrom0to1 (1.0f)) << id;
        param->setValueNotifyingHost (0.0f);
        EXPECT_EQ (value->load(), 0.0f) << id;
    }
}
} // namespace
