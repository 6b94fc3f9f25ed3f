# The hosts that show the machine, and what each links against.
add_library(himando_hosts STATIC
  src/host/options.cpp
  src/host/output.cpp
  src/host/printable.cpp
  src/host/realtime_clock.cpp
  src/host/realtime_session.cpp
  src/host/report.cpp
  src/host/run_program.cpp
  src/host/replay/replay_host.cpp
  src/host/replay/script.cpp
  src/host/replay/snapshot.cpp
  src/host/audio/device_keeper.cpp
  src/host/audio/sdl_output.cpp
  src/host/audio/speaker_audio.cpp
  src/host/audio/speaker_stream.cpp
  src/host/audio/wav_recorder.cpp
  src/host/window/presenter.cpp
  src/host/window/display_probe.cpp
  src/host/window/screen.cpp
  src/host/window/screenshot.cpp
  src/host/window/sdl_keys.cpp
  src/host/window/surface_presenter.cpp
  src/host/window/texture_presenter.cpp
  src/host/window/window_host.cpp
  src/host/web/web_keys.cpp
  src/host/terminal/cell_view.cpp
  src/host/terminal/curses_screen.cpp
  src/host/terminal/signals.cpp
  src/host/terminal/term_keys.cpp
  src/host/terminal/terminal_host.cpp
  src/host/terminal/terminal_usable.cpp)
target_link_libraries(himando_hosts PUBLIC himando_program himando_render)

# --- window host and speaker (SDL2) ---
# The window host and the speaker's audio (which the terminal host shares).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(himando_hosts PUBLIC PkgConfig::SDL2)
# Xlib itself only to hear of a lost connection to the X server.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(himando_hosts PRIVATE PkgConfig::X11)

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
