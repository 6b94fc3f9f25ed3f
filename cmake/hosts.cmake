# The hosts that show the machine, one library each, and the speaker's audio
# device, which the window and the terminal share. Each links what it uses
# PRIVATE: a host's users see its header and nothing of SDL or curses.

# SDL is loaded when a run first needs it (the window's library, the
# speaker's first tone), not when the program starts: a run in the terminal
# or headless never loads it and the fifty libraries it brings. Off (where
# there is no loading at run time), SDL and the window are linked in.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(himando_sdl_on_demand_default ON)
else()
  set(himando_sdl_on_demand_default OFF)
endif()
option(HIMANDO_SDL_ON_DEMAND "Load SDL and the window's library only when a run needs them" ${himando_sdl_on_demand_default})
if(WIN32)
  # The Windows build's SDL2, static (tools/windows-deps.sh), by its CMake
  # package, under the name the hosts link.
  find_package(SDL2 CONFIG REQUIRED)
  add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
  target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static)
else()
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
endif()
# Loading at run time needs the code of every library to be position
# independent: the window's library holds them too.
if(HIMANDO_SDL_ON_DEMAND)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  foreach(target himando_machine himando_platform himando_program himando_render himando_font himando_host_core)
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
  endforeach()
endif()
if(WIN32)
  target_sources(himando_host_core PRIVATE src/host/core/loaded_library_windows.cpp)
else()
  target_sources(himando_host_core PRIVATE src/host/core/loaded_library.cpp)
endif()
target_link_libraries(himando_host_core PUBLIC ${CMAKE_DL_LIBS})

# --- the speaker on the audio device (SDL2's audio only) ---
add_library(himando_host_audio STATIC
  src/host/audio/background_output.cpp
  src/host/audio/device_keeper.cpp
  src/host/audio/sdl_audio.cpp
  src/host/audio/sdl_device.cpp
  src/host/audio/speaker_audio.cpp
  src/host/audio/speaker_stream.cpp)
target_link_libraries(himando_host_audio PUBLIC himando_host_core)
if(HIMANDO_SDL_ON_DEMAND)
  # SDL's headers only: its functions come from the library loaded at the first tone.
  target_include_directories(himando_host_audio PRIVATE ${SDL2_INCLUDE_DIRS})
  target_compile_options(himando_host_audio PRIVATE ${SDL2_CFLAGS_OTHER})
else()
  target_link_libraries(himando_host_audio PRIVATE PkgConfig::SDL2)
  target_compile_definitions(himando_host_audio PRIVATE HIMANDO_SDL_LINKED)
endif()

# --- headless, on a virtual clock: snapshots, a WAV file, an animated GIF ---
# The GIF by Debian's giflib (libgif-dev), which has no pkg-config file.
find_package(GIF REQUIRED)
add_library(himando_host_replay STATIC
  src/host/replay/gif_coding.cpp
  src/host/replay/gif_file.cpp
  src/host/replay/gif_recorder.cpp
  src/host/replay/paced_pump.cpp
  src/host/replay/replay_host.cpp
  src/host/replay/snapshot.cpp
  src/host/replay/snapshot_schedule.cpp
  src/host/replay/tone_history.cpp
  src/host/replay/wav_recorder.cpp)
target_link_libraries(himando_host_replay PUBLIC himando_host_core PRIVATE himando_gloss himando_render GIF::GIF)
if(WIN32)
  # Ctrl+C and the console's closing, not signals.
  target_sources(himando_host_replay PRIVATE src/host/replay/signal_cleanup_windows.cpp)
else()
  target_sources(himando_host_replay PRIVATE src/host/replay/signal_cleanup.cpp)
endif()

# --- a window (SDL2's video) ---
add_library(himando_host_window STATIC
  src/host/window/gloss_strip.cpp
  src/host/window/present_record.cpp
  src/host/window/presenter.cpp
  src/host/window/screen.cpp
  src/host/window/screenshot.cpp
  src/host/window/sdl_keys.cpp
  src/host/window/surface_presenter.cpp
  src/host/window/texture_presenter.cpp
  src/host/window/video.cpp
  src/host/window/window_pump.cpp)
target_link_libraries(himando_host_window PUBLIC himando_host_core
  PRIVATE himando_gloss himando_host_audio himando_render PkgConfig::SDL2)
if(WIN32)
  # Windows: the console's Ctrl+C and closing, SDL's own wait.
  target_sources(himando_host_window PRIVATE src/host/window/signal_watch_windows.cpp)
