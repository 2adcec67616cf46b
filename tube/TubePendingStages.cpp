// TEMPORARY: empty stages so that everything links while their real definitions are written.
// Each owner deletes a function from here when the real one lands in its own file.

#include "tube/DotText.h"
#include "tube/Tube.h"

//==================================================================================================
// Waveform and trigger -> TubeWave.cpp

void Tube::drawWave (float, float, float) {}
void Tube::fetchSamples (int) {}
float Tube::phosphorDecay() const { return 1.0f; }
void Tube::findCrossings (int, float, int, int, int) {}
float Tube::monoSampleAt (double, int) const { return 0.0f; }

//==================================================================================================
// Graticule and trace colours -> TubeGraticule.cpp

juce::Colour Tube::traceColour (float) const { return juce::Colour (0xffffffff); }
void Tube::drawGraticule() { graticuleChannel = channel; }

//==================================================================================================
// X-Y and Lab figures -> TubeFigure.cpp

void Tube::drawFigure (float, float, float) {}
void Tube::depositPixel (juce::Image::BitmapData&, int, int, float, juce::Colour) {}

//==================================================================================================
// Dot-matrix text and captions -> DotText.cpp, TubeCaptions.cpp

const std::array<DotGlyph, 45> dotGlyphs {};
void drawDotText (juce::Graphics&, const juce::String&, float, float, float) {}
void Tube::drawGlowText (juce::Graphics&, const juce::String&, float, float, float, juce::Colour, float) {}
void Tube::drawCaptions (juce::Graphics&) {}

//==================================================================================================
// Channel U -> TubeTestCard.cpp, TubeTestPicture.cpp, TubeReception.cpp

void Tube::buildTestCard() {}
void Tube::addGrain (float, float, float, float, float) {}
void Tube::drawTestPicture (juce::Graphics&) {}
void Tube::drawScopeInset (juce::Graphics&, juce::Rectangle<float>, float) {}
float Tube::insetGain (float) { return 1.0f; }
void Tube::applyReception() {}
