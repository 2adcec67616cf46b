# ccache makes CI rebuilds and parallel work trees cheap; it is optional.
# Its base folder is the repository, so paths inside it (the sources, and JUCE unpacked into each
# build folder) reach the cache relative to the build folder: the Release build and the
# sanitizer builds beside it, and other clones, share the compiles whose command lines match.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    # The sloppiness lets it cache a precompiled header (pluginval's) and what uses it.
    set(_launcher "${CMAKE_COMMAND}" -E env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
        "CCACHE_SLOPPINESS=pch_defines,time_macros" "${CCACHE_PROGRAM}")
    set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()
