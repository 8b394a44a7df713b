# The format gate: with MODE=check, fails naming the C++ files that differ
# from what CLANG_FORMAT makes of them with the checked-in .clang-format;
# with MODE=fix, rewrites them. Run by the targets format_check and format,
# from the source folder.
find_program(clang_format ${CLANG_FORMAT})
if(NOT clang_format)
  message(FATAL_ERROR "${CLANG_FORMAT} is missing (Debian package ${CLANG_FORMAT})")
endif()
# Every .h and .cpp of our own folders; generated code lives in the build trees.
set(files "")
foreach(dir core ui app tools tests bench fuzz)
  file(GLOB_RECURSE found RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${dir}/*.h ${dir}/*.cpp)
  list(APPEND files ${found})
endforeach()
list(SORT files)

if(MODE STREQUAL fix)
  execute_process(COMMAND ${clang_format} --style=file -i ${files} COMMAND_ERROR_IS_FATAL ANY)
  return()
endif()
execute_process(COMMAND ${clang_format} --style=file --dry-run --Werror ${files}
  RESULT_VARIABLE status ERROR_VARIABLE said)
if(status EQUAL 0)
  list(LENGTH files count)
  message(STATUS "format: ${count} files as ${CLANG_FORMAT} writes them")
  return()
endif()
string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: error: code should be clang-formatted" hits "${said}")
if(NOT hits)
  # Not a difference of layout: a broken .clang-format or an unreadable file.
  message(FATAL_ERROR "${said}")
endif()
set(differing "")
foreach(hit IN LISTS hits)
  string(REGEX REPLACE ":[0-9]+:[0-9]+: error: .*" "" file "${hit}")
  list(APPEND differing ${file})
endforeach()
list(REMOVE_DUPLICATES differing)
list(JOIN differing "\n  " differing)
message(FATAL_ERROR "format: these differ from ${CLANG_FORMAT}'s output:\n  ${differing}\n"
  "format: cmake --build --preset reformat rewrites them; commit the result")
