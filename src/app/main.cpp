// The program's entry: `--help` and `--version` on their own, otherwise the
// test window on the screen the command line names.
#include <cstdio>
#include <cstring>

#include "app/ListScreens.h"
#include "app/TouchTestApp.h"
#include "resources/Version.h"

namespace {

// The one application object, for the whole run.
CTouchTestApp theApp;

constexpr const char* kUsage =
    "Usage: touchtest [-N]\n"
    "       touchtest --list-screens | --help | --version\n"
    "Covers screen N (1 for the first, the default) with a test pattern for touch screens.\n"
    "Touch or drag to draw; the white box at the bottom right quits when tapped.\n"
    "Escape clears the drawing, or quits when nothing is drawn.\n"
    "\n"
    "  -N              the screen to cover, counted from 1\n"
    "  --list-screens  list the screens: number, area WxH+X+Y, monitor's name\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "\n"
    "The right button, the Menu key or a touch held still opens a menu: tolerance\n"
    "0.5 % or 1 %, dots or lines, clear. C clears. See touchtest(1).\n";

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--list-screens") == 0) {
        return app::ListScreens();
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("touchtest %s\n", TOUCHTEST_VERSION);
        return 0;
    }
    return platform::RunApplication(argc, argv);
}
