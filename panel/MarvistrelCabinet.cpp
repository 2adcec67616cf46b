/*
 * Painting helpers for the whole-panel cabinet. The title typeface comes from an embedded font,
 * and the wordmark badge is rasterised once from an embedded SVG. drawCabinet paints the body,
 * side vents, a three-layer frame, the screen opening, screws, badge, title and the control strip
 * with dividers and rotated captions. Positions come from the cabinetBounds, screenBounds and
 * controlStripBounds members and the panelControls list, so those must be set before drawing.
 */
#include "panel/MarvistrelContent.h"
#include "panel/PanelControl.h"

#include "kit/FamilyFonts.h"

#include "BinaryData.h"

namespace
{
void fillRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner) { g.fillRoundedRectangle (r, corner); }

void hairline (juce::Graphics& g, juce::Colour colour, int y, float x1, float x2)
{
    g.setColour (colour);
    g.drawHorizontalLine (y, x1, x2);
}

} // namespace

juce::Typeface::Ptr MarvistrelContent::makeTitleTypeface()
{
    return juce::Typeface::createSystemTypefaceFor (BinaryData::AudiowideRegular_ttf,
                                                    (size_t) BinaryData::AudiowideRegular_ttfSize);
}

juce::Image MarvistrelContent::makeWordmarkBadge (int height)
{
    int size = 0;
    const auto* svg = BinaryData::getNamedResource ("orlentablockwordmark_svg", size);
    // A missing resource or an SVG that fails to parse gives an invalid image, which drawCabinet
    // then skips.
    if (svg == nullptr)
        return {};

    auto drawing = juce::Drawable::createFromImageData (svg, (size_t) size);
    if (drawing == nullptr)
        return {};

    // The SVG's black is recoloured to the light panel tone before rasterising.
    drawing->replaceColour (juce::Colour (0xff000000), juce::Colour (0xffe7e1d3));

    // At the default height: twice the drawn size, so painting only ever scales a small picture down.
    const auto width = juce::roundToInt (height * 782.48 / 181.44);
    // The image is created cleared, so the area around the drawing stays transparent.
    juce::Image badge (juce::Image::ARGB, width, height, true, juce::NativeImageType());
    juce::Graphics g (badge);
    drawing->drawWithin (g, badge.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
    return badge;
}

// Like the glass of an old tube, the opening's corners are wider than they are tall.
juce::Path MarvistrelContent::screenOpening (juce::Rectangle<float> r)
{
    // Each corner reaches 33 horizontally and 29 vertically, with its control points at 0.45 of
    // that reach.
    constexpr float cx = 33.0f, cy = 29.0f, k = 0.45f;
    const auto x = r.getX(), y = r.getY(), x2 = r.getRight(), y2 = r.getBottom();
    juce::Path p;
    // The path starts on the left edge below the top-left corner and runs clockwise through four
    // corner curves.
    p.startNewSubPath (x, y + cy);
    p.cubicTo (x, y + cy * k, x + cx * k, y, x + cx, y);
    p.lineTo (x2 - cx, y);
    p.cubicTo (x2 - cx * k, y, x2, y + cy * k, x2, y + cy);
    p.lineTo (x2, y2 - cy);
    p.cubicTo (x2, y2 - cy * k, x2 - cx * k, y2, x2 - cx, y2);
    p.lineTo (x + cx, y2);
    p.cubicTo (x + cx * k, y2, x, y2 - cy * k, x, y2 - cy);
    p.closeSubPath();
    return p;
}

void MarvistrelContent::renderWordmark() { wordmark = makeWordmarkBadge(); }

void MarvistrelContent::drawCabinet (juce::Graphics& g, juce::Rectangle<int> area, const juce::Image& badge,
                                     const juce::Typeface::Ptr& title)
{
    const auto w = (float) area.getWidth();
    const auto h = (float) area.getHeight();
    const auto C = cabinetBounds.toFloat();
    const auto S = screenBounds.toFloat();
    const auto T = controlStripBounds.toFloat();
    // b is the shared baseline for the screws, badge and title, 26.5 above the cabinet's bottom.
    const auto b = C.getBottom() - 26.5f;
    const auto whole = juce::Rectangle<float> (0, 0, w, h);

    // Body, lit from above.
    g.setGradientFill ({ juce::Colour (0xff37332e), 0, 0, juce::Colour (0xff1c1a17), 0, h, false });
    fillRounded (g, whole, 18.0f);
    // A second fill on top of the first adds a faint radial highlight from the top centre, fading
    // out by half the height.
    g.setGradientFill ({ juce::Colour (0x12ffffff), w / 2, 0, juce::Colour (0x00ffffff), w / 2, h / 2, true });
    fillRounded (g, whole, 18.0f);
    hairline (g, juce::Colour (0x1affffff), 1, 14.0f, w - 14.0f);

    g.setColour (juce::Colour (0xcc0c0b0a));
    // Twenty-eight pairs of vent slots, one pair every 10 pixels from 140 to 410, near the left
    // and right edges.
    for (int y = 140; y < 420; y += 10)
    {
        fillRounded (g, { 11.0f, (float) y, 10.0f, 4.0f }, 1.5f);
        fillRounded (g, { w - 21.0f, (float) y, 10.0f, 4.0f }, 1.5f);
    }

    // Three-layer frame around the face.
    g.setGradientFill ({ juce::Colour (0xff57534c), 0, C.getY() - 4, juce::Colour (0xff141311), 0, C.getBottom() + 4, false });
    // The three layers shrink by 2 each time while their corner radii drop by 2, so the corners
    // stay concentric.
    fillRounded (g, C.expanded (4.0f), 26.0f);
    g.setGradientFill ({ juce::Colour (0xff2c2a26), 0, C.getY() - 2, juce::Colour (0xff1e1c1a), 0, C.getBottom() + 2, false });
    fillRounded (g, C.expanded (2.0f), 24.0f);
    g.setGradientFill ({ juce::Colour (0xff2a2826), C.getX(), C.getY(), juce::Colour (0xff101010), C.getRight(), C.getBottom(), false });
    fillRounded (g, C, 22.0f);
    hairline (g, juce::Colour (0x1affffff), (int) C.getY() + 1, C.getX() + 20, C.getRight() - 20);

    g.setColour (juce::Colour (0xff0a0a09));
    // The opening is drawn 4 larger than the screen bounds on every side, leaving a dark rim
    // around the screen.
    g.fillPath (screenOpening (S.expanded (4.0f)));

    drawScrew (g, 58.0f, b, 0.26f);
    drawScrew (g, 688.0f, b, -0.42f);

    // Makes the badge draw at full opacity.
    g.setOpacity (1.0f);
    if (badge.isValid())
        g.drawImage (badge, { 86.0f, b - 9.5f, (float) badge.getWidth() / 2.0f, 19.0f });

    g.setColour (juce::Colour (0xfff3b13d));
    g.setFont (juce::Font (juce::FontOptions (title).withHeight (19.0f)).withExtraKerningFactor (0.06f));
    g.drawText ("MARVISTREL", juce::Rectangle<float> (440.0f, b - 16.0f, 234.0f, 20.0f), juce::Justification::centredRight, true);
    g.setColour (juce::Colour (0xffb9b3a6));
    g.setFont (kelvo::family::displayFont (7.0f).withExtraKerningFactor (0.42f));
    g.drawText ("OSCILLOSCOPE", juce::Rectangle<float> (440.0f, b + 5.0f, 232.0f, 10.0f), juce::Justification::centredRight, true);

    // Control strip: a dark channel with an amber lip and dividers between the groups.
    g.setGradientFill ({ juce::Colour (0xff121110), 0, T.getY(), juce::Colour (0xff1b1a18), 0, T.getBottom(), false });
    fillRounded (g, T, 9.0f);
    hairline (g, juce::Colour (0xb2000000), (int) T.getY() + 1, T.getX() + 8, T.getRight() - 8);
    g.setColour (juce::Colour (0xffe08a22));
    g.fillRect (T.getX() + 8, T.getBottom() - 2, T.getWidth() - 16, 2.0f);
    for (const auto& control : panelControls)
    {
        // A dividerX of zero means no divider before this control.
        if (control.dividerX == 0)
            continue;
        const auto d = (float) control.dividerX;
        g.setColour (juce::Colour (0xd9000000));
        // Each divider is a dark line with a faint light line one pixel to its right, inset 10
        // from the strip's top and bottom.
        g.fillRect (T.getX() + d, T.getY() + 10, 1.0f, T.getHeight() - 20);
        g.setColour (juce::Colour (0x12ffffff));
        g.fillRect (T.getX() + d + 1, T.getY() + 10, 1.0f, T.getHeight() - 20);
    }

    const juce::Colour caption (0xfff2c341);
    // Captions are centred one pixel above the strip's middle.
    const auto cy = T.getY() + T.getHeight() / 2 - 1;
    for (const auto& control : panelControls)
        drawRotatedCaption (g, juce::String (control.label).toUpperCase(), T.getX() + control.captionX, cy, caption);
}

void MarvistrelContent::drawScrew (juce::Graphics& g, float x, float y, float angle)
{
    g.setGradientFill ({ juce::Colour (0xff3a3833), x + 4, y - 4, juce::Colour (0xff121110), x + 12, y + 6, true });
    g.fillEllipse (x, y - 7, 14, 14);
    g.setColour (juce::Colour (0x80000000));
    g.drawEllipse (x + 0.5f, y - 6.5f, 13, 13, 1.0f);

    const auto cx = x + 7, cy = y;
    // Two slots at right angles form a cross, turned by angle, so each screw can sit at its own
    // tilt.
    for (auto t : { angle, angle + 1.5707964f })
    {
        // Each slot reaches 3.8 from the centre in both directions.
        const auto dx = 3.8f * std::cos (t), dy = 3.8f * std::sin (t);
        g.setColour (juce::Colour (0xff0b0b0a));
        g.drawLine (cx - dx, cy - dy, cx + dx, cy + dy, 1.7f);
        g.setColour (juce::Colour (0x12ffffff));
        g.drawLine (cx - dx, cy - dy + 0.9f, cx + dx, cy + dy + 0.9f, 0.5f);
    }
}

void MarvistrelContent::drawRotatedCaption (juce::Graphics& g, const juce::String& text, float x, float y,
                                            juce::Colour colour)
{
    juce::Graphics::ScopedSaveState state (g);
    // Rotating by -π/2 about (x, y) makes the text read bottom to top. The 70 x 12 box is centred
    // on that point, so the rotation leaves the caption centred there.
    g.addTransform (juce::AffineTransform::rotation (-1.5707964f, x, y));
    g.setColour (colour);
    g.setFont (kelvo::family::displayFont (8.4f));
    g.drawText (text, juce::Rectangle<float> (x - 35, y - 6, 70, 12), juce::Justification::centred, true);
}
