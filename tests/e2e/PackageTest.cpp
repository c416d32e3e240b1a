// The Debian package, unpacked into a root of its own, runs from there as an
// installed program does: started in its application directory, as its desktop
// entry starts it, it finds its languages and shows the caption.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/XSession.h"
#include "tests/support/PatternOracle.h"
#include "tests/support/TempDir.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

std::string Package()
{
    const fs::path dir = TOUCHTEST_SOURCE_DIR "/build-package";
    if (!fs::exists(dir)) {
        return {};
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == ".deb") {
            return entry.path().string();
        }
    }
    return {};
}

std::string Read(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(Package, UnpackedItRunsFromItsApplicationDirectory)
{
    const std::string deb = Package();
    if (deb.empty()) {
        GTEST_SKIP() << "no package: scripts/package.sh builds it (the test command does)";
    }
    testing_support::TempDir root;
    ASSERT_EQ(std::system(("dpkg-deb -x '" + deb + "' '" + root.Path() + "'").c_str()), 0);

    const fs::path usr = root.Path() + "/usr";
    EXPECT_TRUE(fs::is_symlink(usr / "bin/touchtest"));
    EXPECT_EQ(fs::read_symlink(usr / "bin/touchtest"), "../lib/touchtest/touchtest");
    EXPECT_TRUE(fs::exists(usr / "lib/touchtest/language.ini"));
    EXPECT_NE(Read(usr / "share/applications/touchtest.desktop").find("\nPath=/usr/lib/touchtest\n"),
              std::string::npos);
    for (const char* icon : {"16x16/apps/touchtest.png", "32x32/apps/touchtest.png", "scalable/apps/touchtest.svg"}) {
        EXPECT_TRUE(fs::exists(usr / "share/icons/hicolor" / icon)) << icon;
    }
    EXPECT_TRUE(fs::exists(usr / "share/man/man1/touchtest.1"));

    constexpr int W = 800, H = 600;
    XServer x(W, H);
    ASSERT_TRUE(x.Ok());
    Program program(x.Name(), {}, (usr / "lib/touchtest").string(), {}, (usr / "bin/touchtest").string());
    // The box's yellow corner first: before the window shows, the root is black, all "ink".
    const auto boxDrawn = [&] { return x.Grab(testing_support::QuitBoxCorner(W, H))[0] == testing_support::kYellow; };
    const auto ink = [&] {
        int dark = 0;
        for (std::uint32_t p : x.Grab(testing_support::QuitBoxInside(W, H))) {
            dark += (p & 0xFF) < 0x80;
        }
        return dark;
    };
    EXPECT_TRUE(WaitUntil([&] { return boxDrawn() && ink() > 10; })) << "the shipped English caption";
    x.MovePointer(400, 300);
    x.PressKey("Escape");
    EXPECT_EQ(program.Wait(), 0) << program.Stderr();
}