else()
  # Xlib itself to hear of a lost connection or a refused request, and to
  # wait on the connection and hand SDL a backlog of events in batches.
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  target_sources(himando_host_window PRIVATE src/host/window/signal_watch.cpp src/host/window/x_events.cpp)
  target_link_libraries(himando_host_window PRIVATE PkgConfig::X11)
endif()

# The executable's entry to the window (window_host.h), which asks the
# display whether it answers (through XCB or the Wayland library, loaded in
# the child that asks), and the window's own library behind it
# (window_library.h): loaded meanwhile, from beside the executable (the
# build tree) or from where it is installed.
add_library(himando_host_window_entry STATIC src/host/window/window_entry.cpp)
if(WIN32)
  # Windows has its desktop always: nothing to ask.
  target_sources(himando_host_window_entry PRIVATE src/host/window/display_probe_windows.cpp)
else()
  target_sources(himando_host_window_entry PRIVATE src/host/window/display_probe.cpp
                                                   src/host/window/window_system.cpp)
endif()
target_link_libraries(himando_host_window_entry PUBLIC himando_host_core)
target_compile_definitions(himando_host_window_entry PRIVATE HIMANDO_BUILD="${PROJECT_VERSION}")
if(HIMANDO_SDL_ON_DEMAND)
  # A private library's folder: /usr/lib/x86_64-linux-gnu/himando on Debian.
  include(GNUInstallDirs)
  if(CMAKE_LIBRARY_ARCHITECTURE)
    set(himando_window_library_dir lib/${CMAKE_LIBRARY_ARCHITECTURE}/himando)
  else()
    set(himando_window_library_dir ${CMAKE_INSTALL_LIBDIR}/himando)
  endif()
  file(RELATIVE_PATH window_library_from_bin /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${himando_window_library_dir})
  target_compile_definitions(himando_host_window_entry PRIVATE HIMANDO_WINDOW_LIBRARY_DIR="${window_library_from_bin}")
  add_library(himando_window MODULE src/host/window/window_host.cpp)
  target_link_libraries(himando_window PRIVATE himando_host_window himando_host_audio himando_render
    PkgConfig::SDL2 PkgConfig::X11)
  target_compile_definitions(himando_window PRIVATE HIMANDO_BUILD="${PROJECT_VERSION}")
  # Its one entry shown, nothing else: its copy of the program stays its own.
  set_target_properties(himando_window PROPERTIES PREFIX "" OUTPUT_NAME himando-window
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_link_options(himando_window PRIVATE
    "LINKER:--version-script=${CMAKE_SOURCE_DIR}/src/host/window/window_library.map")
  if(NOT HIMANDO_SANITIZE AND NOT HIMANDO_FUZZ)
    # (the sanitizers' runtime is the executable's)
    target_link_options(himando_window PRIVATE "LINKER:--no-undefined")
  endif()
else()
  target_sources(himando_host_window_entry PRIVATE src/host/window/window_host.cpp)
  target_link_libraries(himando_host_window_entry PRIVATE himando_host_window himando_host_audio PkgConfig::SDL2)
  target_compile_definitions(himando_host_window_entry PRIVATE HIMANDO_WINDOW_LINKED)
endif()

# --- a terminal (ncursesw) ---
if(WIN32)
  # Not in the Windows build: its entry says so.
  add_library(himando_host_terminal STATIC src/host/terminal/terminal_absent.cpp)
  target_link_libraries(himando_host_terminal PUBLIC himando_host_core)
  return()
endif()
add_library(himando_host_terminal STATIC
  src/host/terminal/cell_painter.cpp
  src/host/terminal/cell_view.cpp
  src/host/terminal/crash_restore.cpp
  src/host/terminal/curses_screen.cpp
  src/host/terminal/gloss_text.cpp
  src/host/terminal/kitty.cpp
  src/host/terminal/pixel_painter.cpp
  src/host/terminal/probe.cpp
  src/host/terminal/signals.cpp
  src/host/terminal/sixel.cpp
  src/host/terminal/term_keys.cpp
  src/host/terminal/terminal_host.cpp
  src/host/terminal/terminal_screen.cpp
  src/host/terminal/terminal_usable.cpp)
target_link_libraries(himando_host_terminal PUBLIC himando_host_core PRIVATE himando_gloss himando_host_audio
  himando_render)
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
