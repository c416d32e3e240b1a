// What the tests of touchtest.exe under Wine share: a fresh Wine for each run.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace e2e {

// Wine starts its processes on first use of a prefix: slower than the program.
constexpr auto kWineStartWait = std::chrono::seconds(60);

// Wine's desktop process learns the screens from the X server it first ran
// on, and its server outlives the program: each run starts both afresh, on
// the test's own server. The server runs detached from the test's output,
// which it would otherwise hold open after the test; the tests under Wine run
// one at a time (a resource lock), since they share the prefix.
inline void FreshWine()
{
    // The tree's prefix, quiet (Debian's wine otherwise asks for its 32-bit
    // part on stderr), without the desktop's menu builder.
    setenv("WINEPREFIX", TOUCHTEST_WINE_PREFIX, 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "winemenubuilder.exe=d", 1);
    ASSERT_EQ(std::system("wineserver -k </dev/null >/dev/null 2>&1; wineserver -w </dev/null >/dev/null 2>&1; "
                          "wineserver -p </dev/null >/dev/null 2>&1"),
              0);
}

}  // namespace e2e
