// TEMPORARY: empty stages so that everything links while their real definitions are written.
// Each owner deletes a function from here when the real one lands in its own file.

#include "tube/Tube.h"

//==================================================================================================
// Channel U -> TubeTestCard.cpp, TubeTestPicture.cpp, TubeReception.cpp

void Tube::buildTestCard() {}
void Tube::addGrain (float, float, float, float, float) {}
void Tube::drawTestPicture (juce::Graphics&) {}
void Tube::drawScopeInset (juce::Graphics&, juce::Rectangle<float>, float) {}
float Tube::insetGain (float) { return 1.0f; }
void Tube::applyReception() {}
