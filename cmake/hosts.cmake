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

# --- terminal host (ncursesw) ---
