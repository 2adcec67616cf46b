#pragma once

#include "processor/CaptureRing.h"
#include "tube/OutputLayout.h"
#include "tube/PictureSize.h"
#include "tube/ScreenMaps.h"
#include "kit/SeenCheck.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

class MarvistrelProcessor;

/** The simulated television tube: turns the newest captured samples and the parameter values
    into the picture of an old CRT set, on its own timer.

    Each tick reads the processor's parameter values, advances the animations (power ramps,
    channel switch, caption and readout countdowns, HOLD snapshot), renders one frame at the
    fixed picture size (PictureSize.h), maps it onto the curved glass at the component's real size
    and repaints; paint only copies the finished output image.

    Threads: everything here runs on the message thread. The processor's parameter values are
    atomics read with plain loads, and samples come out of the capture ring through copyLatest
    while the audio thread keeps writing it; the tube takes no lock.

    The member functions are defined in one file per stage (TubeFrameLoop, TubeScreen,
    TubeComposition, TubeEffects, TubeWave, TubeGraticule, TubeFigure, TubeCaptions,
    TubeTestCard, TubeTestPicture, TubeReception).
*/
class Tube : public juce::Component,
             public juce::Timer
{
public:
    /** The owner keeps the processor alive longer than the tube. */
    explicit Tube (MarvistrelProcessor& processorToShow);
    ~Tube() override;

    /** The panel painted under the screen, at exactly the tube's size; shown around the rounded glass. */
    void setBackdrop (const juce::Image& image);

    /** Shows a knob's label and value text on the screen for 1.8 s. */
    void showReadout (const juce::String& text);

    /** Rebuilds the output image, the screen maps and the bezel pixels for the current size. */
    void rebuildScreenMaps();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

private:
    friend struct TubeTestAccess;

    /** The work buffers and the HOLD snapshot hold a whole ring, so any window the ring can give fits. */
    static constexpr int sampleCapacity = CaptureRing::capacity;
    static_assert (sampleCapacity >= CaptureRing::capacity, "trace windows are bounded by the ring, not by these buffers");

    //==============================================================================================
    // Frame loop and state machines (TubeFrameLoop.cpp)

    /** One tick at the given counter value: state step, frame, repaint (timer period excluded). */
    void tick (double nowMs);
    /** HOLD, power and channel-switch starts from the current parameter values. */
    void syncParameters();
    /** Switch progress, power ramp and countdowns by dt seconds. */
    void advance (double dt);
    /** Chooses the timer period from the cost of the tick that just ran. */
    void adaptTimerPeriod (double costMs);

    //==============================================================================================
    // Screen geometry and display pass (TubeScreen.cpp, TubeDisplayPass.cpp)

    void updateBloom();
    /** The first half of updateBloom: the cell means. Returns a fingerprint of the picture. */
    juce::uint64 sumBloomCells();
    /** The second half: the blur of the cells. */
    void blurBloom();
    void drawToScreen (float brightness);
    void drawPoweredOff();

    //==============================================================================================
    // Frame composition (TubeComposition.cpp)

    /** Makes the frame; false when the output already showed it and need not be painted again. */
    bool renderFrame();
    void composeFrame();
    /** True when the picture and what the display pass makes of it are those of the output already
        made; otherwise remembers them for the next frame. */
    bool outputAlreadyShows (juce::uint64 fingerprint, float brightness);

    //==============================================================================================
    // Waveform and trigger (TubeWave.cpp)

    void drawWave (float red, float green, float blue);
    /** The newest count samples into the work buffers; returns how many of them, counted from the
        newest, are real (fewer only when a host rendering faster than real time overtook the copy:
        the oldest rest is silence). */
    int fetchSamples (int count);
    float phosphorDecay() const;
    /** Trigger candidates after start into crossings, for a window of windowLength samples with
        preTrigger samples before the crossing, over the first fetched samples of the work buffers. */
    void findCrossings (int start, float peak, int windowLength, int preTrigger, int fetched);
    /** Interpolated mono sample of the work buffers at a fractional position. */
    float monoSampleAt (double position, int fetched) const;

    //==============================================================================================
    // Graticule and trace colours (TubeGraticule.cpp)

    juce::Colour traceColour (float position) const;
    void drawGraticule();

    //==============================================================================================
    // X-Y and Lab figures (TubeFigure.cpp)

    void drawFigure (float red, float green, float blue);
    void depositPixel (juce::Image::BitmapData& pixels, int x, int y, float weight, juce::Colour colour);

    //==============================================================================================
    // Dot-matrix captions (TubeCaptions.cpp)

    void drawGlowText (juce::Graphics& g, const juce::String& text, float x, float y, float dot,
                       juce::Colour colour, float alpha);
    void drawCaptions (juce::Graphics& g);

    //==============================================================================================
    // Picture effects (TubeEffects.cpp)

    void addNoise (float amount);
    void drawNoiseStreaks (juce::Graphics& g);
    void rollPicture (int offset, int barHeight, bool edgeLine);
    void tearPicture (float amount);
    void collapsePicture (float scaleX, float scaleY, float glow);

    //==============================================================================================
    // Channel U: test card, test picture, reception (TubeTestCard.cpp, TubeTestPicture.cpp,
    // TubeReception.cpp)

    void buildTestCard();
    void addGrain (float centreX, float centreY, float radius, float firstRow, float endRow);
    void drawTestPicture (juce::Graphics& g);
    void drawScopeInset (juce::Graphics& g, juce::Rectangle<float> area, float scale);
    float insetGain (float peak);
    void applyReception();

    //==============================================================================================
    // Members shared by every stage

    MarvistrelProcessor& processor;

    juce::Image picture;     // 640 x 480: the composed frame that the display pass reads
    juce::Image phosphor;    // 640 x 480: beam layer with persistence
    juce::Image graticule;   // 640 x 480: grid in the channel's colours
    juce::Image scratch;     // 640 x 480: working copy for roll, tear, collapse and reception; null until first used
    juce::Image noiseImage;  // 160 x 120: snow bytes in the blue byte
    juce::Image output;      // what paint draws, sized by outputLayout; null until a positive size
    juce::Image testCard;    // 640 x 480 once channel U has shown
    juce::Image backdrop;    // the panel behind the screen, used only at exactly the tube's size

    std::vector<juce::uint32> bezelPixels; // empty, or one backdrop colour per output pixel
    ScreenMaps screenMaps;
    OutputLayout outputLayout; // size of the output and where its pixels sit on the tube
    float displayScale = 1.0f; // device pixels per unit where the tube was last painted
    bool glassDrawn = false;   // the output holds the glass and bezel pixels of the lit screen

    /** What the output was last made from, so that a frame that would make it again is skipped. */
    struct ShownFrame
    {
        juce::uint64 fingerprint = 0;      // of the picture (see sumBloomCells)
        float brightness = 0.0f;           // before flicker
        int bright = 0;
        float focus = 0.0f;
        bool pictureMode = false;
        bool valid = false;                // the output holds the lit frame described here
        bool poweredOff = false;           // the output holds the switched-off screen
    } shown;

    std::vector<float> bloom;      // 160 x 120 cells x (blue, green, red)
    std::vector<float> bloomTemp;  // blur intermediate
    std::vector<float> weightedBloom;         // 160 x 120 cells x (blue, green, red, unused): bloom times its weight, per display pass
    std::vector<juce::uint32> fringedPicture; // 640 x 480: the picture as the display pass reads it when out of focus; empty until then

    std::vector<float> workLeft, workRight; // newest samples fetched for the current frame
    std::vector<float> heldLeft, heldRight; // the HOLD snapshot; empty until HOLD is first switched on
    int heldReal = sampleCapacity;          // how many of the snapshot's newest pairs are real

    std::vector<juce::int8> grain; // test-card grain, one value per picture pixel once built

    std::array<float, 64> triggerTemplate {};
    bool templateValid = false;
    int templateLength = 0;
    juce::Array<int> crossings;

    bool held = false;
    bool rolling = false;
    float insetLevel = 0.25f;
    float xyLevel = 0.25f;
    float focusAmount = 0.5f;

    juce::Random random;

    bool on = false;
    bool pictureMode = false;
    int channel = 0;
    int graticuleChannel = -1;

    double time = 0.0;
    double lastTickMs = 0.0;
    double tickCostMs = 0.0;
    double switchTime = 0.0;
    int pendingChannel = 0;
    bool pendingPictureMode = false;
    bool longSwitch = false;
    float powerLevel = 0.0f;
    int powerDirection = 0;
    double frameSeconds = 1.0 / 60.0;
    double rollTime = 0.0;
    double captionTime = 0.0;
    double readoutTime = 0.0;
    double pictureTime = 0.0;
    juce::String readout;

    kelvo::hostwindows::SeenCheck seen { *this }; // whether a tick has anything to show to
    int framesMade = 0;       // ticks that rendered a frame, for anyone checking that hidden tubes rest

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tube)
};
