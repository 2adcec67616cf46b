# JUCE 9.0.2 comes from Debian's juce-modules-source packages, vendored in third_party/juce.
# They cannot be installed here (they want a newer glibc, and their JUCEConfig.cmake hard-codes
# /usr paths and a juceaide that does not run on Debian 12), so we unpack them into the build
# tree, apply our patches (third_party/juce/patches) and register the modules ourselves.
# JUCE_MODULES_DIR points the build at any other JUCE 9 checkout instead, taken as it is.

include(VendoredArchives)

# Unpacks the vendored packages into <root> and applies <folder>/patches/*.patch in the order of
# their names, each with `patch -p1` in usr/share/juce (the layout of a JUCE checkout's root, so a
# patch made there applies unchanged) to JUCE as the patches before it left it. A stamp named
# after the checksum of the whole set marks a tree patched with exactly that set; for any other
# set the tree is unpacked afresh first, so a patch is never applied over an older version of
# itself and a dropped one leaves nothing behind.
function(marvistrel_unpack_juce folder root)
    file(GLOB _patches CONFIGURE_DEPENDS "${folder}/patches/*.patch")
    list(SORT _patches)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_patches})
    set(_set "")
    foreach(_patch IN LISTS _patches)
        file(SHA256 "${_patch}" _sum)
        get_filename_component(_name "${_patch}" NAME)
        string(APPEND _set "${_name} ${_sum}\n")
    endforeach()
    string(SHA256 _set_sum "${_set}")
    set(_stamp "${root}/.patched.${_set_sum}")
    # What the tree's patches changed, relative to <root>: unpacked afresh, those files come back
    # with the packages' old dates, older than the objects built from their patched text, and
    # would not be compiled again. They are touched after the unpack.
    set(_list "${root}/.patched-files")

    set(_restored "")
    if(NOT EXISTS "${_stamp}")
        if(EXISTS "${_list}")
            file(STRINGS "${_list}" _restored)
        endif()
        file(REMOVE_RECURSE "${root}")
        # Kept until the new set is applied, should a patch of it fail.
        list(JOIN _restored "\n" _text)
        file(WRITE "${_list}" "${_text}\n")
    endif()
    marvistrel_unpack_verified("${folder}" "${root}" dpkg-deb -x ARCHIVE .)
    if(EXISTS "${_stamp}")
        return()
    endif()

    foreach(_file IN LISTS _restored)
        if(EXISTS "${root}/${_file}" AND NOT IS_DIRECTORY "${root}/${_file}")
            file(TOUCH "${root}/${_file}")
        endif()
    endforeach()
    find_program(PATCH_PROGRAM patch REQUIRED)
    set(_changed "")
    foreach(_patch IN LISTS _patches)
        # No fuzz: a hunk whose context moved is a patch to remake, not to guess at.
        execute_process(COMMAND "${PATCH_PROGRAM}" -p1 --batch --fuzz=0 --no-backup-if-mismatch -i "${_patch}"
            WORKING_DIRECTORY "${root}/usr/share/juce" RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
        if(NOT _rc EQUAL 0)
            message(FATAL_ERROR "${_patch} does not apply to JUCE as the patches before it leave it:\n${_out}")
        endif()
        file(STRINGS "${_patch}" _targets REGEX "^\\+\\+\\+ ")
        foreach(_target IN LISTS _targets)
            string(REGEX REPLACE "^\\+\\+\\+ [^/\t]*/([^\t]*).*$" "usr/share/juce/\\1" _target "${_target}")
            list(APPEND _changed "${_target}")
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES _changed)
    list(JOIN _changed "\n" _text)
    file(WRITE "${_list}" "${_text}\n")
    file(TOUCH "${_stamp}")
    list(LENGTH _patches _count)
    message(STATUS "JUCE unpacked, ${_count} patch(es) from ${folder}/patches applied")
endfunction()

set(JUCE_MODULES_DIR "" CACHE PATH "JUCE 9 modules folder; empty = use the vendored Debian packages")

set(_juce_root "${CMAKE_BINARY_DIR}/_juce")
# The cache keeps the modules folder of the vendored JUCE once configured (below): that is still
# the vendored JUCE, to be checked and patched again on every configure.
if(JUCE_MODULES_DIR STREQUAL "" OR JUCE_MODULES_DIR STREQUAL "${_juce_root}/usr/share/juce/modules")
    marvistrel_unpack_juce("${PROJECT_SOURCE_DIR}/third_party/juce" "${_juce_root}")
    set(_juce_modules "${_juce_root}/usr/share/juce/modules")
    set(_juce_cmake "${_juce_root}/usr/lib/x86_64-linux-gnu/cmake/JUCE-9.0.2")
else()
    message(STATUS "JUCE from ${JUCE_MODULES_DIR}, without the patches in third_party/juce/patches")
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
