// Drags the corner resizer of the built MARVISTREL.vst3's editor with the pointer, through the X
// server (XTest), so the plug-in sees a user's real mouse events, in hosts that answer the
// view's resize requests in each of the ways met in the field. However brisk the drag and
// however the host answers, once the user lets go the host's window, the plug-in's own X window,
// what the view's `getSize` reports and the panel must agree: the whole panel shown at the
// zoom the settings file holds, the corner resizer in the window's corner, where the next drag
// starts.

#include "HostedEditorTest.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace std::chrono_literals;
using namespace panelonscreen;

namespace
{
enum class Pace
{
    brisk, // ten moves over a second, the host serving its loop between them
    burst, // every move sent at once, before the plug-in has read the first
    slow,  // each move only once the last one has settled
};

struct Drag
{
    int dx, dy, moves;
    Pace pace;
};

struct Case
{
    const char* name;
    HostFrame::Answer answer;
    std::vector<Drag> drags; // one after another, each from where the last one left the corner
};

// The drags go along the panel's ratio, as a user's drag of a corner that keeps it does, so both
// sides of every size asked for follow the pointer; the ratio's rounding still moves each by a
// pixel or so.
using A = HostFrame::Answer;
const Case cases[] = {
    { "WidgetThenGetSize", A::widgetThenGetSize,
      { { 134, 120, 10, Pace::brisk }, { 134, 120, 10, Pace::burst }, { -268, -240, 10, Pace::brisk }, { 54, 48, 3, Pace::slow } } },
    { "NothingWhenGetSizeMatches", A::nothingWhenGetSizeMatches,
      { { 121, 108, 9, Pace::brisk }, { -121, -108, 9, Pace::brisk }, { 134, 120, 10, Pace::burst }, { -54, -48, 3, Pace::slow } } },
    { "OnSizeWithTheRequest", A::onSizeWithTheRequest,
      { { 134, 120, 10, Pace::brisk }, { -134, -120, 10, Pace::burst }, { 54, 48, 3, Pace::slow } } },
    { "SizeOfItsOwn", A::sizeOfItsOwn,
      { { 134, 120, 10, Pace::brisk }, { -134, -120, 10, Pace::burst }, { 54, 48, 3, Pace::slow } } },
};

void PrintTo (const Case& c, std::ostream* os)
{
    *os << c.name;
}

const char* paceName (Pace p)
{
    return p == Pace::brisk ? "brisk" : p == Pace::burst ? "burst" : "slow";
}

struct Placed
{
    Box box;
    double zoom;
};

/** Where the panel shows in a view: the largest zoom within 0.6 to 1.6 that fits (on the ratio
    the width decides), centred, its corner never left of or above the view's. */
Placed panelPlacedIn (int width, int height)
{
    const double byWidth = width / (double) panelWidth;
    const double fitted = std::lround (panelHeight * byWidth) <= height ? byWidth : height / (double) panelHeight;
    const double zoom = std::clamp (fitted, 0.6, 1.6);
    const int w = (int) std::lround (panelWidth * zoom), h = (int) std::lround (panelHeight * zoom);
    return { { std::max (0, (width - w) / 2), std::max (0, (height - h) / 2), w, h }, zoom };
}

struct Geometry
{
    int x = 0, y = 0, width = 0, height = 0;
};

class CornerDrag : public HostedEditorTest, public ::testing::WithParamInterface<Case>
{
protected:
    CornerDrag() : HostedEditorTest ("corner-drag-") {}

    /** The plug-in's own window inside the host's, as the X server has it. */
    std::optional<Geometry> pluginWindow()
    {
        const auto children = display.childrenOf (window->parent());
        if (children.empty())
            return std::nullopt;
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned w = 0, h = 0, border = 0, depth = 0;
        if (XGetGeometry (display.get(), children.front(), &root, &x, &y, &w, &h, &border, &depth) == 0)
            return std::nullopt;
        return Geometry { x, y, (int) w, (int) h };
    }

    /** The host window's top-left corner on the screen. */
    std::pair<int, int> hostOrigin()
    {
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates (display.get(), window->parent(), DefaultRootWindow (display.get()), 0, 0, &x, &y, &child);
        return { x, y };
    }

    void movePointer (int x, int y)
    {
        XTestFakeMotionEvent (display.get(), -1, x, y, CurrentTime);
        XFlush (display.get());
    }

    void button (bool down)
    {
        XTestFakeButtonEvent (display.get(), 1, down ? True : False, CurrentTime);
        XFlush (display.get());
    }

    bool agree()
    {
        const auto* frame = instance->editorFrame();
        const auto view = instance->editorSize();
        const auto own = pluginWindow();
        return own && own->x == 0 && own->y == 0 && own->width == frame->width && own->height == frame->height
               && view.getWidth() == frame->width && view.getHeight() == frame->height;
    }

