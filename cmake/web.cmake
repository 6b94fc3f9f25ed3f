# The browser host, built by Emscripten (tools/build-web.sh): index.html from
# web/shell.html, index.js (the runtime with web/*.js), index.wasm, and the
# title box's picture title.png. In a build for this machine, the tool the
# page's build runs to write what the page takes from the C++
# (tools/make_page_files.cpp); a build for another system (Windows') has
# no use for it.
if(NOT EMSCRIPTEN)
  if(NOT CMAKE_CROSSCOMPILING)
    add_executable(himando_make_page_files ${CMAKE_SOURCE_DIR}/tools/make_page_files.cpp)
    target_link_libraries(himando_make_page_files PRIVATE himando_host_core himando_gloss himando_render)
  endif()
  return()
endif()

set(himando_make_page_files ${HIMANDO_HOST_TOOLS_DIR}/himando_make_page_files)
if(NOT EXISTS ${himando_make_page_files})
  message(FATAL_ERROR "no ${himando_make_page_files}: build it natively first (tools/build-web.sh does)")
endif()

add_library(himando_host_web STATIC
  src/host/web/page.cpp
  src/host/web/web_host.cpp
  src/host/web/web_keys.cpp
  src/host/web/web_reading.cpp
  src/host/web/web_screen.cpp
  src/host/web/web_session.cpp)
target_link_libraries(himando_host_web PUBLIC himando_host_core PRIVATE himando_gloss himando_render)
add_executable(himando_web src/host/web/web_main.cpp)
target_link_libraries(himando_web PRIVATE himando_host_web)
set_target_properties(himando_web PROPERTIES OUTPUT_NAME index SUFFIX ".js")
# Asyncify instruments only the functions that can be on the stack when the
# program waits (page::wait): the program, the platform calls it waits in
# (the keyboard's and delay), the pump between them, and what starts it all
# (RealtimeSession::run is inlined into main where it is not listed). Every
# other function runs as compiled, smaller and faster: instrumenting all
# that the whole-program analysis suspects costs a fifth of the code. A
# function missing here makes its wait trap ("unreachable"); the browser
# tests go through every wait the program has. A name the optimiser has
# inlined into the function that calls it is not found (the link warns of
# "a non-matching pattern"); it is instrumented within its caller, which
# is listed too.
set(himando_web_async
  main
  __original_main
  host::web::run_page*
  host::web::*WebPump::wait_for_events*
  host::web::page::wait*
  host::RealtimeSession::run*
  himando::*
  pc98::getch*
  pc98::pc98key*
  pc98::delay*
  pc98::*::wait_for_key*
  host::ClockPump::wait_for_*
  host::DisplayPump::pump_events*)
list(JOIN himando_web_async "','" himando_web_async)
target_link_options(himando_web PRIVATE
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_ONLY=['${himando_web_async}']"
  -sMALLOC=emmalloc
  -sSUPPORT_LONGJMP=0
  -sSUPPORT_ERRNO=0
  -sTEXTDECODER=2
  -sDYNAMIC_EXECUTION=0
  -sPOLYFILL=0
  "-sINCOMING_MODULE_JS_API=['onAbort','instantiateWasm']"
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sEXIT_RUNTIME=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=16MB
  -sEXPORTED_FUNCTIONS=_main,_himando_key,_himando_text,_himando_session)
# What the page takes from the C++, made by the native tool: the constants
# its scripts share with it; index.html, web/shell.html with the same filled
# in and the gloss of the program's first moment; and the title box as the
# program first draws it (the replay's picture at 0 ms). The page shows
# both at once, before any script has run. Then web/boot.js, its one script
# before the first picture, asks for index.wasm and index.js.
set(page_constants ${CMAKE_BINARY_DIR}/generated/page_constants.js)
add_custom_command(
  OUTPUT ${page_constants} ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/title.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${himando_make_page_files} ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_BINARY_DIR}/index.html
          ${page_constants} ${CMAKE_BINARY_DIR}/title.png
  DEPENDS ${himando_make_page_files} ${CMAKE_SOURCE_DIR}/web/shell.html
  COMMENT "Writing what the page takes from the C++"
  VERBATIM)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/boot.js
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/boot.js ${CMAKE_BINARY_DIR}/boot.js
  DEPENDS ${CMAKE_SOURCE_DIR}/web/boot.js
  VERBATIM)
add_custom_target(himando_web_files ALL
  DEPENDS ${page_constants} ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/title.png ${CMAKE_BINARY_DIR}/boot.js)
add_dependencies(himando_web himando_web_files)
# index.js: the runtime, then the page's scripts, each a feature of its own:
# the constants, host.js, which the program calls, the screen's fit and
# flash, the on-screen keys and the soft keyboard, the gloss and the
# screen's text, the saved and played sessions.
set(himando_web_js ${page_constants})
foreach(js host stage touch reading session)
  list(APPEND himando_web_js ${CMAKE_SOURCE_DIR}/web/${js}.js)
endforeach()
foreach(js IN LISTS himando_web_js)
  target_link_options(himando_web PRIVATE "--post-js=${js}")
  set_property(TARGET himando_web APPEND PROPERTY LINK_DEPENDS ${js})
endforeach()
# The icon goes beside the page: 32 x 32, the most a tab or a bookmark shows.
add_custom_command(TARGET himando_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/data/icons/32x32.png $<TARGET_FILE_DIR:himando_web>/himando.png
  VERBATIM)
