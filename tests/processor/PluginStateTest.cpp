/*
 * Saves and loads the processor's state as a byte block and checks its layout: four magic bytes, a
 * little-endian 32-bit length, the XML text on one line, and a closing zero byte. Round trips
 * restore every value, malformed or foreign blocks change nothing, and single values loaded from
 * XML are clamped, thresholded, kept or defaulted. The helpers read all eight raw values into a
 * map, set all eight to one normalised value, feed a block to setStateInformation, and overwrite
 * the length field in place.
 */
#include "processor/MarvistrelProcessor.h"
#include "processor/StateBytes.h"

#include <gtest/gtest.h>

namespace
{
// The eight parameter ids that values and setAll walk through.
const char* const ids[] = { "size", "sweep", "bright", "focus", "hold", "channel", "display", "power" };

std::map<juce::String, float> values (MarvistrelProcessor& p)
{
    std::map<juce::String, float> result;
    for (auto* id : ids)
        result[id] = p.apvts.getRawParameterValue (id)->load();
    return result;
}

void setAll (MarvistrelProcessor& p, float normalised)
{
    for (auto* id : ids)
        p.apvts.getParameter (id)->setValueNotifyingHost (normalised);
}

void load (MarvistrelProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

// The length sits at bytes 4 to 7 in little-endian order whatever the machine's own order, so it
// is swapped only on big-endian machines before being copied in.
void setLengthField (juce::MemoryBlock& block, juce::uint32 length)
{
    const auto little = juce::ByteOrder::swapIfBigEndian (length);
    std::memcpy (static_cast<char*> (block.getData()) + 4, &little, 4);
}

TEST (PluginState, FreshSaveHoldsTheDefaultsBehindTheHeader)
{
    MarvistrelProcessor p;
    juce::MemoryBlock block;
    p.getStateInformation (block);

    ASSERT_GT (block.getSize(), 9u);
    const auto* bytes = static_cast<const char*> (block.getData());
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");
    // The length counts only the text: the 4 magic bytes, 4 length bytes and the closing zero make
    // up the other 9, so a 300-byte block would hold 291.
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    // The text starts after the 8 header bytes and stops before the closing zero.
    const juce::String text (juce::CharPointer_UTF8 (bytes + 8), block.getSize() - 9);
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <MARVISTREL>")) << text;

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // These are the steps whose texts LayoutAsTheHostSeesIt expects as defaults, such as size 4
    // for "1.0x, top 0 dB" and sweep 3 for "2 ms/div".
    const std::map<juce::String, double> defaults { { "size", 4 }, { "sweep", 3 }, { "bright", 4 }, { "focus", 4 },
                                                    { "hold", 0 }, { "channel", 0 }, { "display", 0 }, { "power", 1 } };
    int seen = 0;
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        ++seen;
        EXPECT_EQ (child->getDoubleAttribute ("value", -1), defaults.at (child->getStringAttribute ("id")));
    }
    EXPECT_EQ (seen, 8);
}

TEST (PluginState, SaveChangeLoadRestoresEveryValue)
{
    MarvistrelProcessor p;
    setAll (p, 0.7f);
    const auto saved = values (p);
    juce::MemoryBlock block;
    p.getStateInformation (block);

    setAll (p, 0.0f);
    // Setting everything to 0 must differ from the 0.7 values, otherwise the reload would prove
    // nothing.
    ASSERT_NE (values (p), saved);
    load (p, block);
    EXPECT_EQ (values (p), saved);
}

TEST (PluginState, RejectedInputsChangeNothing)
{
    MarvistrelProcessor p;
    setAll (p, 0.3f);
    const auto before = values (p);
    const auto otherProduct = stateBytes (R"(<?xml version="1.0" encoding="UTF-8"?> <OTHERSCOPE><PARAM id="size" value="0"/></OTHERSCOPE>)");
    auto zeroLength = stateBytes (R"(<MARVISTREL><PARAM id="size" value="0"/></MARVISTREL>)");
    setLengthField (zeroLength, 0);
    auto negativeLength = stateBytes (R"(<MARVISTREL><PARAM id="size" value="0"/></MARVISTREL>)");
    // 0x80000010 has its top bit set, so read as a signed 32-bit length it is negative.
    setLengthField (negativeLength, 0x80000010u);
    auto wrongMagic = stateBytes (R"(<MARVISTREL><PARAM id="size" value="0"/></MARVISTREL>)");
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    const auto notXml = stateBytes ("this is not xml at all <<<");
    // A header alone, announcing one byte of text that is not there.
    const char eightBytes[] = { 'V', 'C', '2', '!', 1, 0, 0, 0 };

    struct Case { const char* name; const void* data; int size; };
    const Case cases[] = {
        { "another product", otherProduct.getData(), (int) otherProduct.getSize() },
        { "length 0", zeroLength.getData(), (int) zeroLength.getSize() },
        { "length with top bit", negativeLength.getData(), (int) negativeLength.getSize() },
        { "wrong magic", wrongMagic.getData(), (int) wrongMagic.getSize() },
        { "not xml", notXml.getData(), (int) notXml.getSize() },
        { "eight bytes", eightBytes, 8 },
        { "nothing", nullptr, 0 },
    };
    for (auto& c : cases)
    {
        p.setStateInformation (c.data, c.size);
        EXPECT_EQ (values (p), before) << c.name;
        // Besides the values, the state tree keeps its type after each rejection.
        EXPECT_EQ (p.apvts.state.getType().toString(), "MARVISTREL") << c.name;
    }
}

TEST (PluginState, LoadRulesForSingleValues)
{
    MarvistrelProcessor p;
    p.apvts.getParameter ("focus")->setValueNotifyingHost (1.0f); // focus 7
    // The root is matched ignoring case, a child with an unknown id is skipped, and the listed
    // values are taken in the parameters' own units.
    load (p, stateBytes (R"(<marvistrel><PARAM id="size" value="100"/><PARAM id="hold" value="1"/><PARAM id="power" value="0.2"/><PARAM id="nonsense" value="3"/></marvistrel>)"));
    EXPECT_EQ (p.sizeValue->load(), 8.0f);   // limited to the range
    EXPECT_EQ (p.holdValue->load(), 1.0f);
    EXPECT_EQ (p.powerValue->load(), 0.0f);  // below one half is off
    EXPECT_EQ (p.focusValue->load(), 7.0f);  // no child: kept

    // The lower-case type stays the tree's type and saves and loads again.
    juce::MemoryBlock again;
    // The lower-case type is written back on save and accepted again on load, so size 8 survives
    // the round trip.
    p.getStateInformation (again);
    EXPECT_TRUE (juce::String (static_cast<const char*> (again.getData()) + 8, again.getSize() - 9).contains ("<marvistrel>"));
    p.apvts.getParameter ("size")->setValueNotifyingHost (0.0f);
    load (p, again);
    EXPECT_EQ (p.sizeValue->load(), 8.0f);

    load (p, stateBytes (R"(<MARVISTREL><PARAM id="focus"/></MARVISTREL>)"));
    EXPECT_EQ (p.focusValue->load(), 4.0f); // a child without a value means the default
}

TEST (PluginState, LengthLongerThanTheDataReadsToTheEnd)
{
    MarvistrelProcessor p;
    auto block = stateBytes (R"(<MARVISTREL><PARAM id="sweep" value="7"/></MARVISTREL>)");
    // A length far beyond the block reads the text only up to the block's end, and the value still
    // loads.
    setLengthField (block, 100000u);
    load (p, block);
    EXPECT_EQ (p.sweepValue->load(), 7.0f);
}
} // namespace
