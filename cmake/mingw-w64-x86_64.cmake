# Cross-compiling for Windows x86-64 with Debian's MinGW-w64, in its POSIX
# threads flavour: Qt's Windows build wants std::thread and std::mutex, which
# the win32 flavour of Debian's g++ lacks.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(APQR_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${APQR_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${APQR_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${APQR_MINGW}-windres)

# Qt and GoogleTest built for Windows (cmake/Windows.cmake adds them) sit
# beside MinGW's own headers and libraries; the host's Linux libraries must
# never be picked up. Programs (moc, uic, rcc) come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${APQR_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
