# What `cmake --install` puts where: the program (stripped), its manual page,
# the replay documentation with the licence texts, a desktop entry and the
# icon.
include(GNUInstallDirs)

option(HIMANDO_INSTALL_STRIP "cmake --install strips the program, as --strip does" ON)

# The manual page, with its list of options written from the command line's
# table when building (the browser's build has no manual page).
add_executable(himando_make_man_options ${CMAKE_SOURCE_DIR}/tools/make_man_options.cpp)
target_link_libraries(himando_make_man_options PRIVATE himando_option_table)
add_custom_command(
  OUTPUT ${generated}/himando.1
  COMMAND himando_make_man_options ${generated}/man_options.roff
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_SOURCE_DIR}/data/himando.1.in -DOPTIONS=${generated}/man_options.roff
          -DOUTPUT=${generated}/himando.1 -DPROJECT_VERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
  DEPENDS himando_make_man_options ${CMAKE_SOURCE_DIR}/data/himando.1.in ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
  COMMENT "Writing the manual page"
  VERBATIM)
add_custom_target(himando_man_page ALL DEPENDS ${generated}/himando.1)

if(HIMANDO_INSTALL_STRIP)
  # Read by the program's install rule below, as `cmake --install --strip` sets it.
  install(CODE "set(CMAKE_INSTALL_DO_STRIP 1)")
endif()
install(TARGETS himando RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${generated}/himando.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/docs/replay.md ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NOTICE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/himando.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/himando.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
install(FILES ${CMAKE_SOURCE_DIR}/data/himando.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
