# Cross-compiles the program for 64-bit Windows with Debian's mingw-w64 (GCC,
# posix threads, so that std::thread and std::mutex work), and runs what it
# builds under Wine: ctest starts each test executable through the emulator.
#
#   cmake --preset windows    (or -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOUCHTEST_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TOUCHTEST_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOUCHTEST_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TOUCHTEST_MINGW_TRIPLE}-windres)

# The target's own headers and libraries only; the build machine's programs.
set(CMAKE_FIND_ROOT_PATH /usr/${TOUCHTEST_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One executable with nothing beside it: the compiler's runtime (libgcc,
# libstdc++) and the threads' (winpthread) linked in, so that no DLL of the
# toolchain has to travel with the program. A link option rather than the
# linker flags' initial value, which the presets set empty: it holds in every
# tree, and in CMake's own test programs.
add_link_options(-static -static-libgcc -static-libstdc++)

# Wine (cmake/wine.sh) with a prefix of the tree's own, quiet, and without the .NET and HTML
# runtimes it would otherwise offer to install when it makes the prefix.
find_program(TOUCHTEST_WINE NAMES wine REQUIRED)  # wine.sh runs it
set(TOUCHTEST_WINE_ENVIRONMENT WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)
set(CMAKE_CROSSCOMPILING_EMULATOR env ${TOUCHTEST_WINE_ENVIRONMENT} sh ${CMAKE_CURRENT_LIST_DIR}/wine.sh)
