# The project's libraries, and the functions with which each folder adds its sources to them.

set(EMBERROAD_CONTENT_DIR "${CMAKE_BINARY_DIR}/content")
set(EMBERROAD_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")

set(STANDARD_HEADERS <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional>
    <span> <stdexcept> <string> <string_view> <unordered_map> <vector> <fmt/format.h> <glm/glm.hpp>)

file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/empty.cpp" CONTENT "")

function(add_project_library name)
    add_library(${name} STATIC "${CMAKE_BINARY_DIR}/empty.cpp")
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC fmt::fmt Threads::Threads)
    target_precompile_headers(${name} PRIVATE ${STANDARD_HEADERS} ${ARGN})
endfunction()

add_project_library(engine)
target_link_libraries(engine PRIVATE PkgConfig::SDL2 PkgConfig::GLES PkgConfig::IMGUI PkgConfig::STB
                      Freetype::Freetype OpenSSL::SSL nlohmann_json::nlohmann_json ZLIB::ZLIB)

add_project_library(sound_driver)
target_include_directories(sound_driver PUBLIC "${CMAKE_SOURCE_DIR}/src/sound_driver/include")
target_link_libraries(sound_driver PRIVATE PkgConfig::TREMOR PkgConfig::OGG)

# File layouts and vocabularies that the game and the content builder must agree on.
add_project_library(formats)
target_link_libraries(formats PUBLIC engine nlohmann_json::nlohmann_json ZLIB::ZLIB)

add_project_library(game)
target_include_directories(game PRIVATE "${EMBERROAD_GENERATED_DIR}")
target_link_libraries(game PUBLIC formats engine sound_driver)

add_project_library(content_builder)
target_include_directories(content_builder PUBLIC "${CMAKE_SOURCE_DIR}/tools")
target_link_libraries(content_builder PUBLIC formats sound_driver PRIVATE PkgConfig::STB)

add_project_library(test_support <gtest/gtest.h>)
target_include_directories(test_support PUBLIC "${CMAKE_SOURCE_DIR}/tests")
target_link_libraries(test_support PUBLIC game content_builder GTest::gtest)

function(engine_sources)
    target_sources(engine PRIVATE ${ARGN})
endfunction()

function(driver_sources)
    target_sources(sound_driver PRIVATE ${ARGN})
endfunction()

function(format_sources)
    target_sources(formats PRIVATE ${ARGN})
endfunction()

function(game_sources)
    target_sources(game PRIVATE ${ARGN})
endfunction()

function(content_sources)
    target_sources(content_builder PRIVATE ${ARGN})
endfunction()

function(test_support_sources)
    target_sources(test_support PRIVATE ${ARGN})
endfunction()

function(bench_sources)
    target_sources(emberroad-bench PRIVATE ${ARGN})
endfunction()

option(EMBERROAD_TESTS_BY_AREA "Build each area's test program only when it is asked for, not with the rest" OFF)

# Adds sources to `<area>_tests`, where the area is the folder directly under tests/.
function(test_sources)
    file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REGEX REPLACE "/.*" "" area "${folder}")
    if(NOT TARGET ${area}_tests)
        add_executable(${area}_tests)
        if(EMBERROAD_TESTS_BY_AREA)
            set_target_properties(${area}_tests PROPERTIES EXCLUDE_FROM_ALL ON)
        endif()
        target_link_libraries(${area}_tests PRIVATE test_support GTest::gtest_main)
        target_precompile_headers(${area}_tests REUSE_FROM test_support)
        add_dependencies(${area}_tests content)
        gtest_discover_tests(${area}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                             PROPERTIES LABELS ${area} TIMEOUT 600)
    endif()
    target_sources(${area}_tests PRIVATE ${ARGN})
endfunction()

# Enters every folder below this one that has a CMakeLists.txt, parents first.
function(add_all_subfolders)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "CMakeLists.txt")
    list(TRANSFORM lists REPLACE "/?CMakeLists.txt$" "")
    list(SORT lists)
    foreach(folder IN LISTS lists)
        if(folder)
            add_subdirectory("${folder}")
        endif()
    endforeach()
endfunction()
