/*
 * Tests the store of rescaled background copies. keep files an image under its exact width and
 * height, find hands it back or an invalid image, and bytesKept sums four bytes per pixel. Past
 * the budget, the copy asked for least recently is dropped.
 */
#include "panel/BackgroundCopies.h"

#include <gtest/gtest.h>

namespace
{
juce::Image copyOf (int width, int height)
{
    // Uncleared, since only the size matters here. A software image keeps its pixels in ordinary
    // memory.
    return juce::Image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
}

// Casting to size_t before multiplying keeps large sizes from overflowing int; 684 x 612 gives
// 1,674,432 bytes.
constexpr size_t argbBytes (int width, int height) { return (size_t) width * (size_t) height * 4; }
} // namespace

TEST (BackgroundCopies, FindsACopyOnlyAtItsExactSize)
{
    BackgroundCopies copies;
    const auto copy = copyOf (684, 612);
    copies.keep (copy);
    EXPECT_EQ (copies.find (684, 612), copy);
    // One row taller already counts as another size, so no nearest match is returned.
    EXPECT_FALSE (copies.find (684, 613).isValid());
    EXPECT_FALSE (copies.find (760, 680).isValid());
}

TEST (BackgroundCopies, LetsTheLeastRecentlyUsedGoBeyondTheBudget)
{
    // Three copies of 9 MB each do not fit 24 MB: the one not asked for longest goes.
    BackgroundCopies copies;
    // Each copy here is 1536 x 1536 x 4 = 9,437,184 bytes, so the third one pushes the total past
    // the budget.
    copies.keep (copyOf (1536, 1536));
    copies.keep (copyOf (1537, 1536));
    ASSERT_TRUE (copies.find (1536, 1536).isValid()); // now the most recently used
    copies.keep (copyOf (1538, 1536));

    EXPECT_TRUE (copies.find (1536, 1536).isValid());
    EXPECT_FALSE (copies.find (1537, 1536).isValid());
    EXPECT_TRUE (copies.find (1538, 1536).isValid());
    EXPECT_LE (copies.bytesKept(), BackgroundCopies::budgetBytes);
}

TEST (BackgroundCopies, ACopyBiggerThanTheBudgetIsNotKept)
{
    BackgroundCopies copies;
    copies.keep (copyOf (684, 612));
    // 2600 x 2600 x 4 = 27,040,000 bytes, more than the whole budget, so the earlier copy also
    // stays.
    copies.keep (copyOf (2600, 2600)); // 27 MB
    EXPECT_FALSE (copies.find (2600, 2600).isValid());
    EXPECT_EQ (copies.bytesKept(), argbBytes (684, 612));
}

TEST (BackgroundCopies, ANewCopyOfAKeptSizeReplacesTheOldOne)
{
    BackgroundCopies copies;
    copies.keep (copyOf (684, 612));
    const auto newer = copyOf (684, 612);
    copies.keep (newer);
    EXPECT_EQ (copies.find (684, 612), newer);
    EXPECT_EQ (copies.bytesKept(), argbBytes (684, 612));
}

TEST (BackgroundCopies, ACopiedStoreStartsEmpty)
{
    BackgroundCopies copies;
    copies.keep (copyOf (684, 612));
    const BackgroundCopies copied (copies);
    EXPECT_EQ (copied.bytesKept(), 0u);
}
