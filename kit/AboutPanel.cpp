/*
 * Lays out, paints and handles input for the about overlay. getBoxBounds centres a fixed-width box
 * whose height grows with the measured description, getInnerArea insets it, and
 * getReviewLinkBounds pins the link to the inner area's bottom right. paint, the mouse handlers
 * and the hit tests all call these same functions, so what is drawn and what is clicked always
 * agree. The two wordmark drawings are parsed lazily into process-wide statics.
 */
#include "kit/AboutPanel.h"

#include "kit/FamilyFonts.h"

#include "BinaryData.h"

namespace kelvo::family
{
namespace
{
constexpr float boxWidth = 520.0f;
constexpr float boxBaseHeight = 230.0f;
constexpr float minimumDescriptionHeight = 110.0f;
// The inner area is the 520-pixel box minus two 32-pixel margins, which is 456, so the description
// is measured at the width it is drawn in.
constexpr float descriptionWidth = 456.0f;
constexpr float linkHeight = 16.0f;

// Reference proportions of the wordmark artwork: the lettering is 0.834 of its row high, and
// inside the block drawing it starts 18.72 drawing units below the block's top.
constexpr float wordmarkRowFill = 0.83435893f;
constexpr float blockLetteringTop = 18.72f;

juce::Font textFont (float height) { return font (height, Weight::regular); }
juce::Font strongFont (float height) { return font (height, Weight::semibold); }

std::unique_ptr<juce::Drawable> parseSvg (const char* data, int size)
{
    return juce::Drawable::createFromSVGString (juce::String::fromUTF8 (data, size));
}

// The two wordmark drawings are shared by every about panel of the process: parsed once, on the
// first paint, and kept until the module goes. The plain one only gives the scale; the block one
// is drawn.
const juce::Drawable* plainWordmark()
{
    // If the SVG fails to parse, this holds null, and drawWordmark then draws nothing.
    static const auto drawable = parseSvg (BinaryData::orlentawordmark_svg, BinaryData::orlentawordmark_svgSize);
    return drawable.get();
}

const juce::Drawable* blockWordmark()
{
    static const auto drawable = parseSvg (BinaryData::orlentablockwordmark_svg, BinaryData::orlentablockwordmark_svgSize);
    return drawable.get();
}

bool anyOf (juce::ModifierKeys mods, int flags) { return (mods.getRawFlags() & flags) != 0; }
} // namespace

AboutPanel::AboutPanel (const Theme& themeToUse, Info infoToShow)
    : theme (themeToUse), info (std::move (infoToShow))
{
    // Focus is needed so that keyPressed receives Escape.
    setWantsKeyboardFocus (true);
}

AboutPanel::~AboutPanel() = default;

float AboutPanel::getDescriptionHeight() const
{
    if (info.description.isEmpty())
        return 0.0f;

    juce::GlyphArrangement layout;
    // This uses the same 12.5 font as paint. Example: a text bottom of 63.2 becomes 64 + 18 = 82,
    // which is below the floor, so the height is 110.
    layout.addJustifiedText (textFont (12.5f), info.description, 0.0f, 0.0f, descriptionWidth,
                             juce::Justification::topLeft, 0.0f);
    const auto bottom = layout.getBoundingBox (0, -1, true).getBottom();
    return juce::jmax (minimumDescriptionHeight, std::ceil (bottom) + 18.0f);
}

juce::Rectangle<float> AboutPanel::getBoxBounds() const
{
    // A measured description wins. With no description, a non-compact box keeps a 110 area, and a
    // compact box stays at the 230 base.
    float description = 0.0f;
    if (info.description.isNotEmpty())
        description = getDescriptionHeight();
    else if (! info.compact)
        description = minimumDescriptionHeight;

    const auto height = boxBaseHeight + description;
    // If the component is smaller than the box, the origin goes negative and the box overhangs
    // evenly.
    return { ((float) getWidth() - boxWidth) / 2.0f, ((float) getHeight() - height) / 2.0f, boxWidth, height };
}

juce::Rectangle<float> AboutPanel::getInnerArea() const
{
    const auto box = getBoxBounds();
    return { box.getX() + 32.0f, box.getY() + 28.0f,
             juce::jmax (0.0f, box.getWidth() - 64.0f), juce::jmax (0.0f, box.getHeight() - 56.0f) };
}

juce::Rectangle<float> AboutPanel::getReviewLinkBounds() const
{
    juce::GlyphArrangement line;
    line.addLineOfText (strongFont (11.0f), reviewLinkText, 0.0f, 0.0f);
    // The 4 extra pixels pad the measured text width. Because the text is drawn right-justified,
    // this width fixes where the link's left edge and its hit area begin.
    const auto width = line.getBoundingBox (0, -1, true).getWidth() + 4.0f;
    const auto inner = getInnerArea();
    return { inner.getRight() - width, inner.getBottom() - linkHeight, width, linkHeight };
}

void AboutPanel::mouseMove (const juce::MouseEvent& e)
{
    const bool hovered = info.reviewUrl.isNotEmpty() && getReviewLinkBounds().contains (e.position);
    // The repaint happens only when the hover state flips, not on every move.
    if (hovered == linkHovered)
        return;

    linkHovered = hovered;
    setMouseCursor (hovered ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    // The underline hangs below the link's rectangle, hence the generous margin.
    repaint (getReviewLinkBounds().expanded (2.0f, 10.0f).getSmallestIntegerContainer());
}

void AboutPanel::mouseExit (const juce::MouseEvent&)
{
    if (! linkHovered)
        return;

    linkHovered = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

void AboutPanel::mouseUp (const juce::MouseEvent& e)
{
    // The link is checked first and always consumes the click, even when no opener is set. Clicks
    // elsewhere inside the box are ignored, and only clicks outside it dismiss.
    if (info.reviewUrl.isNotEmpty() && getReviewLinkBounds().contains (e.position))
    {
        if (openReviewPage)
            openReviewPage (juce::URL (info.reviewUrl));
        return;
    }

    if (getBoxBounds().contains (e.position))
        return;

    if (onDismiss)
        onDismiss();
}

bool AboutPanel::keyPressed (const juce::KeyPress& key)
{
    using juce::ModifierKeys;
    const bool plainEscape = key.getKeyCode() == juce::KeyPress::escapeKey
                          && ! anyOf (key.getModifiers(), ModifierKeys::shiftModifier | ModifierKeys::ctrlModifier | ModifierKeys::altModifier);
    // Escape with shift, ctrl or alt, or any other key, returns false so the key travels on to
    // other handlers.
    if (! plainEscape || ! onDismiss)
        return false;

    onDismiss();
    return true;
}

void AboutPanel::drawWordmark (juce::Graphics& g, juce::Rectangle<float> row) const
{
    const auto* plain = plainWordmark();
    const auto* block = blockWordmark();
    if (plain == nullptr || block == nullptr)
        return;

    const auto p = plain->getDrawableBounds();
    const auto k = block->getDrawableBounds();
    // This guard keeps the scale division below from dividing by zero.
    if (p.getHeight() <= 0.0f || k.isEmpty())
        return;

    // One factor s scales both drawings, sized so the plain lettering fills 0.834 of the row.
    // Example: a 20-pixel row and a 40-unit-high plain drawing give s = 0.417. The y offset
    // centres the plain drawing's height in the row, then shifts by the block drawing's offset to
    // its lettering at that scale.
    const auto s = row.getHeight() * wordmarkRowFill / p.getHeight();
    const juce::Rectangle<float> target { row.getX(),
                                          row.getCentreY() - s * p.getHeight() / 2.0f - (p.getY() + blockLetteringTop - k.getY()) * s,
                                          s * k.getWidth(),
                                          s * k.getHeight() };

    // Recolouring a copy leaves the shared static drawing unchanged for other panels.
    auto copy = block->createCopy();
    copy->replaceColour (juce::Colours::black, theme.text);
    copy->draw (g, 1.0f, juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                             .getTransformToFit (copy->getDrawableBounds(), target));
}

void AboutPanel::paint (juce::Graphics& g)
{
    const auto box = getBoxBounds();

    g.fillAll (juce::Colour (0x8c000000));

    g.setColour (juce::Colour (0x59000000));
    // The shadow sits 4 pixels lower than the box and is 8 pixels wider and taller.
    g.fillRoundedRectangle (box.getX() - 4.0f, box.getY() + 4.0f, box.getWidth() + 8.0f, box.getHeight() + 8.0f, 20.0f);

    g.setGradientFill (juce::ColourGradient (theme.panel.brighter (0.12f), 0.0f, box.getY(),
                                             theme.panel.darker (0.1f), 0.0f, box.getBottom(), false));
    g.fillRoundedRectangle (box, 16.0f);

    g.setColour (theme.outline.brighter (0.2f));
    g.drawRoundedRectangle (box.reduced (0.5f), 16.0f, 1.0f);

    // The gradient is transparent at both ends and accent-tinted in the middle, giving a top-edge
    // line that fades out 30 pixels from each corner.
    juce::ColourGradient hairline (theme.accent.withAlpha ((juce::uint8) 0), box.getX() + 30.0f, 0.0f,
                                   theme.accent.withAlpha ((juce::uint8) 0), box.getRight() - 30.0f, 0.0f, false);
    hairline.addColour (0.5, theme.accent.withAlpha ((juce::uint8) 0x8c));
    g.setGradientFill (hairline);
    g.fillRect (box.getX() + 30.0f, box.getY() + 0.5f, box.getWidth() - 60.0f, 1.0f);

    const auto inner = getInnerArea();
    auto rest = inner;

    // The rows take 20 + 14 + 34 + 16 + 16 = 100 pixels. With the 56 pixels of vertical margin
    // inside the 230 base, 74 pixels are left below the description for the maker line, link and
    // footer.
    drawWordmark (g, rest.removeFromTop (20.0f));
    rest.removeFromTop (14.0f);

    g.setColour (theme.text);
    g.setFont (displayFont (26.0f).withExtraKerningFactor (0.14f));
    g.drawText (info.name, rest.removeFromTop (34.0f), juce::Justification::centredLeft, false);

    g.setColour (theme.accent);
    g.setFont (strongFont (9.5f).withExtraKerningFactor (0.2f));
    g.drawText (info.tagline.toUpperCase() + "     VERSION " + info.version, rest.removeFromTop (16.0f),
                juce::Justification::centredLeft, false);

    rest.removeFromTop (16.0f);

    if (info.description.isNotEmpty())
    {
        const auto area = rest.removeFromTop (getDescriptionHeight());
        g.setColour (theme.text.withAlpha ((juce::uint8) 0xe0));
        g.setFont (textFont (12.5f));
        g.drawFittedText (info.description, area.toNearestInt(), juce::Justification::topLeft, 40, 1.0f);
    }

    g.setColour (theme.muted);
    g.setFont (textFont (11.0f));
    // The maker line sits on the inner area's bottom left, on the same bottom row as the
    // right-aligned review link.
    g.drawText (makerLine, rest, juce::Justification::bottomLeft, false);

    if (info.reviewUrl.isNotEmpty())
    {
        const auto link = getReviewLinkBounds();
        g.setColour (linkHovered ? theme.accent.brighter (0.25f) : theme.accent);
        g.setFont (strongFont (11.0f));
        g.drawText (reviewLinkText, link, juce::Justification::centredRight, false);

        if (linkHovered)
            g.fillRect (link.getX() + 2.0f, link.getY() + link.getHeight() / 2.0f + 7.0f, link.getWidth() - 2.0f, 1.0f);
    }

    if (info.footer.isNotEmpty())
    {
        // The footer stays clear of the bottom 22 pixels, where the maker line row is, and is at
        // most 28 high. Example: with a rest height of 74, room is 52, so the footer spans rest.y
        // + 24 to rest.y + 52.
        const auto room = juce::jmax (0.0f, rest.getHeight() - 22.0f);
        const auto height = juce::jmin (room, 28.0f);
        const juce::Rectangle<float> area { inner.getX(), rest.getY() + room - height, inner.getWidth(), height };
        g.setColour (theme.muted.withAlpha ((juce::uint8) 0xbf));
        g.setFont (textFont (9.5f));
        g.drawFittedText (info.footer, area.toNearestInt(), juce::Justification::bottomLeft, 2, 1.0f);
    }
}
} // namespace kelvo::family
