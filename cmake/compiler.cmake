# Language, warnings and the tools that keep builds quick.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

# The rules depend on wrapping integers and on floats that round the same way everywhere.
add_compile_options(-fwrapv -ffp-contract=off)
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12's optimiser raises these inside the standard library's own strings and vectors.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-stringop-overread
                        -Wno-array-bounds)
endif()

set(EMBERROAD_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize takes them")
if(EMBERROAD_SANITIZE)
    add_compile_options(-fsanitize=${EMBERROAD_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${EMBERROAD_SANITIZE})
    add_compile_definitions(EMBERROAD_SANITIZED)
endif()

if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    # The sanitizers keep a record for each check, with an address in it, and every test program links the whole
    # game: a program at a fixed address needs no relocation for those, and compressed debug sections keep a whole
    # sanitized build to a few gigabytes of disk.
    add_compile_options(-gz=zlib)
    add_link_options(-no-pie -Wl,--compress-debug-sections=zlib)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let every checkout on a machine share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime "${CCACHE}")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-fpch-preprocess)
    endif()
endif()

find_program(MOLD mold)
if(MOLD)
    # mold takes any archive member that shares an inline variable with the program; this drops those again. A
    # section for each function and datum lets it drop every one that nothing calls or reads, so the program's code
    # is a tenth smaller and fewer of its pages are ever read in.
    # Without --no-fork mold hands the finished program over from a process that may still hold it open, and the
    # build's next step, which runs the content tool that was just linked, then finds it busy.
    add_compile_options(-ffunction-sections -fdata-sections)
    add_link_options(-fuse-ld=mold -Wl,--gc-sections -Wl,--no-fork)
endif()

# Thin archives only point at their objects, so a one-line change does not copy a whole library.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")