    /** Drags the corner from the view's bottom-right corner and lets go; true once the host has
        been asked for the size the pointer ended at and every side agrees again. */
    bool drag (const Drag& d)
    {
        auto* frame = instance->editorFrame();
        const int startWidth = frame->width, startHeight = frame->height;
        const auto [ox, oy] = hostOrigin();
        // Inside the resizer's triangle at the corner.
        const int grabX = ox + startWidth - 4, grabY = oy + startHeight - 4;
        movePointer (grabX, grabY);
        runLoop->pump (100ms);
        button (true);
        // The move the last request answers: the one whose corner it lies nearest (a host that
        // takes a size of its own answers with another size, but the request is the plug-in's).
        auto lastMoveAsked = [&]
        {
            const auto [w, h] = frame->lastRequest;
            int best = 0, bestDistance = std::numeric_limits<int>::max();
            for (int move = 0; move <= d.moves; ++move)
            {
                const int distance = std::max (std::abs (w - (startWidth + d.dx * move / d.moves)),
                                               std::abs (h - (startHeight + d.dy * move / d.moves)));
                if (distance < bestDistance)
                {
                    best = move;
                    bestDistance = distance;
                }
            }
            return best;
        };
        for (int i = 1; i <= d.moves; ++i)
        {
            movePointer (grabX + d.dx * i / d.moves, grabY + d.dy * i / d.moves);
            if (d.pace == Pace::brisk)
                runLoop->pump (100ms);
            else if (d.pace == Pace::slow)
                runLoop->pumpUntil ([&] { return lastMoveAsked() >= i - 1 && agree(); }, 5s);
        }
        button (false);
        // JUCE moves the corner with every motion but the one the button comes up after (as the
        // figures from Ardour show too): the drag has ended once the host was asked for the last
        // move or the one before it, and every side agrees.
        return runLoop->pumpUntil ([&] { return lastMoveAsked() >= d.moves - 1 && agree(); }, 10s);
    }

    void checkSettled (const std::string& label)
    {
        const auto* frame = instance->editorFrame();
        const auto view = instance->editorSize();
        const auto own = pluginWindow().value_or (Geometry {});
        std::printf ("[drag] %-44s host window %4d x %4d | plug-in window %4d x %4d at %d,%d | getSize %4d x %4d | "
                     "requests %d\n",
                     label.c_str(), frame->width, frame->height, own.width, own.height, own.x, own.y, view.getWidth(),
                     view.getHeight(), frame->resizes);

        EXPECT_EQ (own.width, frame->width) << "the plug-in's window and the host's differ";
        EXPECT_EQ (own.height, frame->height) << "the plug-in's window and the host's differ";
        EXPECT_EQ (own.x, 0);
        EXPECT_EQ (own.y, 0);
        EXPECT_EQ (view.getWidth(), frame->width) << "getSize reports another size than the host's view has";
        EXPECT_EQ (view.getHeight(), frame->height) << "getSize reports another size than the host's view has";
        EXPECT_EQ (frame->nestedRequests, 0) << "the plug-in asked for a size from inside the host's answer";

        const Box viewBox { 0, 0, frame->width, frame->height };
        const auto [expected, zoom] = panelPlacedIn (frame->width, frame->height);
        const auto picture = look (frame->width, frame->height, expected);
        keep (picture, label);
        const auto found = panelFound (picture);
        EXPECT_NEAR (found.x, expected.x, 1) << "the panel is not where it must be";
        EXPECT_NEAR (found.y, expected.y, 1) << "the panel is not where it must be";
        EXPECT_NEAR (found.right(), expected.right(), 1) << "the panel is cut or not where it must be";
        EXPECT_NEAR (found.bottom(), expected.bottom(), 1) << "the panel is cut or not where it must be";
        const auto strip = intersection (scaled (stripX, stripY, stripW, stripH, zoom, expected.x, expected.y), viewBox);
        EXPECT_GT (meanLevel (picture, strip), 20.0) << "the control strip is dark or cut";

        const auto stored = storedZoom();
        ASSERT_TRUE (stored.has_value()) << "no zoom stored";
        EXPECT_NEAR (*stored, std::round (zoom * 100.0) / 100.0, 1.0e-9) << "the zoom stored is not the zoom shown";
    }
};

TEST_P (CornerDrag, EveryDragSettlesWithTheHost)
{
    const auto& c = GetParam();
    int unused = 0;
    ASSERT_TRUE (XTestQueryExtension (display.get(), &unused, &unused, &unused, &unused)) << "no XTEST: no pointer to drag with";
    const auto opened = openEditor (c.answer);
    if (c.answer != A::sizeOfItsOwn)
    {
        ASSERT_EQ (opened.getWidth(), 684);
        ASSERT_EQ (opened.getHeight(), 612);
    }
    ASSERT_TRUE (runLoop->pumpUntil ([&] { return agree(); }, 5s)) << "the editor never took its window";

    int index = 0;
    for (const auto& d : c.drags)
    {
        auto* frame = instance->editorFrame();
        frame->trace.clear();
        const int requestsBefore = frame->resizes;
        const auto label = std::string (c.name) + "-" + std::to_string (++index) + "-" + paceName (d.pace) + "-"
                           + std::to_string (d.dx) + "x" + std::to_string (d.dy);
        SCOPED_TRACE (label);
        const bool settled = drag (d);
        for (const auto& line : frame->trace)
            std::printf ("[trace] %s\n", line.c_str());
        checkSettled (label);
        ASSERT_TRUE (settled) << "the drag never settled with the host";
        // One request a move at most, and a few more for the host's answers: no resize loop.
        EXPECT_LE (frame->resizes - requestsBefore, 2 * d.moves + 2) << "the plug-in and the host went on resizing";
    }
}

INSTANTIATE_TEST_SUITE_P (Hosts, CornerDrag, ::testing::ValuesIn (cases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace

int main (int argc, char** argv)
{
    return HostedEditorTest::runAll (argc, argv);
}
