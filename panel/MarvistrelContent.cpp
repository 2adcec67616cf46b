#include "panel/MarvistrelContent.h"

#include "panel/PictureScaling.h"
#include "processor/MarvistrelProcessor.h"

namespace
{
juce::RangedAudioParameter& parameter (MarvistrelProcessor& processor, PanelControl::Id id)
{
    // Cannot fail: the processor always holds all eight parameters.
    return *processor.apvts.getParameter (panelControls[id].parameter);
}

const char* labelOf (PanelControl::Id id) { return panelControls[id].label; }
bool hasLamp (PanelControl::Id id) { return panelControls[id].kind == PanelControl::Kind::leverWithLamp; }
} // namespace

MarvistrelContent::MarvistrelContent (MarvistrelProcessor& p)
    : MarvistrelContent (p, getPanelPictures())
{
}

MarvistrelContent::MarvistrelContent (MarvistrelProcessor& p, const PanelPictures& table)
    : tube (p),
      processor (p),
      pictures (table),
      powerLever (parameter (p, PanelControl::power), "ON", "OFF", hasLamp (PanelControl::power)),
      displaySwitch (parameter (p, PanelControl::display), { "WAVE", "X-Y", "LAB" }),
      sizeKnob (parameter (p, PanelControl::size), labelOf (PanelControl::size)),
      sweepKnob (parameter (p, PanelControl::sweep), labelOf (PanelControl::sweep)),
      brightKnob (parameter (p, PanelControl::bright), labelOf (PanelControl::bright)),
      focusKnob (parameter (p, PanelControl::focus), labelOf (PanelControl::focus)),
      holdLever (parameter (p, PanelControl::hold), "ON", "OFF", hasLamp (PanelControl::hold)),
      channelDial (parameter (p, PanelControl::channel))
{
    titleTypeface = makeTitleTypeface();
    renderWordmark();

    for (auto* child : std::initializer_list<juce::Component*> { &tube, &powerLever, &displaySwitch, &sizeKnob,
                                                                 &sweepKnob, &brightKnob, &focusKnob, &holdLever,
                                                                 &channelDial })
        addAndMakeVisible (child);

    for (auto* knob : { &sizeKnob, &sweepKnob, &brightKnob, &focusKnob })
        knob->onHint = [this] (const juce::String& text) { tube.showReadout (text); };

    // The panel hears the tube's clicks too: a double-click on the screen opens the pop-out.
    tube.addMouseListener (this, false);

    // Strips only go with the background picture: a control drawn from a photograph on a vector
    // cabinet (or the reverse) would look pasted on.
    if (pictures.hasBackground())
    {
        for (const auto& entry : panelControls)
        {
            const auto& strip = pictures.strips[(size_t) entry.id];
            control (entry.id).pictured.strip = strip.image.isValid() ? &strip : nullptr;
        }
    }

    setSize (760, 680);
}

MarvistrelContent::~MarvistrelContent() = default;

std::array<juce::Rectangle<int>, PanelControl::count> MarvistrelContent::fallbackControlBounds()
{
    const auto x0 = controlStripBounds.getX();
    const auto y0 = controlStripBounds.getY();
    const auto h = controlStripBounds.getHeight();

    std::array<juce::Rectangle<int>, PanelControl::count> bounds;
    for (const auto& entry : panelControls)
        bounds[(size_t) entry.id] = { x0 + entry.fallbackX, y0 + (h - entry.fallbackHeight) / 2,
                                      entry.fallbackWidth, entry.fallbackHeight };
    return bounds;
}

MarvistrelContent::Control MarvistrelContent::control (PanelControl::Id id)
{
    switch (id)
    {
        case PanelControl::power:   return { powerLever, powerLever };
        case PanelControl::size:    return { sizeKnob, sizeKnob };
        case PanelControl::sweep:   return { sweepKnob, sweepKnob };
        case PanelControl::bright:  return { brightKnob, brightKnob };
        case PanelControl::focus:   return { focusKnob, focusKnob };
        case PanelControl::hold:    return { holdLever, holdLever };
        case PanelControl::channel: return { channelDial, channelDial };
        case PanelControl::display: return { displaySwitch, displaySwitch };
        case PanelControl::count:   break;
    }
    jassertfalse; // not a control
    return { displaySwitch, displaySwitch };
}

