// Writes pictures of the whole editor as a user sees it, for people to look at:
//
//   build/tools/marvistrel_editor_shots [output folder, default editor-shots]
//
// Each shot builds a fresh processor and editor, sets the parameters, feeds the processor a
// stereo test signal while the screen runs for two seconds of its own frames, and snapshots the
// editor (see tools/scenes/EditorShot.h). Shots named "vector-*" use the panel without its
// pictures (the vector fallback).

#include "scenes/EditorShot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceGui;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "editor-shots");
    folder.createDirectory();

    bool ok = true;
    for (const auto& shot : editorShots())
    {
        const auto file = folder.getChildFile (juce::String (shot.name) + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        const bool written = out.openedOk() && juce::PNGImageFormat().writeImageToStream (shot.render(), out);
        std::cout << (written ? "wrote " : "could not write ") << file.getFullPathName() << std::endl;
        ok = ok && written;
    }
    return ok ? 0 : 1;
}
