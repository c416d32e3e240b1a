# The Windows tree's tests (the windows preset): the unit tests that are not
# Linux's own, cross-compiled and run under Wine, each executable started
# through the emulator the toolchain names.

# GoogleTest from Debian's sources, built with the same compiler; its own
# warnings are not the program's.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)

# Every unit test but Linux's: the tests of the Linux parts (unit/platform/sdl,
# text, posix and udev), and those whose source includes what only Linux has here:
# POSIX headers, SDL, libxml2 (which Debian builds for Linux alone), or the
# test window (tests/support/TestWindow.h, on SDL's offscreen screens). The
# tests of the Windows part (unit/platform/win32) are Windows' alone.
file(GLOB_RECURSE TOUCHTEST_UNIT_SOURCES CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} unit/*.cpp)
set(TOUCHTEST_WINDOWS_UNIT_SOURCES)
foreach(source IN LISTS TOUCHTEST_UNIT_SOURCES)
  file(STRINGS ${source} linuxOnly
    REGEX "^#include [<\"](sys/|unistd\\.h|fcntl\\.h|libxml/|SDL|tests/support/(TestWindow|FileNodes)\\.h)")
  if(source MATCHES "^unit/platform/win32/" OR NOT (source MATCHES "^unit/platform/(sdl|text|posix|udev)/" OR linuxOnly))
    list(APPEND TOUCHTEST_WINDOWS_UNIT_SOURCES ${source})
  endif()
endforeach()

# On Windows UnknownGlyphs counts the characters the asked-for face lacks,
# not those the system's font linking then draws from another: the shipped
# texts' check of their glyphs is Linux's.
list(REMOVE_ITEM TOUCHTEST_WINDOWS_UNIT_SOURCES unit/check/CheckTextsTest.cpp)
add_executable(windows_unit_tests ${TOUCHTEST_WINDOWS_UNIT_SOURCES})
target_include_directories(windows_unit_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(windows_unit_tests PRIVATE touchtest_app GTest::gtest_main nlohmann_json::nlohmann_json)
target_compile_definitions(windows_unit_tests PRIVATE TOUCHTEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_precompile_headers(windows_unit_tests PRIVATE ${TOUCHTEST_TEST_PCH})

# One ctest test a suite: Wine takes half a second to start a program, a
# hundred times a suite's cases, so each suite runs in one program. The
# suites are read from the sources' TEST lines; one last test runs every case
# of a suite they did not name, so that none is left out.
set(TOUCHTEST_WINDOWS_SUITES)
foreach(source IN LISTS TOUCHTEST_WINDOWS_UNIT_SOURCES)
  file(STRINGS ${source} lines REGEX "^TEST(_F)?\\([A-Za-z0-9_]+,")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^TEST(_F)?\\(([A-Za-z0-9_]+),.*" "\\2" suite "${line}")
    list(APPEND TOUCHTEST_WINDOWS_SUITES ${suite})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES TOUCHTEST_WINDOWS_SUITES)
# Read again when a source changes, so that a new suite gets a test of its own.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TOUCHTEST_WINDOWS_UNIT_SOURCES})
set(TOUCHTEST_WINDOWS_TESTS)
foreach(suite IN LISTS TOUCHTEST_WINDOWS_SUITES)
  add_test(NAME windows.${suite} COMMAND windows_unit_tests --gtest_filter=${suite}.* --gtest_brief=1)
  list(APPEND TOUCHTEST_WINDOWS_TESTS windows.${suite})
endforeach()
list(TRANSFORM TOUCHTEST_WINDOWS_SUITES APPEND ".*")
list(JOIN TOUCHTEST_WINDOWS_SUITES ":" named)
add_test(NAME windows.OtherSuites COMMAND windows_unit_tests --gtest_filter=-${named} --gtest_brief=1)
list(APPEND TOUCHTEST_WINDOWS_TESTS windows.OtherSuites)
set_tests_properties(${TOUCHTEST_WINDOWS_TESTS} PROPERTIES LABELS "unit;windows" FIXTURES_REQUIRED wineserver
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} TIMEOUT 300)

# The wineserver the tests' wine started (cmake/wine.sh) ends with them.
add_test(NAME windows.wineserver.stop COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --stop)
set_tests_properties(windows.wineserver.stop PROPERTIES FIXTURES_CLEANUP wineserver LABELS "unit;windows")

# The window fed pointer messages, run on an X server by the Linux tree.
include(${CMAKE_CURRENT_SOURCE_DIR}/e2e/win32/Window.cmake)
