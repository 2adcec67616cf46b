#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Finished copies of the whole-panel picture at the physical sizes panels were shown at, kept
    for the next panel of the process: an editor opened again, or a second instance, at a size
    already made draws at once without decoding the 2280 x 2040 picture again.

    The most recently used copies are kept up to `budgetBytes` in all; a copy bigger than that on
    its own is not kept. A panel holds the copies it draws itself, so letting one go here never
    takes it from a panel that shows it.

    A copy of a picture table starts with no copies of its own (its picture may be changed).
    Message thread only. */
class BackgroundCopies
{
public:
    static constexpr size_t budgetBytes = 24u << 20;

    BackgroundCopies() = default;
    BackgroundCopies (const BackgroundCopies&) {}
    BackgroundCopies& operator= (const BackgroundCopies&) { copies.clear(); backdrop = {}; return *this; }

    /** The picture's screen area at scale 1, which every panel hands its tube as the backdrop;
        null until a panel made it. Never written once made: tubes only read it. */
    juce::Image backdrop;

    /** The copy of exactly this size, or an invalid image when there is none. */
    juce::Image find (int width, int height);

    /** Keeps a newly made copy, letting go of the least recently used ones beyond the budget. */
    void keep (const juce::Image& copy);

    /** The bytes of the copies kept (not counting the backdrop). */
    size_t bytesKept() const;

private:
    std::vector<juce::Image> copies; // most recently used last
};
