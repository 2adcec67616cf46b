#include "panel/MarvistrelContent.h"

#include "panel/PictureScaling.h"
#include "processor/MarvistrelProcessor.h"
#include "processor/ParameterSet.h"

namespace
{
juce::RangedAudioParameter& parameter (MarvistrelProcessor& processor, const char* id)
{
    // Cannot fail: the processor always holds all eight parameters.
    return *processor.apvts.getParameter (id);
}
} // namespace

MarvistrelContent::MarvistrelContent (MarvistrelProcessor& p)
    : MarvistrelContent (p, getPanelPictures())
{
}

MarvistrelContent::MarvistrelContent (MarvistrelProcessor& p, const PanelPictures& table)
    : tube (p),
      processor (p),
      pictures (table),
      powerLever (parameter (p, ParameterSet::ids::power), "ON", "OFF", true),
      displaySwitch (parameter (p, ParameterSet::ids::display), { "WAVE", "X-Y", "LAB" }),
      sizeKnob (parameter (p, ParameterSet::ids::size), "Size"),
      sweepKnob (parameter (p, ParameterSet::ids::sweep), "Sweep"),
      brightKnob (parameter (p, ParameterSet::ids::bright), "Bright"),
      focusKnob (parameter (p, ParameterSet::ids::focus), "Focus"),
      holdLever (parameter (p, ParameterSet::ids::hold), "ON", "OFF", false),
      channelDial (parameter (p, ParameterSet::ids::channel))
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
        const std::array<controls::Pictured*, 8> pictured { &powerLever, &sizeKnob, &sweepKnob, &brightKnob,
                                                            &focusKnob, &holdLever, &channelDial, &displaySwitch };
        for (size_t i = 0; i < pictured.size(); ++i)
            pictured[i]->strip = pictures.strips[i].image.isValid() ? &pictures.strips[i] : nullptr;
    }

    setSize (760, 680);
}

MarvistrelContent::~MarvistrelContent() = default;

std::array<juce::Rectangle<int>, 8> MarvistrelContent::fallbackControlBounds()
{
    const auto x0 = controlStripBounds.getX();
    const auto y0 = controlStripBounds.getY();
    const auto h = controlStripBounds.getHeight();
    auto knob = [&] (int i) { return juce::Rectangle<int> (x0 + 147 + 67 * i, y0 + (h - 53) / 2, 53, 53); };

    return { juce::Rectangle<int> (x0 + 28, y0, 86, h),
             knob (0),
             knob (1),
             knob (2),
             knob (3),
             juce::Rectangle<int> (x0 + 425, y0, 66, h),
             juce::Rectangle<int> (x0 + 511, y0 + (h - 65) / 2, 65, 65),
             juce::Rectangle<int> (x0 + 602, y0, 72, h) };
}

void MarvistrelContent::resized()
{
    tube.setBounds (screenBounds);

    if (aboutPanel != nullptr)
        aboutPanel->setBounds (getLocalBounds());

    tube.setBackdrop (makeBackdrop());

    const auto bounds = fallbackControlBounds();
    const std::array<juce::Component*, 8> placed { &powerLever, &sizeKnob, &sweepKnob, &brightKnob,
                                                   &focusKnob, &holdLever, &channelDial, &displaySwitch };
    const auto fromPictures = pictures.hasBackground();
    for (size_t i = 0; i < placed.size(); ++i)
        placed[i]->setBounds (fromPictures ? pictures.strips[i].bounds : bounds[i]);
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
