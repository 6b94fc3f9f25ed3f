# What the Windows build (cmake/mingw-w64.cmake) compiles and links with.
#
# The POSIX flags mingw-w64's C library lacks: a descriptor not inherited by
# child processes is _O_NOINHERIT; there is no following of links to refuse,
# as a file created with O_CREAT | O_EXCL is created with CREATE_NEW, which
# fails on any name that is there, a link included.
add_compile_definitions(O_CLOEXEC=_O_NOINHERIT O_NOFOLLOW=0)
# Windows 10's own APIs (wide names, known folders), not those of Windows
# 2000.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
