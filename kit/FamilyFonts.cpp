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
    // Declared in this order so the first call builds all four, regular first; the runtime
    // releases them in reverse at module exit.
    static const juce::Typeface::Ptr regularFace =
        fromEmbedded (BinaryData::InterRegular_ttf, BinaryData::InterRegular_ttfSize);
    static const juce::Typeface::Ptr mediumFace =
        fromEmbedded (BinaryData::InterMedium_ttf, BinaryData::InterMedium_ttfSize);
    static const juce::Typeface::Ptr semiboldFace =
        fromEmbedded (BinaryData::InterSemiBold_ttf, BinaryData::InterSemiBold_ttfSize);
    static const juce::Typeface::Ptr boldFace =
        fromEmbedded (BinaryData::InterBold_ttf, BinaryData::InterBold_ttfSize);

    switch (kind)
    {
        case bold:     return boldFace;
        case semibold: return semiboldFace;
        case medium:   return mediumFace;
        default:       return regularFace;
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
