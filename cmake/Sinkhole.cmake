# Shared build settings and helpers for every folder of the tree.

add_library(sinkhole_options INTERFACE)
target_compile_options(sinkhole_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_include_directories(sinkhole_options INTERFACE ${CMAKE_SOURCE_DIR})
if(SINKHOLE_SANITIZE)
  target_compile_options(sinkhole_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                    -fno-sanitize-recover=undefined)
  target_link_options(sinkhole_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(sinkhole_options INTERFACE SINKHOLE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# Standard headers almost every file uses, compiled once.
add_library(sinkhole_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(sinkhole_pch PUBLIC sinkhole_options)
target_precompile_headers(sinkhole_pch PUBLIC
  <algorithm> <array> <cmath> <cstdint> <functional> <memory> <optional> <string>
  <string_view> <unordered_map> <utility> <vector>)

# sinkhole_library(name SOURCES ... DEPS ...)
function(sinkhole_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC sinkhole_options ${ARG_DEPS})
  target_precompile_headers(${name} REUSE_FROM sinkhole_pch)
endfunction()

# sinkhole_test(name SOURCES ... DEPS ... [LABELS ...])
# Registers every test of a gtest executable with CTest. test.sh exports
# SDL_VIDEODRIVER=offscreen and SDL_AUDIODRIVER=dummy for the whole run.
include(GoogleTest)
find_package(GTest REQUIRED)
function(sinkhole_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE sinkhole_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_precompile_headers(${name} REUSE_FROM sinkhole_pch)
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  set(_props LABELS "${ARG_LABELS}")
  # Mesa's GL driver is loaded with dlopen and gone by exit, so the leak checker cannot
  # attribute what it keeps; tests that open a GL context check everything else.
  if(SINKHOLE_SANITIZE AND "sh_platform_sdl" IN_LIST ARG_DEPS)
    list(APPEND _props ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${_props})
endfunction()

# sinkhole_bench(name SOURCES ... DEPS ...): a Google Benchmark executable (not run by CTest).
function(sinkhole_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE sinkhole_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_precompile_headers(${name} REUSE_FROM sinkhole_pch)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
