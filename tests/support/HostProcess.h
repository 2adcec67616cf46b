#pragma once

// For the test hosts that load the built bundle as a host does (tests/lifecycle, tests/headless):
// header-only, since those programs link nothing of JUCE or of the test support library.

#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace testsupport
{
/** The bundle named by --bundle=<path>: absolute, normalised, without a trailing slash; empty
    when the argument is missing. */
inline std::string bundleArgument (int argc, char** argv)
{
    std::string path;
    for (int i = 1; i < argc; ++i)
        if (const std::string argument (argv[i]); argument.rfind ("--bundle=", 0) == 0)
            path = std::filesystem::absolute (argument.substr (9)).lexically_normal().string();
    while (! path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

/** Hosts use fontconfig themselves (every toolkit does), so it stays loaded when the module goes.
    A test host does not: without this, fontconfig would be unloaded with the module, its caches
    left unreachable, and LeakSanitizer would report them, unnamed, as the module's. They are
    fontconfig's, and reachable in any real host. */
inline void keepFontconfigLoaded()
{
    dlopen ("libfontconfig.so.1", RTLD_NOW | RTLD_GLOBAL);
}
} // namespace testsupport
