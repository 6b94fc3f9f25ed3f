# What `cmake --install` puts where: the program (stripped), its manual page,
# the replay documentation with the licence texts, a desktop entry, the icon
# at the hicolor theme's sizes and the AppStream metainfo that software
# centres read. The Debian package (cmake/package.cmake) takes the same
# files, except the component "plain": it has its own manual page
# (compressed) and, for LICENSE, Debian's copyright file.
include(GNUInstallDirs)
include(cmake/releases.cmake)

option(HIMANDO_INSTALL_STRIP "cmake --install strips the program, as --strip does" ON)
# The desktop entry's and the metainfo's name, a reverse domain name.
set(himando_app_id io.github.himando.himando)
set(HIMANDO_HOMEPAGE "https://github.com/himando/himando" CACHE STRING "The project's web page, for the metainfo")
set(HIMANDO_SCREENSHOT_URL "https://raw.githubusercontent.com/himando/himando/main/docs/images/check-screen.png"
    CACHE STRING "Where software centres fetch the screenshot (docs/images/check-screen.png) from")

configure_file(${CMAKE_SOURCE_DIR}/data/${himando_app_id}.metainfo.xml.in ${generated}/${himando_app_id}.metainfo.xml
               @ONLY)
# The manual page, with its list of options written from the command line's
# table when building, and what the screens say from the README's table
# (the browser's build has no manual page).
add_executable(himando_make_man_options ${CMAKE_SOURCE_DIR}/tools/make_man_options.cpp)
target_link_libraries(himando_make_man_options PRIVATE himando_option_table)
add_custom_command(
  OUTPUT ${generated}/himando.1
  COMMAND himando_make_man_options ${generated}/man_options.roff ${CMAKE_SOURCE_DIR}/README.md
          ${generated}/man_screens.roff
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_SOURCE_DIR}/data/himando.1.in -DOPTIONS=${generated}/man_options.roff
          -DSCREENS=${generated}/man_screens.roff -DOUTPUT=${generated}/himando.1 -DPROJECT_VERSION=${PROJECT_VERSION}
          -P ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
  DEPENDS himando_make_man_options ${CMAKE_SOURCE_DIR}/data/himando.1.in ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
          ${CMAKE_SOURCE_DIR}/README.md
  COMMENT "Writing the manual page"
  VERBATIM)
add_custom_target(himando_man_page ALL DEPENDS ${generated}/himando.1)
# The page comes with the program: a build of the program alone (./run's,
# --target himando) then installs whole.
add_dependencies(himando himando_man_page)

if(HIMANDO_INSTALL_STRIP)
  # Read by the program's install rule below, as `cmake --install --strip` sets it.
  install(CODE "set(CMAKE_INSTALL_DO_STRIP 1)")
endif()
install(TARGETS himando RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(HIMANDO_INSTALL_STRIP AND CMAKE_STRIP)
  # and without the sections no one reads (the compiler's name, notes), as Debian's dh_strip leaves it
  install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
                                        \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/himando
                                COMMAND_ERROR_IS_FATAL ANY)")
endif()
# The window's library, loaded by the program when it opens a window, in a
# folder of the program's own (stripped as the program is).
if(TARGET himando_window)
  install(TARGETS himando_window LIBRARY DESTINATION ${himando_window_library_dir})
  if(HIMANDO_INSTALL_STRIP AND CMAKE_STRIP)
    install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
                                          \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${himando_window_library_dir}/himando-window.so
                                  COMMAND_ERROR_IS_FATAL ANY)")
  endif()
endif()
install(FILES ${CMAKE_SOURCE_DIR}/docs/replay.md ${CMAKE_SOURCE_DIR}/NOTICE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/${himando_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${himando_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
file(GLOB icons RELATIVE ${CMAKE_SOURCE_DIR}/data/icons CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/icons/*.png)
foreach(icon IN LISTS icons)
  get_filename_component(size ${icon} NAME_WE)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps
          RENAME himando.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/himando.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# A plain install's manual page and licence text, as they stand; the package
# leaves this component out.
install(FILES ${generated}/himando.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT plain)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT plain)
