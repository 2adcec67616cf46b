// What users feel: the plug-in hosted as a host would, audio running in real time on its own
// thread, the editor open at its starting zoom, for a fixed time. Prints the process's CPU use
// without the audio thread, as a share of one core, and the memory the open editor adds.
//
// usage: marvistrel_hosted_load <path to MARVISTREL.vst3> [seconds]   (needs an X display)

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace
{
int ignoreXError (Display*, XErrorEvent*) { return 0; }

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

void pump (double seconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (seconds * 1000.0));
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2 || std::getenv ("DISPLAY") == nullptr)
    {
        std::fprintf (stderr, "usage: marvistrel_hosted_load <MARVISTREL.vst3> [seconds]  (under an X display, e.g. xvfb-run -a)\n");
        return 2;
    }
    const double seconds = argc > 2 ? std::atof (argv[2]) : 10.0;

    // A fresh home, so the editor opens at its own starting zoom, not one a user stored.
    const auto home = juce::File::createTempFile ("marvistrel-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    XInitThreads();
    XSetErrorHandler (ignoreXError);
    juce::ScopedJuceInitialiser_GUI juce;

    juce::AudioPluginFormatManager formats;
    formats.addFormat (std::make_unique<juce::VST3PluginFormat>());
    juce::OwnedArray<juce::PluginDescription> found;
    juce::VST3PluginFormat().findAllTypesForFile (found, juce::File (argv[1]).getFullPathName());
    if (found.isEmpty())
    {
        std::fprintf (stderr, "no plug-in found in %s\n", argv[1]);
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
    const auto memoryBefore = residentMegabytes();

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorAndMakeActive());
    if (editor == nullptr)
    {
        std::fprintf (stderr, "no editor\n");
        return 1;
    }
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setTopLeftPosition (40, 40);
    editor->setVisible (true);
    pump (2.0); // let the window appear and the first frames settle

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

    std::printf ("editor %d x %d, %.1f s\n", editor->getWidth(), editor->getHeight(), wall);
    std::printf ("CPU without the audio thread: %.1f %% of one core (process %.1f %%, audio thread %.1f %%)\n",
                 100.0 * (process - audioUse) / wall, 100.0 * process / wall, 100.0 * audioUse / wall);
    std::printf ("memory: %.1f MB before the editor, %.1f MB peak with it open, +%.1f MB\n",
                 memoryBefore, memoryPeak, memoryPeak - memoryBefore);

    editor.reset();
    running = false;
    audio.join();
    plugin->releaseResources();
    plugin.reset();
    home.deleteRecursively();
    return 0;
}
