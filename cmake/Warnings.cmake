# Our own sources get a strict warning set; JUCE's sources are compiled in the same target, so
# the flags are JUCE's recommended ones, which its code is clean under.
function(marvistrel_warnings target)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_warning_flags)
endfunction()
