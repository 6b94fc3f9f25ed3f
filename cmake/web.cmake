# The browser host, built by Emscripten (tools/build-web.sh): index.html from
# web/shell.html, index.js (the runtime with web/host.js) and index.wasm.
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
set_target_properties(himando_web PROPERTIES OUTPUT_NAME index SUFFIX ".html")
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
  "-sINCOMING_MODULE_JS_API=['onAbort']"
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sEXIT_RUNTIME=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=16MB
  -sMINIFY_HTML=0
  -sEXPORTED_FUNCTIONS=_main,_himando_key,_himando_text,_himando_session
  "--shell-file=${CMAKE_SOURCE_DIR}/web/shell.html")
# The page's scripts, each a feature of its own, after host.js, which the
# program calls: the screen's fit and flash, the on-screen keys and the soft
# keyboard, the gloss and the screen's text, the saved and played sessions.
set(himando_web_js host stage touch reading session)
foreach(js IN LISTS himando_web_js)
  target_link_options(himando_web PRIVATE "--pre-js=${CMAKE_SOURCE_DIR}/web/${js}.js")
  set_property(TARGET himando_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/${js}.js)
endforeach()
set_property(TARGET himando_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html)
# The icon goes beside the page: 32 x 32, the most a tab or a bookmark shows.
add_custom_command(TARGET himando_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/data/icons/32x32.png $<TARGET_FILE_DIR:himando_web>/himando.png
  VERBATIM)
