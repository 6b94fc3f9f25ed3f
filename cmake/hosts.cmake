# The hosts that show the machine, and what each links against.
file(GLOB host_src CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/host/*.cpp
  ${CMAKE_SOURCE_DIR}/src/host/replay/*.cpp
  ${CMAKE_SOURCE_DIR}/src/host/window/*.cpp
  ${CMAKE_SOURCE_DIR}/src/host/terminal/*.cpp
  ${CMAKE_SOURCE_DIR}/src/host/audio/*.cpp)
list(REMOVE_ITEM host_src ${CMAKE_SOURCE_DIR}/src/host/main.cpp)
add_library(himando_hosts STATIC ${host_src})
target_link_libraries(himando_hosts PUBLIC himando_program himando_render)

# --- window host and speaker (SDL2) ---
# The window host and the speaker's audio (which the terminal host shares).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(himando_hosts PUBLIC PkgConfig::SDL2)

# --- terminal host (ncursesw) ---
# Wide-character ncurses: pkg-config where it is there, else CMake's module.
pkg_check_modules(NCURSESW IMPORTED_TARGET ncursesw)
if(NCURSESW_FOUND)
  target_link_libraries(himando_hosts PRIVATE PkgConfig::NCURSESW)
else()
  set(CURSES_NEED_WIDE TRUE)
  set(CURSES_NEED_NCURSES TRUE)
  find_package(Curses REQUIRED)
  target_include_directories(himando_hosts PRIVATE ${CURSES_INCLUDE_DIRS})
  target_compile_options(himando_hosts PRIVATE ${CURSES_CFLAGS})
  target_link_libraries(himando_hosts PRIVATE ${CURSES_LIBRARIES})
endif()
target_compile_definitions(himando_hosts PRIVATE NCURSES_WIDECHAR=1)
