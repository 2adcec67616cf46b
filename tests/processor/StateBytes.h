#pragma once

#include <juce_core/juce_core.h>

/** Plug-in state bytes as JUCE's copyXmlToBinary lays them out, around any text: "VC2!", the
    text's length, the text and a closing zero. */
inline juce::MemoryBlock stateBytes (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) xmlText.getNumBytesAsUTF8());
    out << xmlText;
    out.writeByte (0);
    return block;
}
