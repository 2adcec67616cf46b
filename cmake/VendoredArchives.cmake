# Third-party sources live in the repository as archives with a SHA256SUMS file beside them, so a
# fresh clone builds without a network. The sums are checked on every configure and each archive
# is unpacked once per build tree; a stamp named after its checksum marks it done.

# Checks every archive listed in <folder>/SHA256SUMS and unpacks it by running the remaining
# arguments as a command in <destination>, with ARCHIVE standing for the archive's path.
function(marvistrel_unpack_verified folder destination)
    file(STRINGS "${folder}/SHA256SUMS" _sums)
    file(MAKE_DIRECTORY "${destination}")
    foreach(_line IN LISTS _sums)
        string(REGEX MATCH "^([0-9a-f]+) +(.+)$" _ok "${_line}")
        set(_want "${CMAKE_MATCH_1}")
        set(_archive "${folder}/${CMAKE_MATCH_2}")
        file(SHA256 "${_archive}" _have)
        if(NOT _have STREQUAL _want)
            message(FATAL_ERROR "Checksum mismatch for ${_archive}: ${_have}, expected ${_want}")
        endif()
        get_filename_component(_stamp_name "${_archive}" NAME)
        set(_stamp "${destination}/.${_stamp_name}.${_want}")
        if(NOT EXISTS "${_stamp}")
            string(REPLACE "ARCHIVE" "${_archive}" _unpack "${ARGN}")
            execute_process(COMMAND ${_unpack}
                WORKING_DIRECTORY "${destination}" RESULT_VARIABLE _rc)
            if(NOT _rc EQUAL 0)
                message(FATAL_ERROR "Could not unpack ${_archive}")
            endif()
            file(TOUCH "${_stamp}")
        endif()
    endforeach()
endfunction()
