# The Windows build end to end: touchtest.exe under Wine on private X servers,
# driven and read back as the Linux build is. A test of its own builds the
# Windows tree (the windows preset) and readies a Wine prefix of this tree's
# with its server running, its standard handles on /dev/null: a server started
# by a test's first wine would keep ctest's pipe from that test open. Included
# by tests/CMakeLists.txt.
find_program(TOUCHTEST_WINE_PROGRAM wine)
if(NOT TOUCHTEST_WINE_PROGRAM)
  return()
endif()
set(TOUCHTEST_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
set(TOUCHTEST_WINE_ENV "WINEPREFIX=${TOUCHTEST_WINE_PREFIX}" "WINEDEBUG=-all" "WINEDLLOVERRIDES=winemenubuilder.exe=d")

add_test(NAME wine.build COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/ready.sh ${CMAKE_SOURCE_DIR} start)
set_tests_properties(wine.build PROPERTIES FIXTURES_SETUP wine_exe TIMEOUT 900 LABELS wine COST 900
  ENVIRONMENT "${TOUCHTEST_WINE_ENV}")
add_test(NAME wine.stop COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/ready.sh ${CMAKE_SOURCE_DIR} stop)
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine_exe LABELS wine ENVIRONMENT "${TOUCHTEST_WINE_ENV}")

add_executable(wine_tests ${CMAKE_CURRENT_LIST_DIR}/WineTest.cpp ${CMAKE_CURRENT_LIST_DIR}/WineCalibrateTest.cpp
  e2e/XSession.cpp e2e/ChildProcess.cpp)
target_include_directories(wine_tests PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(wine_tests PRIVATE TOUCHTEST_BINARY="$<TARGET_FILE:touchtest>"
  TOUCHTEST_WINE_PREFIX="${TOUCHTEST_WINE_PREFIX}"
  TOUCHTEST_WINDOWS_DIR="${CMAKE_SOURCE_DIR}/build-windows"
  TOUCHTEST_WINDOWS_EXE="${CMAKE_SOURCE_DIR}/build-windows/touchtest.exe"
  TOUCHTEST_WINDOWS_WINDOW_TESTS="${CMAKE_SOURCE_DIR}/build-windows/tests/win32_window_tests.exe")
target_link_libraries(wine_tests PRIVATE GTest::gtest_main PkgConfig::XTEST touchtest_app nlohmann_json::nlohmann_json)
add_dependencies(wine_tests touchtest languages)
# The tests set the same environment for Wine themselves (WineTest.cpp).
gtest_discover_tests(wine_tests DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 180 LABELS wine
  FIXTURES_REQUIRED wine_exe RESOURCE_LOCK wine_prefix)
