# The gates' steps that a compiler does not give, as targets that the
# workflow presets of CMakePresets.json build: the format check and its fix,
# clang-tidy, the coverage counters and floor, the install and package check,
# and the README's pictures.

# The one LLVM release the gates take their tools from, as the package list
# names it.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/packages.sh apqr_llvm REGEX "^LLVM_VERSION=")
string(REGEX REPLACE "^LLVM_VERSION=" "" apqr_llvm "${apqr_llvm}")

# apqr_find_tool(VAR PROGRAM PACKAGE): VAR runs PROGRAM; where it is missing,
# VAR says in one line which Debian package brings it, and fails.
function(apqr_find_tool var program package)
  find_program(${var}_PATH ${program})
  if(${var}_PATH)
    set(${var} ${${var}_PATH} PARENT_SCOPE)
  else()
    set(${var} ${CMAKE_COMMAND} -E echo "${program} is missing (Debian package ${package})"
      COMMAND ${CMAKE_COMMAND} -E false PARENT_SCOPE)
  endif()
endfunction()

# The C++ files are read when the target runs, so a new file counts at once.
set(clang_format ${CMAKE_COMMAND} -DCLANG_FORMAT=clang-format-${apqr_llvm})
set(clang_format_script ${CMAKE_CURRENT_LIST_DIR}/ClangFormat.cmake)
add_custom_target(format_check COMMAND ${clang_format} -DMODE=check -P ${clang_format_script}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
add_custom_target(format COMMAND ${clang_format} -DMODE=fix -P ${clang_format_script}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)

# Our own sources, their headers through .clang-tidy's header filter; the
# tests, benchmarks, fuzzers and what moc and rcc write are left out. The
# compile commands are g++'s: clang must not stumble over a warning option
# only g++ knows. Any finding fails (.clang-tidy: WarningsAsErrors).
if(APQR_BUILD_UI)
  apqr_find_tool(run_clang_tidy run-clang-tidy-${apqr_llvm} clang-tidy-${apqr_llvm})
  add_custom_target(tidy
    COMMAND ${run_clang_tidy} -p ${CMAKE_BINARY_DIR} -quiet -use-color=0
            -extra-arg=-Wno-unknown-warning-option
            "^${PROJECT_SOURCE_DIR}/(core|ui|app|tools)/.+\\.cpp$"
    VERBATIM USES_TERMINAL)
  # What the sources include of moc's and rcc's output must exist first.
  add_dependencies(tidy apqr apqr_screenshot apqr_icon_png)

  # Renders docs/screenshot.png and its dark twin anew from the real window.
  add_custom_target(screenshots
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:apqr_screenshot> ${PROJECT_SOURCE_DIR}/docs/screenshot.png
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:apqr_screenshot> --dark ${PROJECT_SOURCE_DIR}/docs/screenshot-dark.png
    VERBATIM)
endif()

# Coverage of core/, ui/ and app/ by line and branch, per file and in all.
# (gcovr replaces the file it writes a report to: never name /dev/null.)
# Branches that only a thrown exception would take, and those gcc adds on
# lines without code, do not count. The floor holds for core/ and ui/; no
# test starts main() in app/.
if(CMAKE_CXX_FLAGS MATCHES "--coverage")
  apqr_find_tool(gcovr gcovr gcovr)
  # The build runs the core tests once to list them: the suite starts on
  # fresh counters.
  add_custom_target(coverage_reset
    COMMAND find ${CMAKE_BINARY_DIR} -name *.gcda -delete VERBATIM)
  # CMake's compiler check leaves counters of its own under CMakeFiles/.
  list(APPEND gcovr --root ${PROJECT_SOURCE_DIR} --object-directory ${CMAKE_BINARY_DIR}
    --exclude-directories ${CMAKE_BINARY_DIR}/CMakeFiles$
    --exclude-throw-branches --exclude-unreachable-branches)
  set(APQR_COVERAGE_FLOOR 95 CACHE STRING "Lowest line coverage of core/ and of ui/, in percent")
  add_custom_target(coverage_report
    COMMAND ${gcovr} --filter core/ --filter ui/ --filter app/ ${CMAKE_BINARY_DIR}
    COMMAND ${gcovr} --filter core/ --filter ui/ --filter app/ --branches ${CMAKE_BINARY_DIR}
    COMMAND ${CMAKE_COMMAND} -E echo "core/, at least ${APQR_COVERAGE_FLOOR} % of the lines:"
    COMMAND ${gcovr} --filter core/ --fail-under-line ${APQR_COVERAGE_FLOOR} --print-summary
            --txt ${CMAKE_BINARY_DIR}/coverage-core.txt ${CMAKE_BINARY_DIR}
    COMMAND ${CMAKE_COMMAND} -E echo "ui/, at least ${APQR_COVERAGE_FLOOR} % of the lines:"
    COMMAND ${gcovr} --filter ui/ --fail-under-line ${APQR_COVERAGE_FLOOR} --print-summary
            --txt ${CMAKE_BINARY_DIR}/coverage-ui.txt ${CMAKE_BINARY_DIR}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM USES_TERMINAL)
endif()

# The install and package check, after cpack has made the package.
if(TARGET apqr AND NOT WIN32)
  add_custom_target(package_check
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-install.sh ${CMAKE_BINARY_DIR}
    VERBATIM USES_TERMINAL)
endif()
