# Off by default; one switch each, e.g. cmake -DMARVISTREL_SANITIZE=address,undefined (or thread).
#
# The flags go on source files, not on targets, and are appended after the build type's own, so
# a sanitized source is compiled at -O1 with line tables whatever the build type says:
# - AddressSanitizer and UBSan look for faults in our code, so only our sources are instrumented.
#   JUCE's module sources keep exactly the command line of a plain Release build; with ccache
#   (cmake/Ccache.cmake) a sanitizer build in its own folder reuses the Release build's JUCE
#   objects instead of compiling both copies of JUCE again. Instrumented and plain code mix
#   freely under these two.
# - ThreadSanitizer must see every atomic and lock, so under it every source is instrumented.
# Links always get the sanitizer's runtime.
set(MARVISTREL_SANITIZE "" CACHE STRING "Comma-separated sanitizers (address, undefined, thread)")
if(MARVISTREL_SANITIZE)
    add_link_options(-fsanitize=${MARVISTREL_SANITIZE})
endif()

# Called at the end of the top-level CMakeLists, once every target exists.
function(marvistrel_apply_sanitizers)
    if(NOT MARVISTREL_SANITIZE)
        return()
    endif()
    set(_flags -fsanitize=${MARVISTREL_SANITIZE} -fno-omit-frame-pointer -O1 -g1)
    set(_all_sources FALSE)
    if(MARVISTREL_SANITIZE MATCHES "thread")
        set(_all_sources TRUE)
        # JUCE's module sources reach our libraries as usage requirements of the juce:: targets,
        # which all live in this folder.
        file(GLOB _juce_module_sources "${JUCE_MODULES_DIR}/*/juce_*.cpp" "${JUCE_MODULES_DIR}/*/juce_*.c")
        set_source_files_properties(${_juce_module_sources} DIRECTORY "${PROJECT_SOURCE_DIR}"
            PROPERTIES COMPILE_OPTIONS "${_flags}")
    endif()
    _marvistrel_sanitize_folder("${PROJECT_SOURCE_DIR}")
endfunction()

# Every compiled target's own sources in <folder> and the folders below it; JUCE's module
# sources only when every source is to be instrumented.
function(_marvistrel_sanitize_folder folder)
    get_property(_targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target IN LISTS _targets)
        get_target_property(_type ${_target} TYPE)
        if(_type STREQUAL "INTERFACE_LIBRARY" OR _type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(_sources ${_target} SOURCES)
        get_target_property(_base ${_target} SOURCE_DIR)
        set(_chosen)
        foreach(_source IN LISTS _sources)
            if(_source MATCHES "^\\$<")
                continue()
            endif()
            cmake_path(ABSOLUTE_PATH _source BASE_DIRECTORY "${_base}")
            cmake_path(IS_PREFIX JUCE_MODULES_DIR "${_source}" _in_juce)
            if(_all_sources OR NOT _in_juce)
                list(APPEND _chosen "${_source}")
            endif()
        endforeach()
        if(_chosen)
            set_source_files_properties(${_chosen} TARGET_DIRECTORY ${_target}
                PROPERTIES COMPILE_OPTIONS "${_flags}")
        endif()
    endforeach()
    get_property(_folders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    foreach(_sub IN LISTS _folders)
        _marvistrel_sanitize_folder("${_sub}")
    endforeach()
endfunction()
