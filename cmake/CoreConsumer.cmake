# Test, benchmark and tool programs link the shared-code library MARVISTREL. JUCE's modules are
# linked to it privately, so their sources are compiled once, inside it; a consumer only needs
# the same include paths and definitions to read the headers the way the library was built.
function(marvistrel_link_core target)
    target_link_libraries(${target} PRIVATE MARVISTREL marvistrel_binarydata juce::juce_recommended_config_flags)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:MARVISTREL,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:MARVISTREL,COMPILE_DEFINITIONS>)
endfunction()
