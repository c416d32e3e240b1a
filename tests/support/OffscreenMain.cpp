// Test entry for tests that run real windows: SDL draws into memory instead of
// onto a display, and an application object is there to load resources.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/App.h"
#include "platform/NativeWindow.h"
#include "resources/ProgramResources.h"

namespace {

struct TestApp : CWinApp {
    TestApp() : CWinApp(nullptr, resources::Table()) {}
    BOOL InitInstance() override { return FALSE; }
} theApp;

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    if (!platform::InitWindowSystem(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    platform::QuitWindowSystem();
    return result;
}
