# The Debian package, himando_VERSION_ARCH.deb, made by CPack's DEB generator
# (`cpack -G DEB` in the build folder; tools/package.sh builds it as Debian
# builds its packages). It holds what `cmake --install` installs under /usr,
# except the plain install's manual page and LICENSE: in their place the
# manual page compressed, Debian's machine-readable copyright file and the
# changelog, compressed (changelog.gz, as a native package has it).
find_program(HIMANDO_GZIP gzip REQUIRED)

set(deb_docs ${CMAKE_BINARY_DIR}/deb)
file(MAKE_DIRECTORY ${deb_docs})

# The copyright file: LICENSE's notice and text in Debian's format (a line
# of text is indented by one space, an empty one is " .").
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)\n+(Permission .*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE is not the MIT licence's text with one copyright line")
endif()
set(expat_copyright ${CMAKE_MATCH_1})
string(REPLACE "\n\n" "\n.\n" expat_text " ${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " expat_text "${expat_text}")
configure_file(${CMAKE_SOURCE_DIR}/data/copyright.in ${deb_docs}/copyright @ONLY)

# gzip -9n: the smallest files, without a name or a time stamp in them.
foreach(file ${generated}/himando.1 ${CMAKE_SOURCE_DIR}/data/changelog)
  get_filename_component(name ${file} NAME)
  add_custom_command(
    OUTPUT ${deb_docs}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${deb_docs}/${name}
    COMMAND ${HIMANDO_GZIP} -9nf ${deb_docs}/${name}
    DEPENDS ${file}
    VERBATIM)
  list(APPEND deb_gz ${deb_docs}/${name}.gz)
endforeach()
add_custom_target(himando_deb_docs ALL DEPENDS ${deb_gz})

# Only in the package: `cmake --install` leaves these out.
install(FILES ${deb_docs}/himando.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${deb_docs}/copyright ${deb_docs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT deb
        EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
# The files common to both installs (those of no named component), and the
# package's own.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};himando;Unspecified;/" "${CMAKE_BINARY_DIR};himando;deb;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_NAME himando)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${himando_maintainer})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${HIMANDO_HOMEPAGE})
# Depends: from the libraries the binary links, by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Directories 0755 and files 0644 whatever the umask, programs 0755.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "obesity checker of the NEC PC-98, on a virtual PC-98")
set(CPACK_PACKAGE_DESCRIPTION
    "himando is a faithful rebuild of an obesity checker for NEC PC-9801
computers under MS-DOS. You type a height and a weight; it rates them by the
Broca modified method and by the Body Mass Index, prints each index in the
colour of its rating and marks you on two charts. Its texts are Japanese;
beside the screen an English gloss says what they mean, the results first,
and which keys act on them (unless the locale is Japanese; --gloss and
--no-gloss decide either way).

The program runs on a virtual PC-98 of its own (80x25 text over 640x400
graphics, the keyboard and the speaker), shown in a window with sharp
whole-number scaling or in a terminal; it also runs headless from a key
script and writes snapshots of the screen.")
include(CPack)
