# The character generator table: GNU Unifont's Japanese glyphs (Debian
# package unifont) turned into a Shift JIS table when the program is built,
# so that no font file is needed at run time.
find_file(HIMANDO_UNIFONT_HEX unifont_jp.hex
  PATHS /usr/share/unifont /usr/share/fonts/unifont /usr/local/share/unifont
  DOC "GNU Unifont's Japanese glyphs (unifont_jp.hex)"
  NO_CMAKE_FIND_ROOT_PATH
  REQUIRED)

if(CMAKE_CROSSCOMPILING)
  set(himando_make_font ${HIMANDO_HOST_TOOLS_DIR}/himando_make_font)
  if(NOT EXISTS ${himando_make_font})
    message(FATAL_ERROR "no ${himando_make_font}: build it natively first (tools/build-web.sh does)")
  endif()
else()
  add_executable(himando_make_font ${CMAKE_SOURCE_DIR}/tools/make_font.cpp)
  target_link_libraries(himando_make_font PRIVATE himando_machine)
  set(himando_make_font himando_make_font)
endif()

set(font_table_cpp ${CMAKE_BINARY_DIR}/generated/font_table.cpp)
add_custom_command(
  OUTPUT ${font_table_cpp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${himando_make_font} ${HIMANDO_UNIFONT_HEX} ${font_table_cpp}
  DEPENDS ${himando_make_font} ${HIMANDO_UNIFONT_HEX}
  COMMENT "Building the font table from ${HIMANDO_UNIFONT_HEX}"
  VERBATIM)
target_sources(himando_render PRIVATE ${font_table_cpp})
