# What the Windows build sets up beyond the toolchain file: where its DLLs
# are found, Wine as the runner of its tests, and its icon.

# Built for Windows on Linux, the tests (and whatever the build runs of its
# own programs) run under Wine: scripts/windows/wine-run.sh starts them, with
# the folders of Qt's and MinGW's DLLs on Wine's search path. The same
# folders are where scripts/windows/pack.sh takes the DLLs for the release
# from; it reads them from windows-dll-path in the build tree.
if(CMAKE_CROSSCOMPILING)
  # MinGW's run-time DLLs that apqr.exe and Qt load: GCC's C++ and unwinding
  # libraries, GCC's stack protector (cmake/Hardening.cmake) and MinGW-w64's
  # threads.
  set(apqr_runtime_dlls libgcc_s_seh-1.dll libstdc++-6.dll libssp-0.dll libwinpthread-1.dll)

  set(apqr_dll_dirs "")
  find_package(Qt6 QUIET COMPONENTS Core)
  if(TARGET Qt6::Core)
    get_target_property(apqr_qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
    get_filename_component(apqr_qt_bin "${apqr_qt_core}" DIRECTORY)
    list(APPEND apqr_dll_dirs "${apqr_qt_bin}")
  endif()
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
  set(CMAKE_CROSSCOMPILING_EMULATOR
    ${PROJECT_SOURCE_DIR}/scripts/windows/wine-run.sh --dll-path=${apqr_dll_path})
endif()

if(APQR_BUILD_UI)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsIcons.cmake)
endif()
