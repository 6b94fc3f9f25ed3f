# The hosts that show the machine, one library each, and the speaker's audio
# device, which the window and the terminal share. Each links what it uses
# PRIVATE: a host's users see its header and nothing of SDL or curses.

# --- the speaker on the audio device (SDL2's audio only) ---
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_library(himando_host_audio STATIC
  src/host/audio/device_keeper.cpp
  src/host/audio/sdl_output.cpp
  src/host/audio/speaker_audio.cpp
  src/host/audio/speaker_stream.cpp)
target_link_libraries(himando_host_audio PUBLIC himando_host_core PRIVATE PkgConfig::SDL2)

# --- headless, on a virtual clock: snapshots, a WAV file, an animated GIF ---
# The GIF by Debian's giflib (libgif-dev), which has no pkg-config file.
find_package(GIF REQUIRED)
add_library(himando_host_replay STATIC
  src/host/replay/gif_coding.cpp
  src/host/replay/gif_file.cpp
  src/host/replay/gif_recorder.cpp
  src/host/replay/paced_pump.cpp
  src/host/replay/replay_host.cpp
  src/host/replay/signal_cleanup.cpp
  src/host/replay/snapshot.cpp
  src/host/replay/snapshot_schedule.cpp
  src/host/replay/tone_history.cpp
  src/host/replay/wav_recorder.cpp)
target_link_libraries(himando_host_replay PUBLIC himando_host_core PRIVATE himando_gloss himando_render GIF::GIF)

# --- a window (SDL2's video) ---
# Xlib itself to hear of a lost connection or a refused request, and to wait
# on the connection and hand SDL a backlog of events in batches.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
add_library(himando_host_window STATIC
  src/host/window/display_probe.cpp
  src/host/window/gloss_strip.cpp
  src/host/window/present_record.cpp
  src/host/window/presenter.cpp
  src/host/window/screen.cpp
  src/host/window/screenshot.cpp
  src/host/window/sdl_keys.cpp
  src/host/window/signal_watch.cpp
  src/host/window/surface_presenter.cpp
  src/host/window/texture_presenter.cpp
  src/host/window/video.cpp
  src/host/window/window_host.cpp
  src/host/window/window_pump.cpp
  src/host/window/x_events.cpp)
target_link_libraries(himando_host_window PUBLIC himando_host_core
  PRIVATE himando_gloss himando_host_audio himando_render PkgConfig::SDL2 PkgConfig::X11)

# --- a terminal (ncursesw) ---
add_library(himando_host_terminal STATIC
  src/host/terminal/cell_view.cpp
  src/host/terminal/curses_screen.cpp
  src/host/terminal/signals.cpp
  src/host/terminal/term_keys.cpp
  src/host/terminal/terminal_host.cpp
  src/host/terminal/terminal_usable.cpp)
target_link_libraries(himando_host_terminal PUBLIC himando_host_core PRIVATE himando_gloss himando_host_audio)
# Wide-character ncurses: pkg-config where it is there, else CMake's module.
pkg_check_modules(NCURSESW IMPORTED_TARGET ncursesw)
if(NCURSESW_FOUND)
  target_link_libraries(himando_host_terminal PRIVATE PkgConfig::NCURSESW)
else()
  set(CURSES_NEED_WIDE TRUE)
  set(CURSES_NEED_NCURSES TRUE)
  find_package(Curses REQUIRED)
  target_include_directories(himando_host_terminal PRIVATE ${CURSES_INCLUDE_DIRS})
  target_compile_options(himando_host_terminal PRIVATE ${CURSES_CFLAGS})
  target_link_libraries(himando_host_terminal PRIVATE ${CURSES_LIBRARIES})
endif()
target_compile_definitions(himando_host_terminal PRIVATE NCURSES_WIDECHAR=1)
