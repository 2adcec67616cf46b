#include "HostedEditorCase.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "support/XErrorLog.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace
{

// CPU seconds (user + system) from a /proc stat file.
double cpuSeconds (const std::string& statPath)
{
    std::ifstream in (statPath);
    std::string line;
    std::getline (in, line);
    // Fields after the command name, which is in parentheses and may hold spaces.
    std::istringstream rest (line.substr (line.rfind (')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; rest >> field; ++i)
    {
        if (i == 14) utime = std::stoll (field);
        if (i == 15) { stime = std::stoll (field); break; }
    }
    return (double) (utime + stime) / (double) sysconf (_SC_CLK_TCK);
}

double residentMegabytes()
{
    std::ifstream in ("/proc/self/status");
    std::string line;
    while (std::getline (in, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stod (line.substr (6)) / 1024.0;
    return 0.0;
}

} // namespace

namespace juce::detail
{
// JUCE's own (juce_events): dispatches what is pending, or sleeps until something comes.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace
{
/** Runs the message loop for a while as a host's main loop does: asleep until an event comes.
    JUCE's runDispatchLoopUntil wakes every millisecond when idle, which would put a few per cent
    of a core of the host's own on every figure. */
void pump (double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    juce::TimedCallback wakeUp ([] {});
    wakeUp.startTimer (juce::jmax (1, (int) (seconds * 1000.0)));
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::detail::dispatchNextMessageOnSystemQueue (false);
}

/** The host's side: its window around the editor, and a look at the screen through a client of
    its own, as a window manager or a screenshot tool would. */
struct HostScreen
{
    ::Display* x = XOpenDisplay (nullptr);

    ~HostScreen() { XCloseDisplay (x); }

    /** One screen pixel at a point of a window. */
    unsigned long pixelAt (::Window window, int px, int py)
    {
        int rootX = 0, rootY = 0;
        ::Window child = 0;
        XTranslateCoordinates (x, window, DefaultRootWindow (x), px, py, &rootX, &rootY, &child);
        auto* image = XGetImage (x, DefaultRootWindow (x), rootX, rootY, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        const auto pixel = XGetPixel (image, 0, 0);
        XDestroyImage (image);
        return pixel;
    }

    void hide (::Window window, HostWindow how)
    {
        if (how == HostWindow::unmapped)
            XUnmapWindow (x, window);
        if (how == HostWindow::minimised)
        {
            const long hidden = (long) XInternAtom (x, "_NET_WM_STATE_HIDDEN", False);
            XChangeProperty (x, window, XInternAtom (x, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                             reinterpret_cast<const unsigned char*> (&hidden), 1);
        }
        XSync (x, False);
    }

    juce::Point<int> physicalSize (::Window window)
    {
        XWindowAttributes attributes {};
        XGetWindowAttributes (x, window, &attributes);
        return { attributes.width, attributes.height };
    }
};

/** The host's window with the editor in it, and where on it to look for the panel. */
struct OpenEditor
{
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    ::Window window = 0;

    explicit OpenEditor (juce::AudioPluginInstance& plugin, bool plain = false)
        : editor (plain ? nullptr : plugin.createEditorAndMakeActive())
    {
        if (plain)
        {
            // Nothing but a host window of the editor's size at zoom 0.9, painted once.
            editor = std::make_unique<juce::GenericAudioProcessorEditor> (plugin);
            editor->setSize (684, 612);
        }
        if (editor == nullptr)
            return;
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setTopLeftPosition (40, 40);
        editor->setVisible (true);
        window = (::Window) editor->getWindowHandle();
    }

    /** A point on the cabinet's left side, clear of the screen: the panel paints it on its first
        paint. */
    juce::Point<int> probe (HostScreen& screen) const
    {
        const auto size = screen.physicalSize (window);
        return { size.x * 12 / 760, size.y * 340 / 680 };
    }
};

/** Milliseconds until the pixel at the probe satisfies the condition (the first finished paint). */
template <typename Condition>
double millisecondsUntil (HostScreen& screen, const OpenEditor& open, double startMs, Condition&& condition)
{
    const auto p = open.probe (screen);
    for (;;)
    {
        if (condition (screen.pixelAt (open.window, p.x, p.y)))
            return juce::Time::getMillisecondCounterHiRes() - startMs;
        if (juce::Time::getMillisecondCounterHiRes() - startMs > 10000.0)
            return -1.0;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
}

void storeZoom (double zoom)
{
    // Where the maker's plug-ins keep their window zoom.
    juce::PropertiesFile::Options o;
    o.applicationName = "Window";
    o.filenameSuffix = "settings";
    o.folderName = "kelvoaudio";
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile settings (o);
    settings.setValue ("zoom.Marvistrel", zoom);
    settings.saveIfNeeded();
}
/** True, with a line on stderr, when X errors other than JUCE's own arrived: a host would have
    ended on the first. */
bool reportedXErrors()
{
    const auto errors = xerrorlog::takeUnexpected();
    if (! errors.empty())
        std::fprintf (stderr, "%d X error(s) that would end a host\n", (int) errors.size());
    return ! errors.empty();
}
} // namespace

int runHostedEditorCase (const std::string& bundle, double zoom, HostWindow hostWindow, double seconds)
{
    // A fresh home, holding only the zoom to open at.
    const auto home = juce::File::createTempFile ("marvistrel-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    // A host's handler ends the host on an X error: here each one is reported, and fails the case.
    xerrorlog::install();
    juce::ScopedJuceInitialiser_GUI juce;
    storeZoom (zoom);

    juce::AudioPluginFormatManager formats;
    formats.addFormat (std::make_unique<juce::VST3PluginFormat>());
    juce::OwnedArray<juce::PluginDescription> found;
    juce::VST3PluginFormat().findAllTypesForFile (found, juce::File (bundle).getFullPathName());
    if (found.isEmpty())
    {
        std::fprintf (stderr, "no plug-in found in %s\n", bundle.c_str());
        return 1;
    }
    juce::String error;
    auto plugin = formats.createPluginInstance (*found[0], 48000.0, 512, error);
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "could not load: %s\n", error.toRawUTF8());
        return 1;
    }

    // Audio in real time: a 512-sample stereo block every 10.7 ms, a chord with some noise.
    plugin->prepareToPlay (48000.0, 512);
    std::atomic<bool> running { true };
    std::atomic<pid_t> audioTid { 0 };
    std::thread audio ([&] {
        audioTid = (pid_t) syscall (SYS_gettid);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        juce::Random random (3);
        double phase = 0.0;
        auto next = std::chrono::steady_clock::now();
        while (running)
        {
            for (int i = 0; i < 512; ++i, phase += 1.0 / 48000.0)
            {
                const auto s = 0.5 * std::sin (2 * M_PI * 220 * phase) + 0.25 * std::sin (2 * M_PI * 331 * phase);
                buffer.setSample (0, i, (float) s + (random.nextFloat() - 0.5f) * 0.02f);
                buffer.setSample (1, i, (float) (0.6 * std::sin (2 * M_PI * 220 * phase + 0.7)));
            }
            plugin->processBlock (buffer, midi);
            next += std::chrono::microseconds (10667);
            std::this_thread::sleep_until (next);
        }
    });

    pump (1.0);
    HostScreen screen;
    HostedEditorFigures figures;
    const auto memoryBefore = residentMegabytes();

    auto open = std::make_unique<OpenEditor> (*plugin, hostWindow == HostWindow::empty);
    if (open->editor == nullptr)
    {
        std::fprintf (stderr, "no editor\n");
        return 1;
    }
    pump (2.0); // the window appears, the power-on ramp and the first frames settle
    const auto size = screen.physicalSize (open->window);
    figures.physicalWidth = size.x;
    figures.physicalHeight = size.y;

    screen.hide (open->window, hostWindow);
    pump (0.5);

    const auto audioStat = "/proc/self/task/" + std::to_string (audioTid.load()) + "/stat";
    const auto processStart = cpuSeconds ("/proc/self/stat");
    const auto audioStart = cpuSeconds (audioStat);
    const auto wallStart = juce::Time::getMillisecondCounterHiRes();
    double memoryPeak = residentMegabytes();
    for (double t = 0; t < seconds; t += 0.5)
    {
        pump (0.5);
        memoryPeak = std::max (memoryPeak, residentMegabytes());
    }
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
    const auto process = cpuSeconds ("/proc/self/stat") - processStart;
    const auto audioUse = cpuSeconds (audioStat) - audioStart;
    figures.cpuPercent = 100.0 * (process - audioUse) / wall;
    figures.memoryAddedMb = memoryPeak - memoryBefore;

    if (hostWindow == HostWindow::shown)
    {
        // Closed, 2 s idle, opened again: until the panel shows what it showed before.
        const auto p = open->probe (screen);
        const auto shown = screen.pixelAt (open->window, p.x, p.y);
        open.reset();
        pump (2.0);
        const auto start = juce::Time::getMillisecondCounterHiRes();
        open = std::make_unique<OpenEditor> (*plugin);
        figures.reopenMs = millisecondsUntil (screen, *open, start, [shown] (unsigned long pixel) { return pixel == shown; });
        pump (1.0);
        figures.reopenMemoryAddedMb = residentMegabytes() - memoryBefore;
    }

    std::printf ("figures cpu=%.3f memory=%.2f reopen=%.1f reopenMemory=%.2f width=%d height=%d\n",
                 figures.cpuPercent, figures.memoryAddedMb, figures.reopenMs,
                 figures.reopenMemoryAddedMb, figures.physicalWidth, figures.physicalHeight);
    std::fflush (stdout);

    open.reset();
    running = false;
    audio.join();
    plugin->releaseResources();
    plugin.reset();
    home.deleteRecursively();
    return reportedXErrors() ? 1 : 0;
}
