# Shared build settings and helpers for every folder of the tree.

add_library(sinkhole_options INTERFACE)
target_compile_options(sinkhole_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
# GCC 12 at -O3 reports impossible memcpy bounds, overlaps and pointer overflows inside
# std::string's operator+ chains (offsets near 2^63), known false positives of that release.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(sinkhole_options INTERFACE -Wno-stringop-overflow -Wno-restrict -Wno-array-bounds)
endif()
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
  # Which folders of game/ this library builds, for the include-direction check.
  foreach(src IN LISTS ARG_SOURCES)
    get_filename_component(_abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_abs})
    if(_rel MATCHES "^game/([^/]+)/")
      set_property(GLOBAL APPEND PROPERTY SINKHOLE_GAME_FOLDERS "${CMAKE_MATCH_1}=${name}")
    endif()
  endforeach()
endfunction()

# The libraries `target` links, directly or through others.
function(_sinkhole_link_closure target out)
  set(_seen ${target})
  set(_todo ${target})
  while(_todo)
    list(POP_FRONT _todo _t)
    get_target_property(_deps ${_t} LINK_LIBRARIES)
    if(NOT _deps)
      continue()
    endif()
    foreach(_d IN LISTS _deps)
      if(TARGET ${_d} AND NOT _d IN_LIST _seen)
        list(APPEND _seen ${_d})
        list(APPEND _todo ${_d})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# Called once, after every module is added:
# - the scenes library (the wiring) links every library of game/, so a new area's folder
#   is wired without editing game/scenes/CMakeLists.txt;
# - the test game_include_directions: a file in game/<folder> may include game/<other> only
#   when <folder>'s library links <other>'s library, so the DEPS of each area's
#   CMakeLists.txt are the one statement of who may include whom.
function(sinkhole_finish_game)
  get_property(_pairs GLOBAL PROPERTY SINKHOLE_GAME_FOLDERS)
  list(REMOVE_DUPLICATES _pairs)
  if(TARGET sh_game_scenes)
    foreach(_p IN LISTS _pairs)
      string(REGEX REPLACE "^[^=]*=" "" _l ${_p})
      if(NOT _l STREQUAL "sh_game_scenes")
        target_link_libraries(sh_game_scenes PUBLIC ${_l})
      endif()
    endforeach()
  endif()
  if(NOT SINKHOLE_TESTS OR SINKHOLE_MODULES)
    return()
  endif()
  set(_folders)
  foreach(_p IN LISTS _pairs)
    string(REPLACE "=" ";" _fl ${_p})
    list(GET _fl 0 _f)
    list(GET _fl 1 _l)
    list(APPEND _folders ${_f})
    set(_lib_of_${_f} ${_l})
    list(APPEND _folders_of_${_l} ${_f})
  endforeach()
  list(REMOVE_DUPLICATES _folders)
  set(_rules "set(GAME_FOLDERS \"${_folders}\")\n")
  foreach(_f IN LISTS _folders)
    _sinkhole_link_closure(${_lib_of_${_f}} _libs)
    set(_allowed)
    foreach(_l IN LISTS _libs)
      list(APPEND _allowed ${_folders_of_${_l}})
    endforeach()
    string(APPEND _rules "set(LIBRARY_${_f} ${_lib_of_${_f}})\nset(ALLOWED_${_f} \"${_allowed}\")\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/game_include_rules.cmake "${_rules}")
  add_test(NAME game_include_directions
           COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DRULES=${CMAKE_BINARY_DIR}/game_include_rules.cmake
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckGameIncludes.cmake)
  set_tests_properties(game_include_directions PROPERTIES LABELS unit)
endfunction()

# sinkhole_test(name SOURCES ... DEPS ... [LABELS ...])
# Registers every test of a gtest executable with CTest. test.sh exports
# SDL_VIDEODRIVER=offscreen and SDL_AUDIODRIVER=dummy for the whole run.
include(GoogleTest)
if(SINKHOLE_TESTS)
  find_package(GTest REQUIRED)
endif()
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
