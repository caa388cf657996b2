# The browser build of the sinkhole executable: sinkhole.js/.wasm, the content and fonts
# packed into sinkhole.data, and the page, all in <build>/site.
target_sources(sinkhole PRIVATE WebHost.cpp)
# Static libraries bring no pkg-config private dependencies along: PNG needs zlib.
target_link_libraries(sinkhole PRIVATE sh_platform_web z)
set(_site ${CMAKE_BINARY_DIR}/site)
set_target_properties(sinkhole PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${_site} SUFFIX ".js")

# The interface's fonts sit where the font locator looks on Linux, so the text code runs
# unchanged. The CJK collection would be three quarters of the download: it is served beside
# the page and fetched only when a language needs it (app/WebHost.cpp).
set(SINKHOLE_WEB_LAZY_FONTS /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc)
foreach(font IN LISTS SINKHOLE_WEB_LAZY_FONTS)
  get_filename_component(_name ${font} NAME)
  configure_file(${font} ${_site}/fonts/${_name} COPYONLY)
endforeach()
set(SINKHOLE_WEB_FONTS
  /usr/share/fonts/truetype/noto/NotoSans-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSansArmenian-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSansHebrew-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSansBengali-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

# SHELL: keeps each flag with its value (CMake would merge the repeated flags).
set(_preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content" "SHELL:--exclude-file *.py"
             "SHELL:--exclude-file *.md")
foreach(font IN LISTS SINKHOLE_WEB_FONTS)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "The browser build packs ${font}: run scripts/setup-deps")
  endif()
  list(APPEND _preload "SHELL:--preload-file ${font}@${font}")
endforeach()
file(GLOB_RECURSE _content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET sinkhole APPEND PROPERTY LINK_DEPENDS ${_content} ${SINKHOLE_WEB_FONTS})

target_link_options(sinkhole PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=8388608
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_sinkhole_state_json','_sinkhole_element_center']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','ccall','cwrap']"
  # SDL's audio code calls these from inline JavaScript, which the linker cannot see
  # (in a file: the shell would eat the dollar signs).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_BINARY_DIR}/web-js-functions.json"
  ${_preload})

file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/web-js-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# The page and its script, beside the program.
foreach(page index.html page.js)
  configure_file(${CMAKE_SOURCE_DIR}/web/${page} ${_site}/${page} COPYONLY)
endforeach()
