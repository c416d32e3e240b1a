# The Windows executable's resources (touchtest.rc): the manifest, the icon,
# the menu and the version. The icon file is written from the window's own
# icon pixels by a small program of this tree, run through the emulator
# (Wine) on a build machine that is not Windows. Included by the top
# CMakeLists.txt in the Windows tree, after the touchtest target.

add_executable(icon_file ${CMAKE_SOURCE_DIR}/resources/win32/IconFile.cpp)
target_link_libraries(icon_file PRIVATE touchtest_resources)

set(TOUCHTEST_ICO ${CMAKE_BINARY_DIR}/resources/touchtest.ico)
add_custom_command(OUTPUT ${TOUCHTEST_ICO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resources
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:icon_file> ${TOUCHTEST_ICO}
  DEPENDS icon_file COMMENT "Writing the icon file" VERBATIM)

set(TOUCHTEST_RC ${CMAKE_SOURCE_DIR}/resources/win32/touchtest.rc)
set(TOUCHTEST_RES ${CMAKE_BINARY_DIR}/resources/touchtest.res.o)
add_custom_command(OUTPUT ${TOUCHTEST_RES}
  COMMAND ${CMAKE_RC_COMPILER} -c 65001 -I ${CMAKE_SOURCE_DIR} -I ${CMAKE_SOURCE_DIR}/resources/win32
    -I ${CMAKE_BINARY_DIR}/resources -O coff -i ${TOUCHTEST_RC} -o ${TOUCHTEST_RES}
  DEPENDS ${TOUCHTEST_RC} ${TOUCHTEST_ICO} ${CMAKE_SOURCE_DIR}/resources/win32/touchtest.manifest
    ${CMAKE_SOURCE_DIR}/resources/Version.h
  COMMENT "Compiling the resources" VERBATIM)
add_custom_target(windows_resources DEPENDS ${TOUCHTEST_RES})

# A GUI program, with its resources, in one file: no DLL beside it.
add_dependencies(touchtest windows_resources)
target_link_libraries(touchtest PRIVATE ${TOUCHTEST_RES})
target_link_options(touchtest PRIVATE -mwindows -s)
