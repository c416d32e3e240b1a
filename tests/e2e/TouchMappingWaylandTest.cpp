// Touch devices where a Wayland compositor maps them: the touch rig's device,
// seen through XWayland and natively, listed with the compositor's note in
// place of an X command; --map-touch refused there, pointing to the compositor.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/WestonSession.h"
#include "tests/e2e/XSession.h"

using namespace e2e;

namespace {

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// The lines the program wrote on stderr; natively, SDL's window decoration
// library adds lines of its own there.
std::vector<std::string> OurLines(const std::string& err)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = err.find('\n', start)) != std::string::npos; start = end + 1) {
        if (err.compare(start, 11, "touchtest: ") == 0) {
            lines.push_back(err.substr(start, end - start));
        }
    }
    return lines;
}

// The line of `text` that holds `needle`; empty when none does.
std::string LineWith(const std::string& text, const std::string& needle)
{
    const std::size_t at = text.find(needle);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    return text.substr(start, text.find('\n', at) - start);
}

class CompositorMapping : public ::testing::TestWithParam<Driver> {};

std::string DriverCase(const ::testing::TestParamInfo<Driver>& info)
{
    return DriverName(info.param);
}

}  // namespace

TEST_P(CompositorMapping, TheRigsDeviceIsListedWithWhereTheCompositorKeepsItsMapping)
{
    WestonSession session({{800, 600}});
    ASSERT_TRUE(session.Ok()) << session.Diagnostics();
    SessionProgram program(session, GetParam(), {"--list-screens"});
    const std::string out = ReadAll(program.StdoutFd());
    EXPECT_EQ(program.Wait(), 0) << program.Stderr();
    EXPECT_TRUE(OurLines(program.Stderr()).empty()) << program.Stderr();
    // XWayland's device ("xwayland-touch:18", numbered by the server), or
    // SDL's name for the compositor's touch.
    const char* device = GetParam() == Driver::XWayland ? "'xwayland-touch:" : "'wayland_touch'";
    const std::string line = LineWith(out, device);
    EXPECT_EQ(line.rfind("touch device ", 0), 0u) << out;
    const std::string ending = "', direct (a screen), mapped to a screen by the Wayland compositor";
    EXPECT_TRUE(line.size() > ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0)
        << out;
    EXPECT_NE(out.find(device), std::string::npos) << out;
    EXPECT_NE(out.find("\ntouch devices: the setting lives in the compositor: GNOME, "), std::string::npos) << out;
    for (const char* where : {"KDE Plasma, System Settings > Touchscreen", "sway, input <identifier> map_to_output",
                              "Weston, seat= in the output's [output] section"}) {
        EXPECT_NE(out.find(where), std::string::npos) << where;
    }
    EXPECT_EQ(out.find("xinput"), std::string::npos) << out;
    EXPECT_EQ(out.find("drives"), std::string::npos) << out;
}

TEST_P(CompositorMapping, MapTouchIsRefusedAndPointsToTheCompositor)
{
    WestonSession session({{800, 600}});
    ASSERT_TRUE(session.Ok()) << session.Diagnostics();
    for (const char* option : {"--map-touch", "--map-touch=xwayland-touch"}) {
        SCOPED_TRACE(option);
        SessionProgram program(session, GetParam(), {option});
        EXPECT_EQ(ReadAll(program.StdoutFd()), "");
        EXPECT_EQ(program.Wait(), 2);
        const std::vector<std::string> lines = OurLines(program.Stderr());
        ASSERT_EQ(lines.size(), 1u) << program.Stderr();
        EXPECT_EQ(lines[0].rfind("touchtest: the Wayland compositor maps touch devices to screens here, not the X "
                                 "server; the setting lives in the compositor: GNOME, ",
                                 0),
                  0u)
            << lines[0];
    }
}

// The rig's device spreads over both outputs as an X server would read its
// matrix, which on an X server of its own would be warned about on screen 2;
// here the compositor maps it, and the program starts without a word.
TEST(CompositorMapping, NoWarningAtStartUnderXWayland)
{
    WestonSession session({{640, 480}, {640, 480}});
    ASSERT_TRUE(session.Ok()) << session.Diagnostics();
    SessionProgram program(session, Driver::XWayland, {"-2"});
    XWindowOf window(session.XDisplay(), program.Pid());
    ASSERT_TRUE(WaitUntil([&] { return window.Find(); })) << program.Stderr();
    EXPECT_TRUE(program.Running());
    EXPECT_TRUE(OurLines(program.Stderr()).empty()) << program.Stderr();
    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.Wait(), 0) << program.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Drivers, CompositorMapping, ::testing::Values(Driver::XWayland, Driver::Wayland), DriverCase);
