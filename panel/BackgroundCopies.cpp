/*
 * Keeps a least-recently-used set of finished panel images, looked up by exact pixel size and
 * limited to a byte budget. The vector is ordered by use, with the most recent last. find moves a
 * hit to the back. keep drops any copy with the same bounds, appends the new one, then evicts from
 * the front until the total fits.
 */
#include "panel/BackgroundCopies.h"

#include <algorithm>

namespace
{
size_t bytesOf (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    // Counts each row's full stride times the height, so row padding is included in the budget.
    return (size_t) pixels.lineStride * (size_t) pixels.height;
}
} // namespace

juce::Image BackgroundCopies::find (int width, int height)
{
    const auto found = std::find_if (copies.begin(), copies.end(), [&] (const juce::Image& copy)
                                     { return copy.getWidth() == width && copy.getHeight() == height; });
    if (found == copies.end())
        return {};

    // Rotating only the hit to the end keeps the relative order of the others, so the front stays
    // the least recently used.
    std::rotate (found, found + 1, copies.end());
    return copies.back();
}

void BackgroundCopies::keep (const juce::Image& copy)
{
    if (! copy.isValid() || bytesOf (copy) > budgetBytes)
        return;

    copies.erase (std::remove_if (copies.begin(), copies.end(), [&] (const juce::Image& kept)
                                  { return kept.getBounds() == copy.getBounds(); }),
                  copies.end());
    copies.push_back (copy);

    // The new copy alone fits the budget (checked above), so this loop stops before it erases the
    // copy just pushed.
    while (bytesKept() > budgetBytes)
        copies.erase (copies.begin());
}

size_t BackgroundCopies::bytesKept() const
{
    size_t sum = 0;
    for (const auto& copy : copies)
        sum += bytesOf (copy);
    return sum;
}
