# Off by default; one switch each, e.g. cmake -DMARVISTREL_SANITIZE=address,undefined
set(MARVISTREL_SANITIZE "" CACHE STRING "Comma-separated sanitizers (address, undefined, thread)")
if(MARVISTREL_SANITIZE)
    add_compile_options(-fsanitize=${MARVISTREL_SANITIZE} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${MARVISTREL_SANITIZE})
endif()
