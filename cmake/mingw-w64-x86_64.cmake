# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, which Qt's and the standard library's threads need).
#
# JETTORA_WIN_PREFIXES (a list) names the prefixes of what was built for
# Windows (Qt, libjpeg-turbo). They are appended to the find root, never set
# in its place: Qt's own packages append theirs, and the MinGW root must stay.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MinGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MinGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MinGW}-g++-posix)
set(CMAKE_RC_COMPILER ${MinGW}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${MinGW} ${JETTORA_WIN_PREFIXES})
list(APPEND CMAKE_PREFIX_PATH ${JETTORA_WIN_PREFIXES})
# Build tools are the host's; libraries, headers and packages only Windows'.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Try-compiles see the same prefixes.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES JETTORA_WIN_PREFIXES)
