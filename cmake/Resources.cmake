# Embeds every data file under resources/ as JUCE-style BinaryData (see tools/BinaryDataGenerator).
# Licence texts and notes (README*, *.md) stay out of the binary unless they are font notices
# that the product shows, which live as *.txt.

add_executable(marvistrel_binarydata_generator "${PROJECT_SOURCE_DIR}/tools/BinaryDataGenerator.cpp")
target_compile_features(marvistrel_binarydata_generator PRIVATE cxx_std_17)

file(GLOB_RECURSE MARVISTREL_RESOURCE_FILES CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/resources/*.png"
    "${PROJECT_SOURCE_DIR}/resources/*.ttf"
    "${PROJECT_SOURCE_DIR}/resources/*.svg"
    "${PROJECT_SOURCE_DIR}/resources/*.txt")
list(SORT MARVISTREL_RESOURCE_FILES)

set(_bd_dir "${CMAKE_BINARY_DIR}/BinaryData")
set(_bd_outputs "${_bd_dir}/BinaryData.h" "${_bd_dir}/BinaryData.cpp")
set(_i 1)
foreach(_file IN LISTS MARVISTREL_RESOURCE_FILES)
    list(APPEND _bd_outputs "${_bd_dir}/BinaryData_${_i}.cpp")
    math(EXPR _i "${_i} + 1")
endforeach()

add_custom_command(
    OUTPUT ${_bd_outputs}
    COMMAND marvistrel_binarydata_generator "${_bd_dir}" ${MARVISTREL_RESOURCE_FILES}
    DEPENDS marvistrel_binarydata_generator ${MARVISTREL_RESOURCE_FILES}
    COMMENT "Embedding resources"
    VERBATIM)

add_library(marvistrel_binarydata STATIC ${_bd_outputs})
target_include_directories(marvistrel_binarydata PUBLIC "${_bd_dir}")
set_target_properties(marvistrel_binarydata PROPERTIES POSITION_INDEPENDENT_CODE ON)
