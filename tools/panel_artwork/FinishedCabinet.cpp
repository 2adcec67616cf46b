/*
 * Paints the cabinet artwork in panel units (760 x 680) onto a context the caller has already
 * scaled, building it back to front: walnut case and stiles, lighting, vents, chrome trim,
 * bakelite face, screen recess, screws, badge, lettering, the control strip, its dividers and its
 * captions. Each later layer overdraws the earlier ones, so the order of steps sets what shows.
 * Texture images come from materials at the full pixel size (pw x ph) and are mapped back into
 * panel units through texture(). The helpers above keep no state; they only set the fill and draw.
 */
#include "FinishedCabinet.h"

#include "Materials.h"
#include "panel/MarvistrelContent.h"
#include "panel/PanelControl.h"

#include "kit/FamilyFonts.h"

namespace
{
juce::FillType texture (const juce::Image& image, float scale)
{
    // The context maps one panel unit to scale pixels, so shrinking the image by 1/scale lays its
    // pixels one to one on the device. For example, at scale 3 a 2280-pixel walnut image spans the
    // 760-unit case.
    return juce::FillType (image, juce::AffineTransform::scale (1.0f / scale));
}

juce::Path rounded (juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}

/** A soft shadow of a shape: the path blurred by stacking slightly grown translucent copies. */
void softShadow (juce::Graphics& g, const juce::Path& shape, juce::Point<float> offset, float spread, float alpha)
{
    // Copies are drawn from the most grown to the least, each with alpha / layers, so they pile up
    // darkest over the shape itself and fade out towards the spread. With spread 5 the outermost
    // copy grows by 5 units on each side and the innermost by 0.5.
    constexpr int layers = 10;
    for (int i = layers; i > 0; --i)
    {
        const auto grow = spread * (float) i / (float) layers;
        juce::Path p (shape);
        const auto b = p.getBounds();
        // Scaling about the bounds' centre grows the copy by grow on every side; the offset is
        // applied only after that.
        p.applyTransform (juce::AffineTransform::scale ((b.getWidth() + 2 * grow) / b.getWidth(),
                                                        (b.getHeight() + 2 * grow) / b.getHeight(),
                                                        b.getCentreX(), b.getCentreY())
                              .translated (offset));
        g.setColour (juce::Colours::black.withAlpha (alpha / (float) layers));
        g.fillPath (p);
    }
}

/** Light falling on a rounded edge: a bright rim at the top fading to a dark rim at the bottom. */
void bevel (juce::Graphics& g, juce::Rectangle<float> r, float corner, float width, float light, float dark)
{
    juce::ColourGradient grad (juce::Colours::white.withAlpha (light), 0, r.getY(), juce::Colours::black.withAlpha (dark), 0,
                               r.getBottom(), false);
    // The two clear stops leave the middle of the sides unlit, so only the top rim shines and only
    // the bottom rim darkens.
    grad.addColour (0.35, juce::Colours::white.withAlpha (0.0f));
    grad.addColour (0.65, juce::Colours::black.withAlpha (0.0f));
    g.setGradientFill (grad);
    // Reducing by half the stroke width keeps the whole stroke inside r.
    g.drawRoundedRectangle (r.reduced (width / 2), corner, width);
}

void chromeScrew (juce::Graphics& g, float x, float y, float angle)
{
    // The head is 14 units square with its left edge at x and its centre on y, so the slots below
    // are centred at (x + 7, y).
    const juce::Rectangle<float> head (x, y - 7, 14, 14);
    // Countersunk: a dark ring around the head, then polished steel.
    g.setColour (juce::Colour (0xaa000000));
    // The shadow ring is a little larger than the head and sits slightly down and to the right.
    g.fillEllipse (head.expanded (1.2f).translated (0.3f, 0.6f));
    juce::ColourGradient steel (juce::Colour (0xffe9e7e2), x + 3, y - 5, juce::Colour (0xff2a2926), x + 12, y + 6, true);
    steel.addColour (0.45, juce::Colour (0xff8d8a84));
    g.setGradientFill (steel);
    g.fillEllipse (head);
    g.setColour (juce::Colour (0x66000000));
    g.drawEllipse (head.reduced (0.4f), 0.8f);

    const auto cx = x + 7, cy = y;
    for (auto t : { angle, angle + 1.5707964f })
    {
        const auto dx = 4.6f * std::cos (t), dy = 4.6f * std::sin (t);
        g.setColour (juce::Colour (0xff0b0b0a));
        g.drawLine (cx - dx, cy - dy, cx + dx, cy + dy, 1.6f);
        g.setColour (juce::Colour (0x66ffffff));
        g.drawLine (cx - dx, cy - dy + 0.8f, cx + dx, cy + dy + 0.8f, 0.4f);
    }
    // A small highlight near the upper left of the head.
    g.setColour (juce::Colour (0x8cffffff));
    g.fillEllipse (x + 3.2f, y - 5.2f, 3.4f, 2.2f);
}

/** Text that stands proud of the surface: a shadow below, the face, a thin lit top edge. */
void raisedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Justification j,
                 const juce::Font& font, juce::Colour face, juce::Colour lit)
{
    g.setFont (font);
    g.setColour (juce::Colour (0xb0000000));
    // The shadow copy goes first, down and to the right, so the later copies cover all but its
    // lower edge.
    g.drawText (text, box.translated (0.35f, 0.8f), j, true);
    g.setColour (lit);
    // The lit copy sits 0.3 above the face drawn last, so only its top sliver stays visible.
    g.drawText (text, box.translated (0.0f, -0.3f), j, true);
    // Metal lettering: the face brighter where it turns to the light.
    const auto mid = box.getCentreY();
    // The gradient spans the font height centred on the box, brightest at the top of the letters.
    const auto h = font.getHeight() * 0.5f;
    juce::ColourGradient metal (face.brighter (0.35f), 0, mid - h, face.darker (0.35f), 0, mid + h, false);
    metal.addColour (0.5, face);
    g.setGradientFill (metal);
    g.drawText (text, box, j, true);
}
} // namespace

