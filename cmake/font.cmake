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

# Every source of the program: what its texts are written in. A table made
# with TEXT holds the double-byte glyphs of the characters in them alone.
file(GLOB_RECURSE himando_text_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)

# himando_font_table(FILE NAME [TEXT]): generated/FILE, the table
# render::font_table::NAME.
function(himando_font_table file name)
  set(output ${CMAKE_BINARY_DIR}/generated/${file})
  set(args --table ${name})
  set(depends ${himando_make_font} ${HIMANDO_UNIFONT_HEX})
  if("TEXT" IN_LIST ARGN)
    list(APPEND args --text ${himando_text_sources})
    list(APPEND depends ${himando_text_sources})
  endif()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND ${himando_make_font} ${HIMANDO_UNIFONT_HEX} ${output} ${args}
    DEPENDS ${depends}
    COMMENT "Building the font table ${name} from ${HIMANDO_UNIFONT_HEX}"
    VERBATIM)
endfunction()

# The page is downloaded each time it runs: it keeps only the glyphs the
# program can show, a fiftieth of the font. Everywhere else the whole font.
if(EMSCRIPTEN)
  himando_font_table(font_table.cpp program TEXT)
else()
  himando_font_table(font_table.cpp program)
endif()
target_sources(himando_render PRIVATE ${CMAKE_BINARY_DIR}/generated/font_table.cpp)
# Compiled on its own, not in the library's one file: it is data, which
# clang-tidy (tools/lint.sh) would otherwise walk through with the code,
# a node for every byte.
set_source_files_properties(${CMAKE_BINARY_DIR}/generated/font_table.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
