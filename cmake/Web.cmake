# The browser build (emscripten, WebGL 2). The wasm libraries come from scripts/setup-web,
# which writes their install folders into <cache>/web-libs.cmake.
set(SINKHOLE_WEB_CACHE "$ENV{HOME}/.cache/sinkhole-web" CACHE PATH "Where scripts/setup-web put the wasm libraries")
if(DEFINED ENV{SINKHOLE_WEB_CACHE})
  set(SINKHOLE_WEB_CACHE "$ENV{SINKHOLE_WEB_CACHE}" CACHE PATH "" FORCE)
endif()
if(NOT EXISTS ${SINKHOLE_WEB_CACHE}/web-libs.cmake)
  message(FATAL_ERROR "No wasm libraries in ${SINKHOLE_WEB_CACHE}: run scripts/setup-web first")
endif()
include(${SINKHOLE_WEB_CACHE}/web-libs.cmake)

# Only these folders are searched: never the machine's own (native) libraries.
list(APPEND CMAKE_FIND_ROOT_PATH ${SINKHOLE_WEB_LIBS})
list(APPEND CMAKE_PREFIX_PATH ${SINKHOLE_WEB_LIBS})
set(_pc_dirs)
foreach(prefix IN LISTS SINKHOLE_WEB_LIBS)
  list(APPEND _pc_dirs ${prefix}/lib/pkgconfig ${prefix}/share/pkgconfig)
  include_directories(SYSTEM ${prefix}/include)
  link_directories(${prefix}/lib)
endforeach()
string(REPLACE ";" ":" _pc_dirs "${_pc_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${_pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "")

# The game throws and catches (content parsing, routines); emscripten turns that off by
# default. Its libc++ lacks the standard coroutine header and std::bit_cast: our own
# headers in engine/platform/web/compat fill them in.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/engine/platform/web/compat)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
# A routine resuming the next one is a tail call (browsers since 2023/2024).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
