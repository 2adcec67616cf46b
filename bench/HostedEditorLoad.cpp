// What users feel: the plug-in hosted as a host would, audio running in real time on its own
// thread, the editor open in a host window. One run measures, side by side, the editor at zoom 0.9
// and 1.6 at display scale 1, at zoom 0.9 at display scale 2, and with the host window hidden and
// minimised, and the host window alone as the floor of the benchmark host itself; each case in a process of its own on a private Xvfb display (scale 2 through
// xsettingsd), repeated, the repeats of all cases interleaved so a loaded machine weighs on every
// case alike. Prints the process's CPU use without the audio thread (share of one core, medians),
// the ratios between cases, the time to the first finished paint when the editor is opened again
// after 2 s closed, and the memory the open editor adds.
//
// usage: marvistrel_hosted_load <path to MARVISTREL.vst3> [seconds per repeat = 10] [repeats = 3]
//        marvistrel_hosted_load --case <shown|unmapped|minimised|empty> <zoom> <bundle> <seconds>
//            (one case on the display in DISPLAY; what the table runs)

#include "HostedEditorCase.h"
#include "XvfbDisplay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct Case
{
    const char* label;
    double zoom;
    int scale;
    HostWindow window;
};

const Case cases[] = {
    { "zoom 0.9, scale 1", 0.9, 1, HostWindow::shown },
    { "zoom 1.6, scale 1", 1.6, 1, HostWindow::shown },
    { "zoom 0.9, scale 2", 0.9, 2, HostWindow::shown },
    { "zoom 0.9, hidden (unmapped)", 0.9, 1, HostWindow::unmapped },
    { "zoom 0.9, minimised", 0.9, 1, HostWindow::minimised },
    { "host window alone (floor)", 0.9, 1, HostWindow::empty },
};

const char* windowName (HostWindow w)
{
    return w == HostWindow::unmapped ? "unmapped" : w == HostWindow::minimised ? "minimised" : w == HostWindow::empty ? "empty" : "shown";
}

double median (std::vector<double> values)
{
    values.erase (std::remove_if (values.begin(), values.end(), [] (double v) { return v < 0; }), values.end());
    if (values.empty())
        return -1;
    std::sort (values.begin(), values.end());
    const auto n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

/** Runs one case in a child process on the display and reads its figures line. */
bool runChild (const char* self, const Case& c, const std::string& display, const std::string& bundle, double seconds,
               HostedEditorFigures& figures)
{
    const auto command = "DISPLAY=" + display + " '" + self + "' --case " + windowName (c.window) + " "
                         + std::to_string (c.zoom) + " '" + bundle + "' " + std::to_string (seconds);
    std::unique_ptr<FILE, int (*) (FILE*)> child (popen (command.c_str(), "r"), pclose);
    if (child == nullptr)
        return false;

    char line[512];
    bool read = false;
    while (std::fgets (line, sizeof line, child.get()) != nullptr)
        if (std::sscanf (line, "figures cpu=%lf memory=%lf reopen=%lf reopenMemory=%lf width=%d height=%d",
                         &figures.cpuPercent, &figures.memoryAddedMb, &figures.reopenMs,
                         &figures.reopenMemoryAddedMb, &figures.physicalWidth, &figures.physicalHeight) == 6)
            read = true;
    return read;
}

std::string asText (double value, const char* format)
{
    if (value < 0)
        return "-";
    char text[64];
    std::snprintf (text, sizeof text, format, value);
    return text;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc == 6 && std::strcmp (argv[1], "--case") == 0)
    {
        const std::string how = argv[2];
        const auto window = how == "unmapped" ? HostWindow::unmapped : how == "minimised" ? HostWindow::minimised
                            : how == "empty" ? HostWindow::empty : HostWindow::shown;
        return runHostedEditorCase (argv[4], std::atof (argv[3]), window, std::atof (argv[5]));
    }

    if (argc < 2)
    {
        std::fprintf (stderr, "usage: marvistrel_hosted_load <MARVISTREL.vst3> [seconds per repeat = 10] [repeats = 3]\n"
                              "  (starts its own Xvfb displays; needs Xvfb, and xsettingsd for display scale 2)\n");
        return 2;
    }
    const std::string bundle = argv[1];
    const double seconds = argc > 2 ? std::atof (argv[2]) : 10.0;
    const int repeats = argc > 3 ? std::max (1, std::atoi (argv[3])) : 3;

    std::map<int, std::unique_ptr<XvfbDisplay>> displays;
    for (int scale : { 1, 2 })
    {
        displays[scale] = std::make_unique<XvfbDisplay> (scale);
        if (displays[scale]->name().empty())
            std::fprintf (stderr, "display scale %d: %s; its cases are left out\n", scale, displays[scale]->problem().c_str());
    }

    constexpr size_t caseCount = std::size (cases);
    std::vector<std::vector<HostedEditorFigures>> runs (caseCount);
    for (int r = 0; r < repeats; ++r)
        for (size_t i = 0; i < caseCount; ++i)
        {
            const auto& display = displays[cases[i].scale]->name();
            HostedEditorFigures figures;
            if (! display.empty() && runChild (argv[0], cases[i], display, bundle, seconds, figures))
                runs[i].push_back (figures);
            else
                std::fprintf (stderr, "%s: no figures\n", cases[i].label);
        }

    auto medianOf = [&] (size_t i, double HostedEditorFigures::*field)
    {
        std::vector<double> values;
        for (const auto& f : runs[i])
            values.push_back (f.*field);
        return median (values);
    };

    std::printf ("\nHosted editor, live audio; medians of %d x %.0f s. CPU: the process without the audio thread, %% of one core.\n\n",
                 repeats, seconds);
    std::printf ("%-28s %-11s %8s %10s %11s %10s\n", "case", "pixels", "CPU %", "memory MB", "reopen ms", "after MB");
    for (size_t i = 0; i < caseCount; ++i)
    {
        const auto size = runs[i].empty() ? std::string ("-")
                                          : std::to_string (runs[i][0].physicalWidth) + "x" + std::to_string (runs[i][0].physicalHeight);
        std::printf ("%-28s %-11s %8s %10s %11s %10s\n", cases[i].label, size.c_str(),
                     asText (medianOf (i, &HostedEditorFigures::cpuPercent), "%.1f").c_str(),
                     asText (medianOf (i, &HostedEditorFigures::memoryAddedMb), "+%.1f").c_str(),
                     asText (medianOf (i, &HostedEditorFigures::reopenMs), "%.0f").c_str(),
                     asText (medianOf (i, &HostedEditorFigures::reopenMemoryAddedMb), "+%.1f").c_str());
    }

    // The ratios the targets are stated in, each from figures of this same run.
    auto ratio = [&] (size_t a, size_t b)
    {
        const auto x = medianOf (a, &HostedEditorFigures::cpuPercent), y = medianOf (b, &HostedEditorFigures::cpuPercent);
        return x < 0 || y <= 0 ? -1.0 : x / y;
    };
    std::printf ("\nCPU zoom 1.6 / zoom 0.9 (scale 1): %s\n", asText (ratio (1, 0), "%.2f").c_str());
    std::printf ("CPU scale 2 / scale 1 (zoom 0.9):  %s\n", asText (ratio (2, 0), "%.2f").c_str());
    std::printf ("memory MB: peak with the editor open less before it opened; after MB: resident once reopened, less before the first opening\n");
    return 0;
}
