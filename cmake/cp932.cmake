# Shift JIS (CP932) in both directions, as constexpr tables made by
# tools/make_cp932.cpp from the host's iconv.
add_executable(himando_make_cp932 ${CMAKE_SOURCE_DIR}/tools/make_cp932.cpp)
target_link_libraries(himando_make_cp932 PRIVATE Iconv::Iconv)

set(cp932_table ${generated}/machine/cp932_table.h)
add_custom_command(
  OUTPUT ${cp932_table}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/machine
  COMMAND himando_make_cp932 ${cp932_table}
  DEPENDS himando_make_cp932
  COMMENT "Building the Shift JIS tables from iconv"
  VERBATIM)
