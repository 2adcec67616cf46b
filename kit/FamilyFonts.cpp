#include "kit/FamilyFonts.h"

#include "BinaryData.h"

namespace kelvo::family
{
namespace
{
juce::Typeface::Ptr fromEmbedded (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

juce::Font fontOn (const juce::Typeface::Ptr& face, float height)
{
    // The embedded data always parses; the guard keeps a broken build drawing text anyway.
    if (face == nullptr)
        return juce::Font (juce::FontOptions().withHeight (height));

    return juce::Font (juce::FontOptions (face).withHeight (height));
}

const juce::Typeface::Ptr& displayTypeface()
{
    static const juce::Typeface::Ptr michroma =
        fromEmbedded (BinaryData::MichromaRegular_ttf, BinaryData::MichromaRegular_ttfSize);
    return michroma;
}
} // namespace

juce::Typeface::Ptr typeface (int kind)
{
    // Each weight is parsed on its own first use (about a megabyte each once parsed): the about
    // panel needs two of the four, and the rest of the panel none. The runtime releases them in
    // reverse order of creation at module exit.
    switch (kind)
    {
        case bold:
        {
            static const juce::Typeface::Ptr face = fromEmbedded (BinaryData::InterBold_ttf, BinaryData::InterBold_ttfSize);
            return face;
        }
        case semibold:
        {
            static const juce::Typeface::Ptr face = fromEmbedded (BinaryData::InterSemiBold_ttf, BinaryData::InterSemiBold_ttfSize);
            return face;
        }
        case medium:
        {
            static const juce::Typeface::Ptr face = fromEmbedded (BinaryData::InterMedium_ttf, BinaryData::InterMedium_ttfSize);
            return face;
        }
        default:
        {
            static const juce::Typeface::Ptr face = fromEmbedded (BinaryData::InterRegular_ttf, BinaryData::InterRegular_ttfSize);
            return face;
        }
    }
}

juce::Font font (float height, int kind)
{
    return fontOn (typeface (kind), height);
}

juce::Font displayFont (float height)
{
    return fontOn (displayTypeface(), height);
}
} // namespace kelvo::family
