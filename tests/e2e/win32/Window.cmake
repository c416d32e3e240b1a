# The Windows tree's test of the real window procedure fed WM_POINTER
# messages (PointerFeedTest.cpp). It shows real windows, so it runs under Wine
# on an X server: the Linux tree's tests under Wine start it on one of their
# own (Wine.cmake, WineTest.cpp). Included by tests/Windows.cmake.
add_executable(win32_window_tests ${CMAKE_CURRENT_LIST_DIR}/PointerFeedTest.cpp)
target_include_directories(win32_window_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(win32_window_tests PRIVATE touchtest_app GTest::gtest_main nlohmann_json::nlohmann_json)
