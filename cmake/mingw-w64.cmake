# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads: Qt needs std::thread).
# GERADOR_WIN_PREFIX: where the cross-built Qt, libzip and GoogleTest are installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(GERADOR_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GERADOR_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GERADOR_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${GERADOR_MINGW}-windres)
set(CMAKE_AR ${GERADOR_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${GERADOR_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT GERADOR_WIN_PREFIX AND DEFINED ENV{GERADOR_WIN_PREFIX})
  set(GERADOR_WIN_PREFIX $ENV{GERADOR_WIN_PREFIX})
endif()
# try_compile projects get a fresh cache: pass the prefix on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GERADOR_WIN_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${GERADOR_MINGW} ${GERADOR_WIN_PREFIX})
# Programs run on the build machine; libraries and headers come only from the Windows roots.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
