# Off by default; one switch each, e.g. cmake -DMARVISTREL_SANITIZE=address,undefined
set(MARVISTREL_SANITIZE "" CACHE STRING "Comma-separated sanitizers (address, undefined, thread)")
if(MARVISTREL_SANITIZE)
    add_compile_options(-fsanitize=${MARVISTREL_SANITIZE} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${MARVISTREL_SANITIZE})

    # AddressSanitizer and UBSan look for faults in our code; JUCE's own module sources (compiled
    # into our libraries) are left uninstrumented, which halves the build. Instrumented and plain
    # code mix freely under these two. ThreadSanitizer is different: it must see every atomic and
    # lock, so under it everything stays instrumented.
    if(NOT MARVISTREL_SANITIZE MATCHES "thread")
        file(GLOB _juce_module_sources "${JUCE_MODULES_DIR}/*/juce_*.cpp" "${JUCE_MODULES_DIR}/*/juce_*.c")
        set_source_files_properties(${_juce_module_sources} PROPERTIES COMPILE_OPTIONS "-fno-sanitize=all")
    endif()
endif()
