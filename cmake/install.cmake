# What `cmake --install` puts where: the program, its manual page, a desktop
# entry and the icon.
include(GNUInstallDirs)

configure_file(${CMAKE_SOURCE_DIR}/data/himando.1.in ${generated}/himando.1 @ONLY)

install(TARGETS himando RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${generated}/himando.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/data/himando.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/himando.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
install(FILES ${CMAKE_SOURCE_DIR}/data/himando.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
