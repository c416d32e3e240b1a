// The Debian package as a user gets it: lintian finds nothing wrong with it,
// dpkg installs it (into a root and database of the test's own) with the
// system's language index as a conffile that a reinstall keeps, and the
// installed program shows its caption wherever it is started.
//
// dpkg runs with --root on a private directory rather than on the machine
// itself: the conffile handling is dpkg's own either way, while a real install
// would change the machine's /usr and /etc, wait on the dpkg lock that other
// test runs and apt may hold, and leave the package behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/XSession.h"
#include "tests/support/PatternOracle.h"
#include "tests/support/TempDir.h"

using namespace e2e;
namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// The package that scripts/package.sh builds; the test "package.build" builds
// it before these run.
std::string Package()
{
    const fs::path dir = TOUCHTEST_PACKAGE_DIR;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        if (entry.path().extension() == ".deb") {
            return entry.path().string();
        }
    }
    return {};
}

struct Output {
    int status = -1;
    std::string text;  // stdout and stderr together
};

Output Shell(const std::string& command)
{
    Output out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return out;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.text.append(buffer, n);
    }
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string Quote(const std::string& path)
{
    return "'" + path + "'";
}

// A root directory with a dpkg database of its own.
class PackageRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_deb = Package();
        ASSERT_FALSE(m_deb.empty()) << "no package in " TOUCHTEST_PACKAGE_DIR ": scripts/package.sh builds it";
        fs::create_directories(Root() / "var/lib/dpkg/info");
        fs::create_directories(Root() / "var/lib/dpkg/updates");
        std::ofstream(Root() / "var/lib/dpkg/status");
    }

    fs::path Root() const { return m_root.Path(); }

    // Installs (or reinstalls) the package; its dependencies are the machine's own.
    Output Install()
    {
        return Shell("dpkg --root=" + Quote(m_root.Path()) + " --force-depends --force-confold -i " + Quote(m_deb));
    }

    std::string m_deb;
    TempDir m_root;
};

}  // namespace

TEST_F(PackageRoot, LintianReportsNoErrorsOrWarnings)
{
    const Output lintian = Shell("lintian --fail-on error,warning " + Quote(m_deb));
    EXPECT_EQ(lintian.status, 0) << lintian.text;
    std::istringstream lines(lintian.text);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
        EXPECT_NE(line.rfind("W: ", 0), 0u) << line;
    }
}

TEST_F(PackageRoot, InstallsWhatTheReadmeSaysWhere)
{
    ASSERT_EQ(Install().status, 0);
    const fs::path usr = Root() / "usr";
    EXPECT_EQ(fs::read_symlink(usr / "bin/touchtest"), "../lib/touchtest/touchtest");
    EXPECT_TRUE(fs::is_regular_file(usr / "lib/touchtest/language.ini"));
    EXPECT_TRUE(fs::is_regular_file(usr / "lib/touchtest/lang/english.ini"));
    EXPECT_TRUE(fs::is_regular_file(Root() / "etc/touchtest/language.ini"));
    for (const char* icon : {"16x16/apps/touchtest.png", "32x32/apps/touchtest.png", "scalable/apps/touchtest.svg"}) {
        EXPECT_TRUE(fs::exists(usr / "share/icons/hicolor" / icon)) << icon;
    }

    // The desktop entry runs the installed program wherever the menu starts it.
    const std::string desktop = testing_support::ReadFile(usr / "share/applications/touchtest.desktop");
    EXPECT_NE(desktop.find("\nExec=/usr/bin/touchtest\n"), std::string::npos) << desktop;
    EXPECT_EQ(desktop.find("\nPath="), std::string::npos) << "the index is found without a working directory";

    const Output man = Shell("gzip -dc " + Quote((usr / "share/man/man1/touchtest.1.gz").string()));
    ASSERT_EQ(man.status, 0) << man.text;
    for (const char* path : {"/usr/lib/touchtest/language.ini", "/etc/touchtest/language.ini", "/usr/bin/touchtest"}) {
        EXPECT_NE(man.text.find(path), std::string::npos) << path;
    }
    EXPECT_EQ(man.text.find('@'), std::string::npos) << "a path left unconfigured";

    const std::string copyright = testing_support::ReadFile(usr / "share/doc/touchtest/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
    const Output changelog = Shell("gzip -dc " + Quote((usr / "share/doc/touchtest/changelog.gz").string()));
    EXPECT_EQ(changelog.text.rfind("touchtest (1.0.0.1) ", 0), 0u) << changelog.text;
}

TEST_F(PackageRoot, TheSystemIndexIsAConffileThatAReinstallKeeps)
{
    const Output first = Install();
    ASSERT_EQ(first.status, 0) << first.text;
    const Output conffiles =
        Shell("dpkg-query --admindir=" + Quote((Root() / "var/lib/dpkg").string()) + " -W -f='${Conffiles}' touchtest");
    EXPECT_NE(conffiles.text.find(" /etc/touchtest/language.ini "), std::string::npos) << conffiles.text;

    const fs::path system = Root() / "etc/touchtest/language.ini";
    const std::string shipped = testing_support::ReadFile(system);
    const std::size_t at = shipped.find("CURRENT LANGUAGE=0");
    ASSERT_NE(at, std::string::npos);
    std::string edited = shipped;
    edited.replace(at, 18, "CURRENT LANGUAGE=5");
    std::ofstream(system) << edited;

    const Output again = Install();
    ASSERT_EQ(again.status, 0) << again.text;
    EXPECT_EQ(testing_support::ReadFile(system), edited) << "the administrator's choice of language survives";
    EXPECT_EQ(testing_support::ReadFile(Root() / "usr/lib/touchtest/language.ini"), shipped)
        << "the default beside the program stays";
}

TEST_F(PackageRoot, StartedFromAnotherDirectoryItShowsTheCaption)
{
    ASSERT_EQ(Install().status, 0);
    const std::string program = (Root() / "usr/bin/touchtest").string();
    TempDir elsewhere, config;
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);  // no user index

    // The index in use is the machine's /etc/touchtest one where the package is
    // really installed too, else the one beside the program.
    const Output help = Shell("cd " + Quote(elsewhere.Path()) + " && " + Quote(program) + " --help");
    EXPECT_EQ(help.status, 0);
    const std::string besideIt = "Language index in use: " + (Root() / "usr/lib/touchtest/language.ini").string();
    EXPECT_TRUE(help.text.find(besideIt) != std::string::npos ||
                help.text.find("Language index in use: /etc/touchtest/language.ini") != std::string::npos)
        << help.text;

    constexpr int W = 800, H = 600;
    XServer x(W, H);
    ASSERT_TRUE(x.Ok());
    Program run(x.Name(), {}, elsewhere.Path(), {}, program);
    // The box's yellow corner first: before the window shows, the root is black, all "ink".
    const auto boxDrawn = [&] { return x.Grab(testing_support::QuitBoxCorner(W, H))[0] == testing_support::kYellow; };
    const auto ink = [&] {
        int dark = 0;
        for (std::uint32_t p : x.Grab(testing_support::QuitBoxInside(W, H))) {
            dark += (p & 0xFF) < 0x80;
        }
        return dark;
    };
    EXPECT_TRUE(WaitUntil([&] { return boxDrawn() && ink() > 10; })) << "the shipped caption";
    x.MovePointer(400, 300);
    x.PressKey("Escape");
    EXPECT_EQ(run.Wait(), 0) << run.Stderr();
}
