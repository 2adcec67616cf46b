# The two standard VST3 checkers, built from the archives in third_party/validators for the tests
# that run them on the built bundle: Steinberg's `validator` from the VST3 SDK and Tracktion's
# pluginval. Both land in build/validators/. They are ordinary targets of this build tree, so
# ccache and the sanitizer switches reach them too, and a built tree does not rebuild them.

set(_vendored "${PROJECT_SOURCE_DIR}/third_party/validators")
set(_unpacked "${CMAKE_BINARY_DIR}/_validators")
marvistrel_unpack_verified("${_vendored}" "${_unpacked}" "${CMAKE_COMMAND}" -E tar xf ARCHIVE)
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${_vendored}/SHA256SUMS" "${_vendored}/pluginval-juce9.patch")

set(MARVISTREL_VALIDATORS_DIR "${CMAKE_BINARY_DIR}/validators")

# Steinberg's validator, through the SDK's own CMake, with everything but the validator switched
# off; only the `validator` target and the libraries it links get built.
set(SMTG_ENABLE_VSTGUI_SUPPORT OFF)
set(SMTG_ENABLE_VST3_PLUGIN_EXAMPLES OFF)
set(SMTG_ENABLE_VST3_HOSTING_EXAMPLES ON)
set(SMTG_RUN_VST_VALIDATOR OFF)
set(SMTG_CREATE_PLUGIN_LINK OFF)
add_subdirectory("${_unpacked}/vst3sdk-3.8.0" "${_unpacked}/vst3sdk-build" EXCLUDE_FROM_ALL)
set_target_properties(validator PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${MARVISTREL_VALIDATORS_DIR}")

# pluginval: upstream's CMakeLists fetches its own JUCE and needs juceaide, so its sources are
# built here against our JUCE with VST3 hosting (see HostJuce.cmake). A patched copy of the
# pristine sources is made again whenever the patch changes.
set(_pluginval_pristine "${_unpacked}/pluginval-1.0.3")
set(_pluginval "${_unpacked}/pluginval-patched")
file(SHA256 "${_vendored}/pluginval-juce9.patch" _patch_sum)
if(NOT EXISTS "${_pluginval}/.patched.${_patch_sum}")
    file(REMOVE_RECURSE "${_pluginval}")
    file(COPY "${_pluginval_pristine}/" DESTINATION "${_pluginval}")
    find_program(PATCH_PROGRAM patch REQUIRED)
    execute_process(COMMAND "${PATCH_PROGRAM}" -p1 --batch -i "${_vendored}/pluginval-juce9.patch"
        WORKING_DIRECTORY "${_pluginval}" RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "pluginval-juce9.patch does not apply to ${_pluginval_pristine}")
    endif()
    file(TOUCH "${_pluginval}/.patched.${_patch_sum}")
endif()

file(STRINGS "${_pluginval}/VERSION" _pluginval_version LIMIT_COUNT 1)
# Upstream's source list, plus the editor and extreme tests that upstream leaves out.
add_executable(marvistrel_pluginval
    "${_pluginval}/Source/CommandLine.cpp"
    "${_pluginval}/Source/CrashHandler.cpp"
    "${_pluginval}/Source/Main.cpp"
    "${_pluginval}/Source/MainComponent.cpp"
    "${_pluginval}/Source/PluginTests.cpp"
    "${_pluginval}/Source/TestUtilities.cpp"
    "${_pluginval}/Source/Validator.cpp"
    "${_pluginval}/Source/tests/BasicTests.cpp"
    "${_pluginval}/Source/tests/BusTests.cpp"
    "${_pluginval}/Source/tests/ParameterFuzzTests.cpp"
    "${_pluginval}/Source/tests/EditorTests.cpp"
    "${_pluginval}/Source/tests/ExtremeTests.cpp")
marvistrel_link_hostjuce(marvistrel_pluginval)
# Every one of its files reads the same JUCE headers, most of its build; read once.
target_precompile_headers(marvistrel_pluginval PRIVATE
    <juce_audio_processors/juce_audio_processors.h> <juce_gui_extra/juce_gui_extra.h>)
target_compile_definitions(marvistrel_pluginval PRIVATE VERSION="${_pluginval_version}")
set_target_properties(marvistrel_pluginval PROPERTIES
    OUTPUT_NAME pluginval
    RUNTIME_OUTPUT_DIRECTORY "${MARVISTREL_VALIDATORS_DIR}")

# Part of the default build, which is what the tests run after.
add_custom_target(marvistrel_validators ALL DEPENDS validator marvistrel_pluginval)