void MarvistrelContent::resized()
{
    tube.setBounds (screenBounds);

    if (aboutPanel != nullptr)
        aboutPanel->setBounds (getLocalBounds());

    tube.setBackdrop (makeBackdrop());

    const auto bounds = fallbackControlBounds();
    const auto fromPictures = pictures.hasBackground();
    for (const auto& entry : panelControls)
    {
        const auto i = (size_t) entry.id;
        control (entry.id).component.setBounds (fromPictures ? pictures.strips[i].bounds : bounds[i]);
    }
}

juce::Image MarvistrelContent::makeBackdrop()
{
    // The panel's own drawing under the screen, at scale 1, for the tube to show around its
    // rounded glass. The panel's size only changes once, in the constructor, so this runs once.
    if (pictures.hasBackground())
    {
        // Under the screen the panel paints nothing but its picture at scale 1, one to one: the
        // backdrop is that part of the copy at scale 1. Made once per process and shared; the
        // whole copy at scale 1 is not kept for it.
        auto& shared = pictures.copies.backdrop;
        if (! shared.isValid())
        {
            const auto atScaleOne = shrinkSmoothly (holdFullSizeBackground(), getWidth(), getHeight());
            shared = atScaleOne.getClippedImage (screenBounds).createCopy();
        }
        return shared;
    }

    juce::Image backdrop (juce::Image::ARGB, screenBounds.getWidth(), screenBounds.getHeight(), true,
                          juce::SoftwareImageType());
    juce::Graphics g (backdrop);
    g.setOrigin (-screenBounds.getPosition());
    paint (g);
    return backdrop;
}

void MarvistrelContent::paint (juce::Graphics& g)
{
    // On screen the opaque tube repaints its whole area every frame, and scaled by the editor its
    // edges fall between device pixels, so each of its frames would repaint the cabinet under it
    // too. Only the device pixels it covers in full are left out. A paint that lies wholly within
    // the screen is the backdrop being rendered (on screen the tube hides such an area from the
    // panel's paint altogether): that one, like any paint off screen, holds the whole cabinet.
    if (getPeer() != nullptr && tube.isVisible() && tube.isOpaque() && ! screenBounds.contains (g.getClipBounds()))
        g.excludeClipRegion (screenBounds);

    if (pictures.hasBackground())
        paintBackgroundPicture (g);
    else
        drawCabinet (g, getLocalBounds(), wordmark, titleTypeface);
}

void MarvistrelContent::paintBackgroundPicture (juce::Graphics& g)
{
    // Resampling 2280 x 2040 pixels is far too slow for every paint, so the picture is rescaled
    // once per physical size and then drawn one to one on device pixels.
    const auto s = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pw = juce::roundToInt ((float) getWidth() * s);
    const auto ph = juce::roundToInt ((float) getHeight() * s);
    if (pw <= 0 || ph <= 0)
        return;

    auto entry = backgroundCache.find (pw);
    if (entry == backgroundCache.end() || entry->second.getHeight() != ph)
    {
        // Zooming and moving between displays would otherwise pile up copies without bound.
        if (backgroundCache.size() > 3)
            backgroundCache.clear();

        // Made by an earlier panel of the process at this size, or made now and kept for the next.
        auto copy = pictures.copies.find (pw, ph);
        if (! copy.isValid())
        {
            const auto picture = holdFullSizeBackground();
            copy = shrinkSmoothly (picture, pw, ph);
            if (copy != picture) // the picture itself is never kept beyond its use
                pictures.copies.keep (copy);
        }
        entry = backgroundCache.insert_or_assign (pw, std::move (copy)).first;
    }

    const auto& image = entry->second;
    if (! image.isValid())
        return;

    const auto placement = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                               .getTransformToFit (image.getBounds().toFloat(), getLocalBounds().toFloat());
    g.drawImageTransformed (image, placement, false);
}

juce::Image MarvistrelContent::holdFullSizeBackground()
{
    // Copies are made in bursts (opening, a resize drag, a move to another display) and the
    // 18.6 MB picture is only needed during them: it is kept while new sizes keep coming and let
    // go once none has come for a while, so an open editor does not carry it.
    if (! fullSizeBackground.isValid())
        fullSizeBackground = pictures.fullBackground();
    fullSizeRelease.startTimer (fullSizeIdleMs);
    return fullSizeBackground;
}

void MarvistrelContent::releaseFullSizeBackground()
{
    fullSizeRelease.stopTimer();
    fullSizeBackground = {};
    PanelPictures::releaseUnheldPictures();
}

void MarvistrelContent::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.eventComponent != &tube)
        return;

    if (popOut != nullptr)
    {
        popOut.reset();
        return;
    }

    popOut = std::make_unique<MarviWindow> (processor, *this);
    popOut->onClose = deferredClose (&MarvistrelContent::popOut);
}
