# A second, separate copy of JUCE with VST3 hosting, for the programs that load the built bundle
# as a host would (the host test and the hosted-editor load measurement). The plug-in itself
# carries no hosting code, so these cannot share the plug-in's library. pluginval builds on it too,
# which is what brings in juce_gui_extra.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(X11 REQUIRED)

add_library(marvistrel_hostjuce STATIC)
target_compile_definitions(marvistrel_hostjuce PUBLIC
    JUCE_PLUGINHOST_VST3=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_MODAL_LOOPS_PERMITTED=1)
target_link_libraries(marvistrel_hostjuce
    PRIVATE
        juce::juce_audio_processors
        juce::juce_gui_basics
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags
        X11::X11
        # Debian's JUCE uses the system's image and compression libraries.
        PNG::PNG
        JPEG::JPEG
        ZLIB::ZLIB)

# Hosting programs read JUCE's headers the way the library was built.
function(marvistrel_link_hostjuce target)
    target_link_libraries(${target} PRIVATE marvistrel_hostjuce)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:marvistrel_hostjuce,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:marvistrel_hostjuce,COMPILE_DEFINITIONS>)
    add_dependencies(${target} MARVISTREL_VST3)
endfunction()
