// The audio callback must not allocate or lock. This program replaces the global allocation
// functions and pthread_mutex_lock, and counts the calls made from a thread while it is marked as
// the audio thread.

#include "processor/InputlessProcessor.h"
#include "processor/MarvistrelProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>
#include <thread>

namespace
{
// Thread-local, so only the thread that set it is counted. The counters are atomic because the
// test thread reads them after the join.
thread_local bool onAudioThread = false;
std::atomic<int> audioAllocations { 0 };
std::atomic<int> audioLocks { 0 };

void* allocate (std::size_t size)
{
    if (onAudioThread)
        ++audioAllocations;
    // A zero size becomes 1 because malloc(0) may return null, which would be thrown as bad_alloc.
    // operator new must hand back a distinct non-null pointer.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

// These replace the global operators for the whole test program, so every new-expression passes
// through the counter.
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    if (onAudioThread)
        ++audioAllocations;
    // The nothrow form reports failure as null instead of throwing.
    return std::malloc (size == 0 ? 1 : size);
}
// Every delete form frees with free, matching the malloc above.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    using Lock = int (*) (pthread_mutex_t*);
    // Looks up the next definition of the symbol, the C library's, once on first use. Forwarding
    // to it keeps locking working for the whole program.
    static const auto real = reinterpret_cast<Lock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    if (onAudioThread)
        ++audioLocks;
    return real (mutex);
}

namespace
{
struct Counted
{
    int allocations, locks;
};

Counted runOnAudioThread (MarvistrelProcessor& p, int numChannels, int blockSize, int blocks)
{
    // Buffer and MIDI are made on the test thread before marking, so their allocations are not
    // counted.
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, std::sin ((float) i * 0.1f) * (i % 97 == 0 ? 20.0f : 1.0f));

    // Cleared before each run, so one run's counts don't carry into the next.
    audioAllocations = 0;
    audioLocks = 0;
    std::thread audio ([&] {
        // Set inside the new thread because the flag is per thread; marking the test thread would
        // count nothing here.
        onAudioThread = true;
        for (int b = 0; b < blocks; ++b)
            p.processBlock (buffer, midi);
        onAudioThread = false;
    });
    // The join orders the audio thread's increments before the loads below.
    audio.join();
    return { audioAllocations.load(), audioLocks.load() };
}

TEST (AudioThread, CountersSeeAnAllocationAndALockOnTheMarkedThread)
{
    // Without this, a broken counter would let every other test here pass.
    std::thread t ([] {
        onAudioThread = true;
        // Called as functions: a new-expression paired with its delete may be left out entirely.
        ::operator delete (::operator new (sizeof (int)));
        // Locking a std::mutex goes through pthread_mutex_lock, which is the path the counter is
        // meant to catch.
        std::mutex m;
        m.lock();
        m.unlock();
        onAudioThread = false;
    });
    t.join();
    EXPECT_GE (audioAllocations.load(), 1);
    EXPECT_GE (audioLocks.load(), 1);
}

TEST (AudioThread, StereoMonoAndSilentCallbacksNeitherAllocateNorLock)
{
    struct Case { const char* name; juce::AudioChannelSet set; int bufferChannels; };
    const Case cases[] = { { "stereo", juce::AudioChannelSet::stereo(), 2 }, { "mono", juce::AudioChannelSet::mono(), 1 } };
    for (auto& c : cases)
    {
        MarvistrelProcessor p;
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.set);
        layout.outputBuses.add (c.set);
        // The processor must accept both the stereo and the mono layout before it can be measured.
        ASSERT_TRUE (p.setBusesLayout (layout));
        // Prepared on the test thread, so setup allocations are not counted; only the 2000
        // processBlock calls are.
        p.prepareToPlay (48000.0, 512);
        const auto counted = runOnAudioThread (p, c.bufferChannels, 512, 2000);
        EXPECT_EQ (counted.allocations, 0) << c.name;
        EXPECT_EQ (counted.locks, 0) << c.name;
    }

    InputlessProcessor silent;
    ASSERT_EQ (silent.getTotalNumInputChannels(), 0);
    // Prepared for blocks of 100 but then run with blocks of 512.
    silent.prepareToPlay (48000.0, 100);
    const auto counted = runOnAudioThread (silent, 2, 512, 500);
    EXPECT_EQ (counted.allocations, 0) << "no input";
    EXPECT_EQ (counted.locks, 0) << "no input";
    // 500 blocks of 512 make 256000: every sample was captured even with no input channels.
    EXPECT_EQ (silent.capture.writeCount.load(), 500u * 512u);
}
} // namespace
