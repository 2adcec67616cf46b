// Loads the built MARVISTREL.vst3 again and again in a host made from the VST3 SDK's hosting
// classes and Xlib alone (no JUCE on this side, as in most hosts), and checks what a host needs
// from a guest: nothing of the plug-in left running, registered or mapped once it is released,
// and no X error raised into the host's handler.

// First: the Xlib headers below define None and Bool, which gtest uses as names.
#include <gtest/gtest.h>

#include "HostContext.h"
#include "HostDisplay.h"
#include "HostedInstance.h"
#include "OpenboxSession.h"
#include "ProcessProbe.h"
#include "XErrorLog.h"
#include "../support/HostProcess.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <tuple>

using namespace std::chrono_literals;

std::string hostedBundlePath;

namespace
{
struct Scenario
{
    const char* name;
    int instances;
    bool editors;
    bool runLoopInContext;     // offered by the host context too, not only by the editor's frame
    bool unmapAndMap;          // the parents are hidden and shown again while the editors are open
    bool parentDestroyedFirst; // the host destroys the window before it calls removed()
    bool secondCopy;           // another copy of the module is loaded and unloaded meanwhile
    bool windowManager;        // under openbox: framed, hidden, iconified, closed by the WM
    int reopenings = 0;        // the editors are closed and opened again this often while playing
};

const Scenario scenarios[] = {
    // name                          n  editors loop   remap  destroy copy   wm
    { "ProcessorsWithoutEditor",     2, false, false, false, false, false, false },
    { "OneEditorLoopFromContext",    1, true,  true,  false, false, false, false },
    { "FourEditorsUnmappedAndMapped", 4, true, false, true,  false, false, false },
    { "ParentDestroyedBeforeRemoved", 3, true, false, false, true,  false, false },
    { "SecondCopyWhileEditorOpen",   1, true,  false, false, false, true,  false },
    { "UnderOpenbox",                2, true,  false, true,  false, false, true  },
    { "EditorsReopenedWhilePlaying", 2, true,  false, false, false, false, false, 3 },
};

void PrintTo (const Scenario& s, std::ostream* os)
{
    *os << s.name;
}

using Unregistration = HostRunLoop::Unregistration;
using Case = std::tuple<Scenario, Unregistration>;

// Also gtest's name of the case; ctest's adds the reading after a dash.
std::string caseName (const Case& c)
{
    return std::string (std::get<Scenario> (c).name)
         + (std::get<Unregistration> (c) == Unregistration::oneRegistrationPerCall ? "_OneRegistrationPerCall" : "");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif

// Memory from cycle to cycle is compared over ten loads in a plain build. Under AddressSanitizer
// memory says nothing (see the end of the test), and a fault it finds shows on the first cycles;
// four keep the run short. Four as well under a run loop that removes one registration per call:
// a descriptor left behind shows on the first load, one refused to the next load on the second.
bool comparesMemory (Unregistration reading)
{
    return ! addressSanitizer && reading == Unregistration::everyDescriptor;
}

std::string moduleFile (const std::string& bundle)
{
    namespace fs = std::filesystem;
    const auto stem = fs::path (bundle).stem().string();
    return fs::canonical (fs::path (bundle) / "Contents" / "x86_64-linux" / (stem + ".so")).string();
}

/** A copy of the bundle in a folder of its own: a second image of the module in the process. */
std::string copyOfBundle()
{
    namespace fs = std::filesystem;
    const auto folder = fs::temp_directory_path() / ("marvistrel-lifecycle-" + std::to_string (getpid()));
    const auto copy = folder / fs::path (hostedBundlePath).filename();
    if (! fs::exists (copy))
    {
        fs::create_directories (folder);
        fs::copy (hostedBundlePath, copy, fs::copy_options::recursive);
    }
    return copy.string();
}

struct LoadedModule
{
    VST3::Hosting::Module::Ptr module;
    VST3::Hosting::ClassInfo effect;
};

LoadedModule load (const std::string& bundle, HostContext& context)
{
    std::string error;
    LoadedModule loaded { VST3::Hosting::Module::create (bundle, error), {} };
    if (loaded.module == nullptr)
        throw std::runtime_error ("could not load " + bundle + ": " + error);
    loaded.module->getFactory().setHostContext (&context);
    for (auto& info : loaded.module->getFactory().classInfos())
        if (info.category() == kVstAudioEffectClass)
            loaded.effect = info;
    return loaded;
}

struct Figures
{
    int ownErrors = 0, peerErrors = 0, hostErrors = 0;
    std::set<int> ownRequests, peerRequests;
    std::vector<long> residentKb, heapKb;
    int threadsBefore = 0, threadsAfter = 0;
    int fdsBefore = 0, fdsAfter = 0;
    size_t handlersAfterRemoved = 0, handlersLeft = 0, timersLeft = 0, afterUnload = 0;
    int changesDuringDispatch = 0;
    std::set<std::string> dispatchCalls;
};

class Lifecycle : public ::testing::TestWithParam<Case>
{
protected:
    static const Scenario& scenario() { return std::get<Scenario> (GetParam()); }
    static Unregistration unregistration() { return std::get<Unregistration> (GetParam()); }

    void SetUp() override
    {
        // One connection for the whole run, as a host has: when the last client leaves, Xvfb
        // resets itself and refuses connections for a moment.
        static HostDisplay hostDisplay;
        display = &hostDisplay;
        runLoop = Steinberg::owned (new HostRunLoop (unregistration()));
        runLoop->setHostFd (display->fd(), [this] { display->serve(); });
        context.emplace (*runLoop, scenario().runLoopInContext);
        Steinberg::Vst::PluginContextFactory::instance().setPluginContext (&*context);
        if (scenario().windowManager)
            windowManager.emplace (display->get());
        xerrors::take();
    }

    void TearDown() override
    {
        windowManager.reset();
        context.reset();
        runLoop = nullptr;
    }

    void openEditors (std::vector<std::unique_ptr<HostedInstance>>& instances,
                      std::vector<std::unique_ptr<HostWindow>>& windows)
    {
        for (size_t i = 0; i < instances.size(); ++i)
        {
            auto& w = *windows.emplace_back (std::make_unique<HostWindow> (display->get(), "MARVISTREL " + std::to_string (i)));
            display->add (w);
            w.show();
            // A window manager just started on a loaded machine has once let a first map request
            // go unanswered: asked again, as a user would click again. Nothing of the plug-in
            // exists in this window yet.
            if (! runLoop->pumpUntil ([&] { return w.isMapped(); }, 10s))
                w.show();
            ASSERT_TRUE (runLoop->pumpUntil ([&] { return w.isMapped(); }, 20s)) << "the host window never mapped";
            ASSERT_TRUE (instances[i]->openEditor (w, *runLoop));
        }
        runLoop->pump (300ms);
        for (auto& w : windows)
            for (auto child : display->childrenOf (w->parent()))
                editorWindows.insert (child);
    }

    void hideAndShow (std::vector<std::unique_ptr<HostWindow>>& windows)
    {
        for (auto& w : windows)
        {
            // Each way of taking the window off the screen, then back on, as a user does.
            auto offAndOn = [&] (auto&& takeOff)
            {
                takeOff();
                EXPECT_TRUE (runLoop->pumpUntil ([&] { return ! w->isMapped(); }, 5s));
                runLoop->pump (150ms);
                w->show();
                EXPECT_TRUE (runLoop->pumpUntil ([&] { return w->isMapped(); }, 5s));
                runLoop->pump (150ms);
            };
            offAndOn ([&] { w->hide(); });
            if (windowManager)
                offAndOn ([&] { w->iconify(); });
        }
    }

    void loadAndUnloadSecondCopy()
    {
        const auto copy = copyOfBundle();
        {
            auto second = load (copy, *context);
            {
                HostedInstance other (second.module->getFactory(), second.effect);
                other.startAudio();
                runLoop->pump (200ms);
                EXPECT_GT (other.blocksProcessed(), 0);
            }
            runLoop->pump (100ms);
        }
        EXPECT_FALSE (processprobe::isMapped (std::filesystem::path (copy).parent_path().string()))
            << "the second copy of the module is still mapped after dlclose";
    }

    void closeEditors (std::vector<std::unique_ptr<HostedInstance>>& instances,
                       std::vector<std::unique_ptr<HostWindow>>& windows, std::mt19937& random)
    {
        std::vector<size_t> order (instances.size());
        std::iota (order.begin(), order.end(), 0);
        std::shuffle (order.begin(), order.end(), random);

        for (auto i : order)
        {
            auto& w = *windows[i];
            if (windowManager)
            {
                // As a user closes it: the WM's close asks the host, which then takes the view out.
                w.askToClose();
                EXPECT_TRUE (runLoop->pumpUntil ([&] { return w.closeRequested(); }, 5s));
                instances[i]->closeEditor();
                w.destroy();
            }
            else if (scenario().parentDestroyedFirst)
            {
                w.destroy();
                runLoop->pump (100ms);
                instances[i]->closeEditor();
            }
            else
            {
                instances[i]->closeEditor();
                w.destroy();
            }
            runLoop->pump (100ms);
        }
        for (auto& w : windows)
            display->remove (*w);
        windows.clear();
    }

    /** Whose request raised each error: the host's own connection; JUCE's window peer, on the
        connection that made the editor's windows (the client id is part of every resource id it
        makes); or else the plug-in's own code on a connection of its own. */
    void countErrors (Figures& f)
    {
        const auto errors = xerrors::take();
        std::set<unsigned long> peerConnections;
        for (const auto& e : errors)
            for (auto w : editorWindows)
                peerConnections.insert (w & ~e.idMask);

        for (const auto& e : errors)
        {
            if (e.display == display->get())
            {
                ++f.hostErrors;
                ADD_FAILURE() << "the host's own request raised " << e.describe();
            }
            else if (peerConnections.contains (e.connectionBase))
            {
                ++f.peerErrors;
                f.peerRequests.insert (e.requestCode);
                // JUCE's window goes on using itself after the host destroyed it with its parent;
                // in every other case an error of JUCE's window inside the module ends a GTK
                // host just the same.
                if (! scenario().parentDestroyedFirst)
                    ADD_FAILURE() << "the plug-in's JUCE window raised " << e.describe() << " into the host";
            }
            else
            {
                ++f.ownErrors;
                f.ownRequests.insert (e.requestCode);
                ADD_FAILURE() << "the plug-in raised " << e.describe() << " into the host";
            }
        }
    }

    /** Every registration the plug-in changed while the host's loop was calling one of its
        handlers or timers: each one is a crash in a host that walks its list as it calls. */
    void countChangesDuringDispatch (Figures& f)
    {
        for (const auto& change : runLoop->takeChangesDuringDispatch())
        {
            ++f.changesDuringDispatch;
            if (f.dispatchCalls.insert (change.call).second)
                ADD_FAILURE() << "the plug-in called " << change.call << " of the host's run loop";
        }
    }

    void runCycle (std::mt19937& random, Figures& f, const std::string& soPath)
    {
        const auto& s = scenario();
        // X reuses a closed connection's client id for a later one: editor windows of this cycle only.
        editorWindows.clear();
        {
            auto loaded = load (hostedBundlePath, *context);
            // Windows first: on an early return the instances (and their views) go before them.
            std::vector<std::unique_ptr<HostWindow>> windows;
            std::vector<std::unique_ptr<HostedInstance>> instances;
            for (int i = 0; i < s.instances; ++i)
            {
                instances.push_back (std::make_unique<HostedInstance> (loaded.module->getFactory(), loaded.effect));
                instances.back()->startAudio();
            }

            if (s.editors)
            {
                openEditors (instances, windows);
                if (HasFatalFailure())
                    return;
                for (int i = 0; i < s.reopenings; ++i)
                {
                    closeEditors (instances, windows, random);
                    runLoop->pump (100ms);
                    openEditors (instances, windows);
                    if (HasFatalFailure())
                        return;
                }
                if (s.unmapAndMap)
                    hideAndShow (windows);
                if (s.secondCopy)
                    loadAndUnloadSecondCopy();
                closeEditors (instances, windows, random);
                runLoop->pump (200ms);
                if (! s.runLoopInContext)
                {
                    f.handlersAfterRemoved = std::max (f.handlersAfterRemoved, runLoop->handlersLeft());
                    EXPECT_EQ (runLoop->handlersLeft(), 0u) << "fd handlers left registered after the last view";
                    EXPECT_EQ (runLoop->timersLeft(), 0u) << "timers left registered after the last view";
                }
            }
            else
            {
                runLoop->pump (300ms);
            }

            for (auto& i : instances)
                EXPECT_GT (i->blocksProcessed(), 0);
            instances.clear();

            // At once, before the loop runs again: a host may call ModuleExit and dlclose right
            // here, and a thread that is still ending by itself would be running code that is
            // gone. Threads joined on release are gone already.
            f.threadsAfter = std::max (f.threadsAfter, processprobe::threadCount());
            EXPECT_EQ (processprobe::threadCount(), f.threadsBefore) << "threads left after the last instance: " << processprobe::threadNames();

            // At once too: JUCE deletes the object behind its registrations with the last instance,
            // whatever the host still holds, so the loop's next turn would call freed memory.
            f.handlersLeft = std::max (f.handlersLeft, runLoop->handlersLeft());
            f.timersLeft = std::max (f.timersLeft, runLoop->timersLeft());
            EXPECT_EQ (runLoop->handlersLeft(), 0u) << "fd handlers left registered after the last instance";
            EXPECT_EQ (runLoop->timersLeft(), 0u) << "timers left registered after the last instance";
            // Failed already; forgotten without a call (a release calls into them too), so the run
            // goes on to report instead of crashing.
            runLoop->abandonRegistrations();
            runLoop->pump (200ms);
        }

        // Anything registered now is the unloaded module's: the next turn of the loop would call
        // code that is gone, as Steinberg's editorhost does when its window closes.
        f.afterUnload = std::max (f.afterUnload, runLoop->handlersLeft() + runLoop->timersLeft());
        EXPECT_EQ (runLoop->handlersLeft() + runLoop->timersLeft(), 0u)
            << "fd handlers or timers of the unloaded module still registered with the host's run loop";
        runLoop->abandonRegistrations();

        EXPECT_FALSE (processprobe::isMapped (soPath)) << "the module is still mapped after dlclose";
        // The module opens libX11-xcb itself at run time (this host links libX11 and libxcb, not
        // it): closed with the module, it is gone too.
        EXPECT_FALSE (processprobe::isMapped ("libX11-xcb.so")) << "a library the module opened stays after dlclose";
        f.fdsAfter = std::max (f.fdsAfter, processprobe::openFds());
        EXPECT_EQ (processprobe::openFds(), f.fdsBefore) << "file descriptors left open after unloading";
        runLoop->pump (1000ms);
        countErrors (f);
        countChangesDuringDispatch (f);
        f.residentKb.push_back (processprobe::residentKb());
        f.heapKb.push_back (processprobe::heapInUseKb());
    }

    HostDisplay* display = nullptr;
    Steinberg::IPtr<HostRunLoop> runLoop;
    std::optional<HostContext> context;
    std::optional<OpenboxSession> windowManager;
    std::set<unsigned long> editorWindows;
};

TEST_P (Lifecycle, LeavesNothingBehind)
{
    const auto soPath = moduleFile (hostedBundlePath);
    ASSERT_FALSE (processprobe::isMapped (soPath));

    Figures f;
    f.threadsBefore = processprobe::threadCount();
    f.fdsBefore = processprobe::openFds();
    std::mt19937 random (20240607);
    const auto started = std::chrono::steady_clock::now();

    const int cycles = comparesMemory (unregistration()) ? 10 : 4;
    for (int cycle = 0; cycle < cycles && ! HasFatalFailure(); ++cycle)
        runCycle (random, f, soPath);

    // Memory is compared once the first cycle has filled the caches that stay (Xlib's, the X
    // server's replies, fontconfig's): the least of the last three cycles against the least of
    // cycles 2 to 4, so a passing spike does not count.
    // - Heap in use: what a leak of the module's own is made of (an image, a typeface, an editor,
    //   a copy of JUCE's statics left by each load, a megabyte or more a cycle). What the allocator
    //   merely keeps does not count here; 1 MB over the six cycles between is room for Xlib's and
    //   glibc's own bookkeeping and nothing like a leak.
    // - Resident size also moves with what the allocator keeps and trims, and with what the X
    //   server and the kernel take back late: by up to 11 MB over six cycles on a loaded machine
    //   with four editors' pictures coming and going, while the heap in use stayed flat. A module
    //   image left mapped (8.5 MB) is caught by the mapping check; 32 MB bounds anything else
    //   that stays outside the heap (shared-memory images, mappings) without failing on that noise.
    // Under AddressSanitizer freed memory waits in its quarantine and neither says anything:
    // LeakSanitizer looks for leaks there instead.
    const auto n = f.residentKb.size();
    auto growth = [&] (const std::vector<long>& kb)
    {
        auto least = [&] (size_t from) { return *std::min_element (kb.begin() + (long) from, kb.begin() + (long) from + 3); };
        return n == (size_t) cycles ? least (n - 3) - least (1) : 0L;
    };
    const long heapGrowthKb = growth (f.heapKb), residentGrowthKb = growth (f.residentKb);
    if (comparesMemory (unregistration()))
    {
        EXPECT_LT (heapGrowthKb, 1024) << "heap memory in use grows from cycle to cycle";
        EXPECT_LT (residentGrowthKb, 32768) << "resident memory grows from cycle to cycle";
    }

    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    auto requests = [] (const std::set<int>& codes)
    {
        std::string text;
        for (auto c : codes)
            text += (text.empty() ? "" : ",") + std::to_string (c);
        return text.empty() ? std::string ("-") : text;
    };
    std::string dispatchCalls;
    for (const auto& call : f.dispatchCalls)
        dispatchCalls += (dispatchCalls.empty() ? " (" : "; ") + call;
    dispatchCalls += dispatchCalls.empty() ? "" : ")";
    std::printf ("[figures] %s: %zu cycles in %.1f s; X errors ours %d (requests %s), JUCE's peer %d (requests %s), "
                 "host %d; run-loop registrations changed during dispatch %d%s; handlers left after the last view %zu, "
                 "after the last instance %zu handlers %zu timers, after unloading %zu; "
                 "threads %d before, %d after; fds %d before, %d after; "
                 "resident %ld kB, %+ld kB over six cycles; heap in use %ld kB, %+ld kB over six cycles\n",
                 caseName (GetParam()).c_str(), n, seconds, f.ownErrors, requests (f.ownRequests).c_str(), f.peerErrors,
                 requests (f.peerRequests).c_str(), f.hostErrors, f.changesDuringDispatch, dispatchCalls.c_str(),
                 f.handlersAfterRemoved, f.handlersLeft, f.timersLeft, f.afterUnload, f.threadsBefore,
                 f.threadsAfter, f.fdsBefore, f.fdsAfter, f.residentKb.empty() ? 0L : f.residentKb.back(), residentGrowthKb,
                 f.heapKb.empty() ? 0L : f.heapKb.back(), heapGrowthKb);
}

INSTANTIATE_TEST_SUITE_P (Scenarios, Lifecycle,
                          ::testing::Combine (::testing::ValuesIn (scenarios),
                                              ::testing::Values (Unregistration::everyDescriptor,
                                                                 Unregistration::oneRegistrationPerCall)),
                          [] (const auto& info) { return caseName (info.param); });
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    hostedBundlePath = testsupport::bundleArgument (argc, argv);
    if (hostedBundlePath.empty())
    {
        std::fprintf (stderr, "usage: test_lifecycle --bundle=<path to MARVISTREL.vst3>\n");
        return 2;
    }

    testsupport::keepFontconfigLoaded();
    xerrors::install();
    int result = RUN_ALL_TESTS();
    // Each cycle takes the errors it raised; any that came later (while a scenario wound down)
    // would have ended the host as well.
    for (const auto& e : xerrors::take())
    {
        std::fprintf (stderr, "X error after the last cycle: %s\n", e.describe().c_str());
        result = 1;
    }
    std::filesystem::remove_all (std::filesystem::temp_directory_path() / ("marvistrel-lifecycle-" + std::to_string (getpid())));
    return result;
}
