# What `cmake --install` puts where: the program (stripped), its manual page,
# the replay documentation with the licence texts, a desktop entry and the
# icon.
include(GNUInstallDirs)

option(HIMANDO_INSTALL_STRIP "cmake --install strips the program, as --strip does" ON)

configure_file(${CMAKE_SOURCE_DIR}/data/himando.1.in ${generated}/himando.1 @ONLY)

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
