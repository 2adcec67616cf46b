# JUCE 9.0.2 comes from Debian's juce-modules-source packages, vendored in third_party/juce.
# They cannot be installed here (they want a newer glibc, and their JUCEConfig.cmake hard-codes
# /usr paths and a juceaide that does not run on Debian 12), so we unpack them into the build
# tree and register the modules ourselves. JUCE_MODULES_DIR points the build at any other JUCE 9
# checkout instead.

include(VendoredArchives)

set(JUCE_MODULES_DIR "" CACHE PATH "JUCE 9 modules folder; empty = use the vendored Debian packages")

if(JUCE_MODULES_DIR STREQUAL "")
    set(_juce_root "${CMAKE_BINARY_DIR}/_juce")
    marvistrel_unpack_verified("${PROJECT_SOURCE_DIR}/third_party/juce" "${_juce_root}" dpkg-deb -x ARCHIVE .)
    set(_juce_modules "${_juce_root}/usr/share/juce/modules")
    set(_juce_cmake "${_juce_root}/usr/lib/x86_64-linux-gnu/cmake/JUCE-9.0.2")
else()
    set(_juce_modules "${JUCE_MODULES_DIR}")
    # A JUCE git checkout keeps its CMake helpers beside the modules; a Debian-style tree under lib/.
    file(GLOB _juce_cmake_candidates
        "${JUCE_MODULES_DIR}/../extras/Build/CMake"
        "${JUCE_MODULES_DIR}/../../../lib/*/cmake/JUCE-9*")
    list(GET _juce_cmake_candidates 0 _juce_cmake)
endif()

if(NOT EXISTS "${_juce_cmake}/JUCEUtils.cmake")
    message(FATAL_ERROR "JUCE's CMake helpers were not found beside ${_juce_modules}")
endif()

set(JUCE_MODULES_DIR "${_juce_modules}" CACHE PATH "" FORCE)

# juceaide only matters for JUCE's own binary-data and header generators, which we do not use
# (resources go through tools/BinaryDataGenerator). The target must exist for JUCEUtils to load.
if(NOT TARGET juce::juceaide)
    add_executable(juce::juceaide IMPORTED)
    set_target_properties(juce::juceaide PROPERTIES IMPORTED_LOCATION "/nonexistent/juceaide")
endif()

include("${_juce_cmake}/JUCEModuleSupport.cmake")
include("${_juce_cmake}/JUCEUtils.cmake")

file(GLOB _juce_module_dirs LIST_DIRECTORIES true "${_juce_modules}/juce_*")
foreach(_dir IN LISTS _juce_module_dirs)
    if(IS_DIRECTORY "${_dir}")
        juce_add_module("${_dir}" ALIAS_NAMESPACE juce)
    endif()
endforeach()
