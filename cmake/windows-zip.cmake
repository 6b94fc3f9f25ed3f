# The Windows build's zip, himando-VERSION-win64.zip, made by CPack's ZIP
# generator (`cpack -G ZIP` in the build folder; tools/build-windows.sh):
# himando.exe, which links every library statically and needs no DLL, its
# README.txt, and the licences of what is in it: the program's (MIT), the
# font's (GNU Unifont), SDL2's, libpng's, zlib's and giflib's, and those of
# the compiler's C, C++ and threads runtime (mingw-w64, GCC).
# The program's icon, manifest and version, as resources.
enable_language(RC)
set(HIMANDO_ICO ${CMAKE_SOURCE_DIR}/data/windows/himando.ico)
set(HIMANDO_MANIFEST ${CMAKE_SOURCE_DIR}/data/windows/himando.exe.manifest)
configure_file(${CMAKE_SOURCE_DIR}/data/windows/himando.rc.in ${generated}/himando.rc @ONLY)
target_sources(himando PRIVATE ${generated}/himando.rc)
set_source_files_properties(${generated}/himando.rc PROPERTIES OBJECT_DEPENDS "${HIMANDO_ICO};${HIMANDO_MANIFEST}")

set(HIMANDO_WIN64_LICENCES "" CACHE PATH "The licences of the libraries built for Windows (tools/windows-deps.sh)")

configure_file(${CMAKE_SOURCE_DIR}/data/windows/README.txt.in ${generated}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${generated}/LICENSE.txt COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/NOTICE ${generated}/NOTICE.txt COPYONLY)

install(TARGETS himando RUNTIME DESTINATION .)
install(FILES ${generated}/README.txt ${generated}/LICENSE.txt ${generated}/NOTICE.txt DESTINATION .)
file(GLOB licences ${HIMANDO_WIN64_LICENCES}/*.txt)
install(FILES ${licences} DESTINATION licences)
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright DESTINATION licences RENAME mingw-w64.txt)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licences RENAME gcc-runtime.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME himando)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME himando-${PROJECT_VERSION}-win64)
# The files in a folder of the zip's own name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
