#pragma once

#include "HostRunLoop.h"
#include "HostWindow.h"

#include <string>
#include <utility>
#include <vector>

/** The frame of one editor: resizes the host's window when the view asks, and hands out the
    host's run loop, which is how a plug-in on Linux finds it.

    Hosts answer a view's `resizeView` in different ways, all met in the field; `Answer` picks
    one. Each keeps a trace of the view calls it made while answering, for people to read. */
class HostFrame : public Steinberg::U::Implements<Steinberg::U::Directly<Steinberg::IPlugFrame>>
{
public:
    enum class Answer
    {
        /** Resizes its window and calls `onSize` with the request from inside the call (Ardour). */
        onSizeWithTheRequest,
        /** Resizes its widget, whose resize handler asks `checkSizeConstraint` and calls `onSize`
            only when that changes the size; then asks `getSize` and calls `onSize` with the
            answer when it differs from the request (Qtractor). Refuses a nested call. */
        widgetThenGetSize,
        /** Asks `getSize` first and does nothing when it already equals the request; else resizes
            its window, asks again and calls `onSize` with the request when they still differ
            (Steinberg's editorhost). Refuses a nested call. */
        nothingWhenGetSizeMatches,
        /** Takes a size of its own for every request (each side down to a multiple of 8), sizes
            its window to it and calls `onSize` with that. */
        sizeOfItsOwn,
    };

    HostFrame (HostWindow& w, HostRunLoop& loop, Answer a = Answer::onSizeWithTheRequest)
        : window (w), runLoop (loop), answer (a) {}

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* size) override;
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;

    int resizes = 0;        // requests answered
    int nestedRequests = 0; // requests made from inside the answer to another: a resize loop
    /** The size the plug-in asked for last. */
    std::pair<int, int> lastRequest;
    /** The host's window size as it last set it. */
    int width = 0, height = 0;
    std::vector<std::string> trace;

    /** Sizes the window when the host opens the view, before any request. */
    void setInitialSize (int w, int h);

private:
    Steinberg::tresult widgetThenGetSize (Steinberg::IPlugView& view, Steinberg::ViewRect request);
    Steinberg::tresult nothingWhenGetSizeMatches (Steinberg::IPlugView& view, Steinberg::ViewRect request);
    void resizeWindow (int w, int h);
    Steinberg::ViewRect getSize (Steinberg::IPlugView& view);
    void onSize (Steinberg::IPlugView& view, Steinberg::ViewRect size);
    void note (const std::string& line);

    HostWindow& window;
    HostRunLoop& runLoop;
    Answer answer;
    bool answering = false;
};
