# Shift JIS (CP932) in both directions, as constexpr tables made by
# tools/make_cp932.cpp from the host's iconv.
# A cross build (the browser's) runs the tool built natively beforehand, from
# HIMANDO_HOST_TOOLS_DIR.
if(CMAKE_CROSSCOMPILING)
  set(HIMANDO_HOST_TOOLS_DIR "" CACHE PATH "A native build folder holding himando_make_cp932 and himando_make_font")
  set(himando_make_cp932 ${HIMANDO_HOST_TOOLS_DIR}/himando_make_cp932)
  if(NOT EXISTS ${himando_make_cp932})
    message(FATAL_ERROR "no ${himando_make_cp932}: build it natively first (tools/build-web.sh does)")
  endif()
else()
  add_executable(himando_make_cp932 ${CMAKE_SOURCE_DIR}/tools/make_cp932.cpp)
  # The Shift JIS byte rules of machine/cp932.h; the tables it writes are
  # what the rest of machine needs, so it links none of it.
  target_include_directories(himando_make_cp932 PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(himando_make_cp932 PRIVATE Iconv::Iconv)
  set(himando_make_cp932 himando_make_cp932)
endif()

set(cp932_table ${generated}/machine/cp932_table.h)
add_custom_command(
  OUTPUT ${cp932_table}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/machine
  COMMAND ${himando_make_cp932} ${cp932_table}
  DEPENDS ${himando_make_cp932}
  COMMENT "Building the Shift JIS tables from iconv"
  VERBATIM)
