# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix
# threads flavour, for std::thread and std::mutex). HIMANDO_WIN64_PREFIX is
# where tools/windows-deps.sh installed the libraries built for it; CMake
# looks for libraries and headers there alone, for programs on this machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_AR ${triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${triplet}-gcc-ranlib-posix CACHE FILEPATH "")

# Passed on to the try_compile projects CMake makes while configuring.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HIMANDO_WIN64_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet} ${HIMANDO_WIN64_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config, where a project asks it, reads the prefix's files alone.
set(ENV{PKG_CONFIG_LIBDIR} ${HIMANDO_WIN64_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Every library static, the C and C++ runtimes and the threads too: the
# program is one .exe that needs no DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
