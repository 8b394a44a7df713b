# What the Windows build sets up beyond the toolchain file: Qt and GoogleTest
# for Windows, where its DLLs are found, Wine as the runner of its tests, the
# build machine's icon renderer, its icon, and the release.

if(CMAKE_CROSSCOMPILING)
  # Qt's base module and GoogleTest for Windows, cross-built from Debian's
  # sources on the first configure of a cache (some twenty minutes on two
  # cores) and found there later; each script prints where it is.
  foreach(part qt gtest)
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows/build-${part}.sh
      OUTPUT_VARIABLE apqr_${part}_windows OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND CMAKE_FIND_ROOT_PATH ${apqr_${part}_windows})
    list(APPEND CMAKE_PREFIX_PATH ${apqr_${part}_windows})
  endforeach()

  # The tests (and whatever the build runs of its own programs) run under
  # Wine: scripts/windows/wine-run.sh starts them, with the folders of Qt's
  # and MinGW's DLLs on Wine's search path. The same folders are where
  # scripts/windows/pack.sh takes the DLLs for the release from; it reads
  # them from windows-dll-path in the build tree. MinGW's run-time DLLs are
  # GCC's C++ and unwinding libraries, GCC's stack protector
  # (cmake/Hardening.cmake) and MinGW-w64's threads.
  set(apqr_runtime_dlls libgcc_s_seh-1.dll libstdc++-6.dll libssp-0.dll libwinpthread-1.dll)
  set(apqr_dll_dirs ${apqr_qt_windows}/bin)
  foreach(dll ${apqr_runtime_dlls})
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE apqr_runtime_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${apqr_runtime_dll}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not find ${dll}")
    endif()
    get_filename_component(apqr_runtime_dir "${apqr_runtime_dll}" DIRECTORY)
    list(APPEND apqr_dll_dirs "${apqr_runtime_dir}")
  endforeach()
  list(REMOVE_DUPLICATES apqr_dll_dirs)
  list(JOIN apqr_dll_dirs ":" apqr_dll_path)
  file(CONFIGURE OUTPUT windows-dll-path CONTENT "${apqr_dll_path}\n")
  set(APQR_WINE ${PROJECT_SOURCE_DIR}/scripts/windows/wine-run.sh)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${APQR_WINE} --dll-path=${apqr_dll_path})

  # The build machine's own apqr_icon_png renders the icons (Qt for Windows
  # is built here without its SVG module): this source tree built once more
  # for the build machine, only that far.
  include(ExternalProject)
  set(apqr_host ${CMAKE_BINARY_DIR}/host-tools)
  set(APQR_HOST_ICON_PNG ${apqr_host}/tools/apqr_icon_png)
  ExternalProject_Add(apqr_host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${apqr_host}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DAPQR_WARNINGS_AS_ERRORS=${APQR_WARNINGS_AS_ERRORS}
               -DAPQR_BUILD_TESTS=OFF -DAPQR_BUILD_BENCHMARKS=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${apqr_host} --target apqr_icon_png
    BUILD_BYPRODUCTS ${APQR_HOST_ICON_PNG}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)

  # The release: apqr.exe with everything it loads, zipped, and its
  # installer, in build-windows/release/.
  add_custom_target(windows_release
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows/pack.sh ${CMAKE_BINARY_DIR}
            ${apqr_qt_windows} ${CMAKE_BINARY_DIR}/release
    VERBATIM USES_TERMINAL)
  add_dependencies(windows_release apqr)
endif()

if(APQR_BUILD_UI)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsIcons.cmake)
endif()
