#pragma once

#include <memory>

class MarvistrelContent;
class MarvistrelProcessor;

namespace MarvistrelWindowParts
{
/** Owns the editor's front panel. The editor derives from this before its scaled frame, so the
    panel exists, with its final size, when the frame reads that size and adds it as a child; and
    the panel is deleted only after the frame has let go of it. */
struct Holder
{
    explicit Holder (MarvistrelProcessor& processor);
    ~Holder();

    std::unique_ptr<MarvistrelContent> content;
};
} // namespace MarvistrelWindowParts