void drawFinishedCabinet (juce::Graphics& g, float scale, const juce::Image& wordmark, const juce::Typeface::Ptr& title)
{
    using Panel = MarvistrelContent;
    // Logical panel size; pw and ph are the same area in pixels and size every texture.
    const float w = 760.0f, h = 680.0f;
    const auto pw = juce::roundToInt (w * scale), ph = juce::roundToInt (h * scale);
    const auto C = Panel::cabinetBounds.toFloat();
    const auto S = Panel::screenBounds.toFloat();
    const auto T = Panel::controlStripBounds.toFloat();
    // Shared row for the screws, badge and title lettering, 26.5 units above the bottom of the
    // cabinet bounds.
    const auto b = C.getBottom() - 26.5f;
    const juce::Rectangle<float> whole (0, 0, w, h);

    // Walnut case, varnished: the light from above, a soft sheen across the top.
    // Rails across the top and bottom, stiles up the sides with their grain running upright,
    // mitred into the corners around the face.
    g.setFillType (texture (materials::walnut (pw, ph), scale));
    // The first fill covers the whole rounded case with grain running across; the stiles below
    // overdraw the sides.
    g.fillPath (rounded (whole, 18.0f));
    {
        // The texture is generated with width and height swapped, turned a quarter turn and
        // shifted right by pw so it again covers 0..pw by 0..ph, then scaled to panel units, which
        // turns its grain upright.
        const auto upright = juce::FillType (materials::walnut (ph, pw),
                                             juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                                                 .translated ((float) pw, 0.0f)
                                                 .scaled (1.0f / scale));
        const auto inner = C.expanded (4.0f);
        // One stile per side: a trapezoid from the case's outer corners to the corners of the
        // trim, which leaves mitred joints with the top and bottom rails.
        for (const auto side : { 0, 1 })
        {
            const auto edge = side == 0 ? 0.0f : w;
            const auto x = side == 0 ? inner.getX() : inner.getRight();
            juce::Path stile;
            stile.startNewSubPath (edge, 0.0f);
            stile.lineTo (x, inner.getY());
            stile.lineTo (x, inner.getBottom());
            stile.lineTo (edge, h);
            stile.closeSubPath();
            // The saved state drops this clip again after each side.
            juce::Graphics::ScopedSaveState state (g);
            // Clipping to the rounded case stops the stiles filling past its rounded corners.
            g.reduceClipRegion (rounded (whole, 18.0f));
            g.setFillType (upright);
            g.fillPath (stile);
            // The mitre joints: a fine dark seam with a lit edge beside it.
            g.setColour (juce::Colour (0x8c000000));
            g.drawLine (edge, 0.0f, x, inner.getY(), 0.5f);
            g.drawLine (edge, h, x, inner.getBottom(), 0.5f);
            g.setColour (juce::Colour (0x18ffe6c8));
            g.drawLine (edge, 0.6f, x, inner.getY() + 0.6f, 0.4f);
            g.drawLine (edge, h - 0.6f, x, inner.getBottom() - 0.6f, 0.4f);
        }
    }
    {
        // Light from above: a warm wash at the top darkening downwards, then a broad sheen centred
        // at 35% of the width.
        juce::ColourGradient light (juce::Colour (0x30fff2dc), 0, 0, juce::Colour (0x50000000), 0, h, false);
        light.addColour (0.08, juce::Colour (0x10fff2dc));
        light.addColour (0.5, juce::Colour (0x00000000));
        g.setGradientFill (light);
        g.fillPath (rounded (whole, 18.0f));
        g.setGradientFill ({ juce::Colour (0x26ffffff), w * 0.35f, -40, juce::Colour (0x00ffffff), w * 0.35f, h * 0.45f, true });
        g.fillPath (rounded (whole, 18.0f));
    }
    // Both the case's outline and its 18-unit corners match the fills above.
    bevel (g, whole, 18.0f, 3.0f, 0.30f, 0.55f);

    // Vents cut through the case sides.
    for (int y = 140; y < 420; y += 10)
        for (auto x : { 11.0f, w - 21.0f })
        {
            // Each slot is 10 x 4 units; the loops place 28 rows per side between y 140 and 410,
            // 11 units in from each edge.
            const juce::Rectangle<float> slot (x, (float) y, 10.0f, 4.0f);
            g.setColour (juce::Colour (0xf0070504));
            g.fillRoundedRectangle (slot, 1.5f);
            g.setColour (juce::Colour (0x22ffe6c8));
            // A lit line under the slot and a dark line inside its top give the cut its depth.
            g.fillRect (slot.getX() + 1, slot.getBottom(), slot.getWidth() - 2, 0.6f);
            g.setColour (juce::Colour (0x90000000));
            g.fillRect (slot.getX() + 1, slot.getY(), slot.getWidth() - 2, 0.8f);
        }

    // Chrome trim around the face, then the shadowed gap inside it.
    softShadow (g, rounded (C.expanded (4.0f), 26.0f), { 0.0f, 3.0f }, 5.0f, 0.75f);
    {
        juce::ColourGradient chrome (juce::Colour (0xffd6d2ca), 0, C.getY() - 4, juce::Colour (0xff3b3936), 0, C.getBottom() + 4, false);
        chrome.addColour (0.06, juce::Colour (0xff7a766f));
        chrome.addColour (0.5, juce::Colour (0xff57544e));
        chrome.addColour (0.93, juce::Colour (0xff24221f));
        chrome.addColour (0.975, juce::Colour (0xff9b978f));
        g.setGradientFill (chrome);
        // Trim, gap and face are nested and each inset by 2 units with a corner 2 units smaller,
        // so the later fill leaves an even 2-unit ring of the earlier one.
        g.fillPath (rounded (C.expanded (4.0f), 26.0f));
    }
    g.setColour (juce::Colour (0xff0d0c0b));
    g.fillPath (rounded (C.expanded (2.0f), 24.0f));

    // The face: black bakelite, a broad soft highlight from the upper left.
    g.setFillType (texture (materials::bakelite (pw, ph, juce::Colour (0xff1d1b19)), scale));
    g.fillPath (rounded (C, 22.0f));
    // Radial highlight from the upper left, then a diagonal darkening towards the lower right.
    g.setGradientFill ({ juce::Colour (0x1effffff), C.getX() + 80, C.getY() + 10, juce::Colour (0x00ffffff), C.getX() + 420, C.getY() + 380, true });
    g.fillPath (rounded (C, 22.0f));
    g.setGradientFill ({ juce::Colour (0x00000000), C.getX(), C.getY(), juce::Colour (0x66000000), C.getRight(), C.getBottom(), false });
    g.fillPath (rounded (C, 22.0f));
    bevel (g, C, 22.0f, 2.0f, 0.22f, 0.5f);

    // The screen recess: a deep black opening whose lower lip catches the light.
    const auto opening = Panel::screenOpening (S.expanded (4.0f));
    g.setColour (juce::Colour (0x30ffffff));
    // The larger opening is drawn twice, lit shifted down and dark shifted up; the opening on top
    // leaves a lit lower lip and a dark upper rim.
    g.fillPath (Panel::screenOpening (S.expanded (5.5f)), juce::AffineTransform::translation (0.0f, 0.8f));
    g.setColour (juce::Colour (0xcc000000));
    g.fillPath (Panel::screenOpening (S.expanded (5.5f)), juce::AffineTransform::translation (0.0f, -0.8f));
    g.setColour (juce::Colour (0xff0a0a09));
    g.fillPath (opening);

    chromeScrew (g, 58.0f, b, 0.26f);
    chromeScrew (g, 688.0f, b, -0.42f);

    // The maker's badge, stamped in: a shadow line above, the cream letters.
    if (wordmark.isValid())
    {
        // The badge is 19 units tall with the image's aspect ratio; a 300 x 100 image would give a
        // 57-unit-wide badge. The whole badge is skipped when the image is not valid.
        const juce::Rectangle<float> badge (86.0f, b - 9.5f, 19.0f * (float) wordmark.getWidth() / (float) wordmark.getHeight(), 19.0f);
        g.setColour (juce::Colour (0x99000000));
        // With the last argument true the image serves only as an alpha mask filled with the
        // current brush: first the shadow colour, then the enamel gradient.
        g.drawImage (wordmark, badge.translated (0.3f, 0.7f), juce::RectanglePlacement::stretchToFit, true);
        // Enamelled plate: the badge's own shape filled with a lit cream, brighter at the top.
        juce::ColourGradient enamel (juce::Colour (0xfffbf6ea), 0, badge.getY(), juce::Colour (0xffcfc7b6), 0, badge.getBottom(), false);
        enamel.addColour (0.45, juce::Colour (0xffe9e2d2));
        g.setGradientFill (enamel);
        g.drawImage (wordmark, badge, juce::RectanglePlacement::stretchToFit, true);
    }

    const auto titleFont = juce::Font (juce::FontOptions (title).withHeight (19.0f)).withExtraKerningFactor (0.06f);
    // Both lines are right-justified, to end near x 674 and 672, the title above the row and the
    // subtitle below it.
    raisedText (g, "MARVISTREL", { 440.0f, b - 16.0f, 234.0f, 20.0f }, juce::Justification::centredRight, titleFont,
                juce::Colour (0xfff3b13d), juce::Colour (0xfffff0c8));
    raisedText (g, "OSCILLOSCOPE", { 440.0f, b + 5.0f, 232.0f, 10.0f }, juce::Justification::centredRight,
                kelvo::family::displayFont (7.0f).withExtraKerningFactor (0.42f), juce::Colour (0xffb9b3a6),
                juce::Colour (0x40ffffff));

    // The control strip: a recessed channel of brushed dark aluminium with an amber lip.
    softShadow (g, rounded (T, 9.0f), { 0.0f, -1.0f }, 2.5f, 0.6f);
    g.setFillType (texture (materials::brushedMetal (pw, ph, juce::Colour (0xff2a2825), 0.45f), scale));
    g.fillPath (rounded (T, 9.0f));
    // An inner shadow over the top 14 units, then a faint sheen over the bottom 18.
    g.setGradientFill ({ juce::Colour (0x99000000), 0, T.getY(), juce::Colour (0x00000000), 0, T.getY() + 14, false });
    g.fillPath (rounded (T, 9.0f));
    g.setGradientFill ({ juce::Colour (0x00ffffff), 0, T.getBottom() - 18, juce::Colour (0x14ffffff), 0, T.getBottom() - 3, false });
    g.fillPath (rounded (T, 9.0f));
    g.setColour (juce::Colour (0x22ffffff));
    g.drawRoundedRectangle (T.expanded (0.5f), 9.5f, 0.5f);
    {
        // A 2-unit amber bar along the bottom, inset 8 units at each end, with a faint glow 1.2
        // units above and below it.
        const juce::Rectangle<float> lip (T.getX() + 8, T.getBottom() - 2, T.getWidth() - 16, 2.0f);
        g.setColour (juce::Colour (0x30e08a22));
        g.fillRoundedRectangle (lip.expanded (0.0f, 1.2f), 1.0f);
        g.setGradientFill ({ juce::Colour (0xfff0a040), 0, lip.getY(), juce::Colour (0xffa85e10), 0, lip.getBottom(), false });
        g.fillRect (lip);
    }
    for (const auto& control : panelControls)
    {
        // A dividerX of 0 means no divider after this control.
        if (control.dividerX == 0)
            continue;
        const auto d = (float) control.dividerX;
        g.setColour (juce::Colour (0xe6000000));
        // A dark line, then a lit line one unit to its right, inset 10 units from the strip's top
        // and bottom.
        g.fillRect (T.getX() + d, T.getY() + 10, 1.0f, T.getHeight() - 20);
        g.setColour (juce::Colour (0x1cffffff));
        g.fillRect (T.getX() + d + 1, T.getY() + 10, 1.0f, T.getHeight() - 20);
    }

    // Screen-printed captions: a faint shadow under the ink.
    const auto cy = T.getY() + T.getHeight() / 2 - 1;
    for (const auto& control : panelControls)
    {
        const auto text = juce::String (control.label).toUpperCase();
        const auto x = T.getX() + control.captionX;
        // The shadow copy is offset slightly down and to the right before the ink is drawn over
        // it.
        Panel::drawRotatedCaption (g, text, x + 0.35f, cy + 0.25f, juce::Colour (0x99000000));
        Panel::drawRotatedCaption (g, text, x, cy, juce::Colour (0xfff2c341));
    }
}
