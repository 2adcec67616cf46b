// Hands the editor of the built MARVISTREL.vst3 one size after another the way a host does that
// follows its window's frame (Ardour does: `IPlugView::onSize` straight away, never
// `checkSizeConstraint`), in a host without JUCE, and reads what the view shows from the X
// server after each: the whole panel inside the view, scaled to the largest zoom that fits and
// centred, black around it; back on the panel's ratio, the same picture a fresh editor of that
// size shows; and in the settings file, the zoom the panel is shown at.

// First: the Xlib headers below define None and Bool, which gtest uses as names.
#include <gtest/gtest.h>

#include "HostedEditorTest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

using namespace std::chrono_literals;

using namespace panelonscreen;

namespace
{
struct Step
{
    const char* what;
    int width, height;  // the view's size, as the host hands it over
    double zoom;        // the panel's zoom the view must show: the largest in 0.6..1.6 that fits
    int x, y;           // where the panel's top-left corner must be: centred, never negative
    double storedZoom;  // what the settings file must hold afterwards
    bool onRatio;       // compared with a fresh editor of this size
};

// The user's drag of Ardour's window out to 1100 x 866 and back, a size at a time, then to the
// sizes where the user found the panel moved down; then wider, taller, beyond the largest and
// below the smallest size, each sequence coming back to a size on the panel's ratio.
const Step steps[] = {
    { "wider, same height", 1100, 612, 0.9, 208, 0, 0.9, false },
    { "wider than the ratio", 1100, 866, 866.0 / 680, 66, 0, 1.27, false },
    { "narrower", 1000, 866, 866.0 / 680, 16, 0, 1.27, false },
    { "narrower: now taller than the ratio", 900, 866, 900.0 / 760, 0, 30, 1.18, false },
    { "narrower", 800, 866, 800.0 / 760, 0, 75, 1.05, false },
    { "back to the opening width", 684, 866, 0.9, 0, 127, 0.9, false },
    { "on the ratio at 1.0", 760, 680, 1.0, 0, 0, 1.0, true },
    { "on the ratio at 1.2", 912, 816, 1.2, 0, 0, 1.2, true },
    { "taller than the ratio", 684, 740, 0.9, 0, 64, 0.9, false },
    { "back to the opening size", 684, 612, 0.9, 0, 0, 0.9, true },
    { "wider", 1033, 816, 1.2, 60, 0, 1.2, false },
    { "wider and taller, width decides", 1033, 966, 1033.0 / 760, 0, 21, 1.36, false },
    { "taller", 912, 966, 1.2, 0, 75, 1.2, false },
    { "back to 1.2", 912, 816, 1.2, 0, 0, 1.2, true },
    { "far wider than the ratio", 1300, 866, 866.0 / 680, 166, 0, 1.27, false },
    { "beyond the largest size", 1400, 1200, 1.6, 92, 56, 1.6, false },
    { "below the smallest size", 400, 300, 0.6, 0, 0, 0.6, false },
    { "narrower than the smallest size", 300, 600, 0.6, 0, 96, 0.6, false },
    { "back to 1.0", 760, 680, 1.0, 0, 0, 1.0, true },
    { "back to the opening size again", 684, 612, 0.9, 0, 0, 0.9, true },
};

/** The mean colour-byte difference and the largest one, outside the panel's screen (the tube
    shows a live trace, which no two pictures share). */
std::pair<double, int> differenceOutsideScreen (const ViewPicture& a, const ViewPicture& b, Box screen)
{
    long sum = 0, count = 0;
    int largest = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
        {
            if (x >= screen.x && x < screen.right() && y >= screen.y && y < screen.bottom())
                continue;
            const auto ca = a.at (x, y), cb = b.at (x, y);
            for (int shift : { 0, 8, 16 })
            {
                const int d = std::abs ((int) ((ca >> shift) & 0xffu) - (int) ((cb >> shift) & 0xffu));
                sum += d;
                largest = std::max (largest, d);
                ++count;
            }
        }
    return { count > 0 ? (double) sum / (double) count : 0.0, largest };
}

class ImposedSizes : public HostedEditorTest
{
protected:
    ImposedSizes() : HostedEditorTest ("imposed-size-") {}
};

TEST_F (ImposedSizes, WholePanelShownAtTheZoomThatFits)
{
    const auto opened = openEditor();
    ASSERT_EQ (opened.getWidth(), 684);
    ASSERT_EQ (opened.getHeight(), 612);

    // Fresh editors' pictures by size, the opening one first.
    std::map<std::pair<int, int>, ViewPicture> fresh;
    fresh.emplace (std::make_pair (684, 612), look (684, 612, { 0, 0, 684, 612 }));
    keep (fresh.at ({ 684, 612 }), "684x612-fresh");

    std::printf ("[sizes] view       | panel found (x, y, w x h) | zoom shown | whole panel | stored zoom\n");
    int index = 0;
    for (const auto& s : steps)
    {
        SCOPED_TRACE (std::to_string (s.width) + " x " + std::to_string (s.height) + ": " + s.what);
        const Box view { 0, 0, s.width, s.height };
        const Box panel { s.x, s.y, (int) std::lround (panelWidth * s.zoom), (int) std::lround (panelHeight * s.zoom) };
        const auto visible = intersection (panel, view);

        ASSERT_TRUE (instance->imposeEditorSize (*window, s.width, s.height));
        const auto picture = look (s.width, s.height, visible);
        const auto name = std::to_string (++index) + "-" + std::to_string (s.width) + "x" + std::to_string (s.height);
        keep (picture, name);
        const auto found = panelFound (picture);
        const auto stored = storedZoom();

        // What the view shows, for people: the zoom read off the panel's size (the larger of the
        // two readings, as the view may cut one side) and whether the panel is whole: the box
        // found has the panel's proportions.
        const double shown = std::max (found.w / (double) panelWidth, found.h / (double) panelHeight);
        const bool whole = ! found.empty() && std::abs (found.w - panelWidth * shown) <= 2.0
                           && std::abs (found.h - panelHeight * shown) <= 2.0;
        std::printf ("[sizes] %4d x %4d | %4d, %4d, %4d x %4d     | %.3f      | %-11s | %s\n", s.width, s.height, found.x,
                     found.y, found.w, found.h, shown, whole ? "yes" : "no",
                     stored ? std::to_string (*stored).substr (0, 4).c_str() : "none");

        // The panel lies where it must, whole or cut only by the view's right and bottom edges,
        // with black around it.
        EXPECT_NEAR (found.x, visible.x, 1);
        EXPECT_NEAR (found.y, visible.y, 1);
        EXPECT_NEAR (found.right(), visible.right(), 1);
        EXPECT_NEAR (found.bottom(), visible.bottom(), 1);

        // The control strip is where it must be, and lit, wherever the view holds it.
        const auto strip = intersection (scaled (stripX, stripY, stripW, stripH, s.zoom, s.x, s.y), view);
        if (! strip.empty())
            EXPECT_GT (meanLevel (picture, strip), 20.0) << "the control strip is dark";

        ASSERT_TRUE (stored.has_value()) << "no zoom stored";
        EXPECT_NEAR (*stored, s.storedZoom, 1.0e-9);

        if (! s.onRatio)
            continue;

        const auto key = std::make_pair (s.width, s.height);
        if (! fresh.contains (key))
        {
            // A fresh editor opens at the zoom the last one stored: at this size.
            instance->closeEditor();
            const auto reopened = openEditor();
            EXPECT_EQ (reopened.getWidth(), s.width);
            EXPECT_EQ (reopened.getHeight(), s.height);
            fresh.emplace (key, look (s.width, s.height, view));
            keep (fresh.at (key), std::to_string (s.width) + "x" + std::to_string (s.height) + "-fresh");
        }
        const auto screen = scaled (screenX - 3, screenY - 3, screenW + 6, screenH + 6, s.zoom, s.x, s.y);
        const auto [mean, largest] = differenceOutsideScreen (picture, fresh.at (key), screen);
        std::printf ("[sizes]             | against a fresh editor, screen left out: mean %.4f, largest %d\n", mean, largest);
        EXPECT_LE (mean, 0.02) << "differs from a fresh editor of this size";
        EXPECT_LE (largest, 2) << "differs from a fresh editor of this size";
    }
}
} // namespace

int main (int argc, char** argv)
{
    return HostedEditorTest::runAll (argc, argv);
}
