// The Windows build, touchtest.exe, run under Wine on a private X server: the
// window covers the monitor exactly and shows the pattern pixel for pixel,
// and the mouse, the keys, the quit box and the clear zone do what they do in
// the Linux build, whose pixels the strokes are compared with. Wine's window
// is an X window, so the screen is read back as X pixels and the input is
// XTest's, as for the Linux build.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <pwd.h>
#include <unistd.h>
#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "tests/e2e/XSession.h"
#include "tests/e2e/win32/Wine.h"
#include "tests/support/PatternOracle.h"
#include "tests/support/TempDir.h"
#include "window/StrokeRules.h"

using namespace e2e;
using namespace testing_support;

namespace {

constexpr int W = 1024, H = 768;
const RECT kScreen{0, 0, W, H};
constexpr auto kStartWait = kWineStartWait;

bool ShowsPattern(XServer& x, int width, int height, int tolerance = 10)
{
    const std::vector<std::uint32_t> p = x.Grab(RECT{0, 0, width, height});
    const PatternOracle oracle(width, height, tolerance);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            if (p[static_cast<std::size_t>(py * width + px)] != oracle.At(px, py)) {
                return false;
            }
        }
    }
    return true;
}

// The program, the Linux build's or the Windows build's under Wine, on a server of its own.
struct Running {
    explicit Running(bool windows, const std::vector<std::string>& arguments = {})
        : x(W, H),
          fresh(windows ? (FreshWine(), true) : false),
          program(x.Name(), arguments, "", windows ? std::vector<std::string>{"wine"} : std::vector<std::string>{},
                  windows ? TOUCHTEST_WINDOWS_EXE : "")
    {
        started = WaitUntil([&] { return ShowsPattern(x, W, H); }, kStartWait);
    }
    std::uint32_t At(int px, int py) { return x.Grab(RECT{px, py, px + 1, py + 1})[0]; }
    bool Shows(int px, int py, std::uint32_t colour)
    {
        return WaitUntil([&] { return At(px, py) == colour; });
    }
    // Draws a stroke through `points`, each move waited for until the trace
    // reaches it: Wine's X driver merges the moves that wait in its queue into
    // the last, where the Linux build is handed each.
    bool Stroke(const std::vector<CPoint>& points)
    {
        x.MovePointer(points.front().x, points.front().y);
        x.Button(1, true);
        bool shown = Shows(points.front().x - 5, points.front().y - 1, kYellow);  // the start mark's left arm
        for (std::size_t i = 1; i < points.size() && shown; ++i) {
            x.MovePointer(points[i].x, points[i].y);
            shown = Shows(points[i].x, points[i].y, kWhite);
        }
        x.Button(1, false);
        return shown && Shows(points.back().x, points.back().y, kRed);
    }

    XServer x;
    bool fresh;
    Program program;
    bool started = false;
};

// The rows the readout's three lines take, left of the middle: text, which
// the two builds draw with their own systems' fonts.
bool InReadout(int px, int py)
{
    const CPoint first = window::ReadoutXPosition(W, H), last = window::ReadoutCountPosition(W, H);
    return px >= first.x - 2 && px < W / 2 && py >= first.y - 2 && py < last.y + 24;
}

// A report's shape: every member's name, nested, with the lengths of its
// lists; what the two builds write field for field. A stroke's own members
// hang on how many samples it has (a figure needs enough of them), so of the
// strokes only their number counts here, and Judged compares what they say.
std::string Shape(const nlohmann::json& value, const std::string& name = "")
{
    std::string shape;
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            shape += key + "{" + Shape(member, key) + "}";
        }
    } else if (value.is_array()) {
        const bool elements = !value.empty() && name != "strokes";
        shape += "[" + std::to_string(value.size()) + (elements ? ":" + Shape(value.front()) : "") + "]";
    }
    return shape;
}

// What the report says of the session that does not hang on how many of the
// pointer's moves each window system handed on (Wine merges moves that wait
// in its queue; a loaded machine makes more of them wait): the verdicts, the
// lines, the limits, the screen in pixels and mm, each stroke's kind and verdict.
nlohmann::json Judged(const nlohmann::json& report)
{
    nlohmann::json judged{{"verdict", report["verdict"]},
                          {"state", report["state"]},
                          {"lines", report["lines"]},
                          {"limits", report["limits"]},
                          {"contacts_most", report["contacts_most"]}};
    nlohmann::json screen = report["screen"];
    screen.erase("name");
    judged["screen"] = screen;
    for (const nlohmann::json& stroke : report["strokes"]) {
        judged["strokes"].push_back(
            {{"kind", stroke["kind"]}, {"verdict", stroke["verdict"]}, {"device", stroke["device"]}});
    }
    return judged;
}

}  // namespace

class WineScreen : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(WineScreen, TheWindowCoversTheMonitorWithThePatternAndEscapeEndsIt)
{
    const auto [w, h] = GetParam();
    XServer x(w, h);
    ASSERT_TRUE(x.Ok());
    FreshWine();
    Program program(x.Name(), {}, "", {"wine"}, TOUCHTEST_WINDOWS_EXE);
    EXPECT_TRUE(WaitUntil([&] { return ShowsPattern(x, w, h); }, kStartWait)) << program.Stderr();
    x.MovePointer(w / 3, h / 3);
    x.PressKey("Escape");
    EXPECT_EQ(program.Wait(std::chrono::seconds(30)), 0) << program.Stderr();
    EXPECT_EQ(program.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, WineScreen, ::testing::Values(std::pair{1024, 768}, std::pair{1366, 768}),
                         [](const auto& p) {
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

namespace {

// The pixels of the two screens that differ outside the readout; the first
// five of them reported as failures when `report`.
int Differing(Running& onLinux, Running& onWindows, bool report)
{
    const std::vector<std::uint32_t> a = onLinux.x.Grab(kScreen), b = onWindows.x.Grab(kScreen);
    int count = 0;
    for (int py = 0; py < H; ++py) {
        for (int px = 0; px < W; ++px) {
            const std::size_t i = static_cast<std::size_t>(py * W + px);
            if (!InReadout(px, py) && a[i] != b[i] && count++ < 5 && report) {
                ADD_FAILURE() << "(" << px << ", " << py << "): Linux " << std::hex << a[i] << ", Windows " << b[i];
            }
        }
    }
    return count;
}

}  // namespace

// On a loaded machine Wine now and then hands its window a press or a move
// that waited in its queue with the pointer's place from before (the trace
// then starts or bends a pixel away), which no wait of the test's can rule
// out: the stroke is drawn afresh, on fresh servers, up to three times, and
// the last try's pixels are the verdict.
TEST(Wine, AMouseStrokeLeavesThePixelsTheLinuxBuildLeaves)
{
    const std::vector<CPoint> stroke{{200, 200}, {260, 230}, {300, 300}, {400, 300}, {420, 500}};
    for (int attempt = 1; attempt <= 3; ++attempt) {
        Running onLinux(false), onWindows(true);
        ASSERT_TRUE(onLinux.started && onWindows.started) << onWindows.program.Stderr();
        for (Running* run : {&onLinux, &onWindows}) {
            ASSERT_TRUE(run->Stroke(stroke)) << "the trace and its end mark";
            run->x.MovePointer(900, 700);
        }
        // Each build shows its last frame once it has painted it, which a
        // loaded machine may leave for a while after the end mark shows.
        if (WaitUntil([&] { return Differing(onLinux, onWindows, false) == 0; }) || attempt == 3) {
            EXPECT_EQ(Differing(onLinux, onWindows, true), 0);
            return;
        }
    }
}

TEST(Wine, TheClearZoneAndTheCKeyPutTheBarePatternBack)
{
    Running run(true);
    ASSERT_TRUE(run.started) << run.program.Stderr();
    run.x.Drag({{300, 400}, {500, 450}});
    ASSERT_TRUE(run.Shows(500, 450, kRed));
    run.x.Click(ClearZone(W).Centre());
    EXPECT_TRUE(WaitUntil([&] { return ShowsPattern(run.x, W, H); }));
    run.x.Drag({{300, 400}, {500, 450}});
    ASSERT_TRUE(run.Shows(500, 450, kRed));
    run.x.MovePointer(600, 600);
    run.x.PressKey("c");
    EXPECT_TRUE(WaitUntil([&] { return ShowsPattern(run.x, W, H); }));
}

TEST(Wine, ATapInTheQuitBoxEndsItAndTheReportIsTheLinuxBuildsForTheSameStroke)
{
    // The panel's size given, which Wine's screens do not tell.
    const std::vector<std::string> arguments{"--report", "-", "--panel-size", "271x203"};
    Running onLinux(false, arguments), onWindows(true, arguments);
    ASSERT_TRUE(onLinux.started && onWindows.started) << onWindows.program.Stderr();
    const CPoint box = QuitBoxZone(W, H).Centre(), above(box.x, box.y - 100);
    for (Running* run : {&onLinux, &onWindows}) {
        ASSERT_TRUE(run->Stroke({box, above})) << "a stroke leaving the quit box does not end the program";
        EXPECT_TRUE(run->program.Running());
        // Pressed far from the box, so that the tap there is no double click.
        ASSERT_TRUE(run->Stroke({{300, 200}, {300, 400}, {310, 600}}));
        run->x.Click(box);
        EXPECT_EQ(run->program.Wait(std::chrono::seconds(30)), 0) << run->program.Stderr();
    }
    const nlohmann::json a = nlohmann::json::parse(onLinux.program.Stdout(), nullptr, false);
    const nlohmann::json b = nlohmann::json::parse(onWindows.program.Stdout(), nullptr, false);
    ASSERT_FALSE(a.is_discarded() || b.is_discarded()) << onWindows.program.Stdout();
    EXPECT_EQ(Shape(a), Shape(b));
    EXPECT_EQ(Judged(a), Judged(b));
}

TEST(Wine, TheMenuSwitchesTheToleranceFromTheKeyboard)
{
    Running run(true);
    ASSERT_TRUE(run.started) << run.program.Stderr();
    run.x.Click({600, 400}, 3);
    run.x.PressKey("Down");
    run.x.PressKey("Return");
    EXPECT_TRUE(WaitUntil([&] { return ShowsPattern(run.x, W, H, 5); })) << "the yellow lines moved to 0.5 %";
    run.x.PressKey("Escape");
    EXPECT_EQ(run.program.Wait(std::chrono::seconds(30)), 0) << run.program.Stderr();
}

// The Windows tree's test of the window procedure fed WM_POINTER messages
// (PointerFeedTest.cpp) shows real windows: it runs here, on a server of its own.
TEST(Wine, TheWindowFedPointerMessagesMakesTheLinuxContacts)
{
    XServer x(W, H);
    ASSERT_TRUE(x.Ok());
    FreshWine();
    Program tests(x.Name(), {"--gtest_brief=1"}, "", {"wine"}, TOUCHTEST_WINDOWS_WINDOW_TESTS);
    EXPECT_EQ(tests.Wait(std::chrono::seconds(150)), 0) << tests.Stdout() << tests.Stderr();
}

// The caption from the shipped language files, in three scripts: the quit
// box holds dark ink, laid out differently for each.
TEST(Wine, TheCaptionShowsInGermanJapaneseAndArabicFromTheShippedFiles)
{
    std::vector<std::vector<std::uint32_t>> boxes;
    for (const char* code : {"de", "ja", "ar"}) {
        SCOPED_TRACE(code);
        XServer x(W, H);
        ASSERT_TRUE(x.Ok());
        FreshWine();
        // Beside the program, as the Windows tree puts them, the shipped files are found.
        Program program(x.Name(), {"--language", code}, TOUCHTEST_WINDOWS_DIR, {"wine"}, TOUCHTEST_WINDOWS_EXE);
        const auto ink = [&] {
            const std::vector<std::uint32_t> box = x.Grab(QuitBoxInside(W, H));
            return std::count_if(box.begin(), box.end(), [](std::uint32_t p) { return (p & 0xFF) < 0x80; });
        };
        EXPECT_TRUE(WaitUntil([&] { return x.Grab(QuitBoxCorner(W, H))[0] == kYellow && ink() > 10; }, kStartWait))
            << program.Stderr();
        boxes.push_back(x.Grab(QuitBoxInside(W, H)));
        x.PressKey("Escape");
        EXPECT_EQ(program.Wait(std::chrono::seconds(30)), 0) << program.Stderr();
    }
    EXPECT_NE(boxes[0], boxes[1]);
    EXPECT_NE(boxes[1], boxes[2]);
}

namespace {

// The prefix's %APPDATA% for this user, which Wine sets itself whatever the
// environment says: the folder a user's index is put in, removed afterwards.
class UsersFolder {
public:
    UsersFolder()
        : m_path(std::filesystem::path(TOUCHTEST_WINE_PREFIX) / "drive_c/users" / getpwuid(getuid())->pw_name /
                 "AppData/Roaming/touchtest")
    {
        std::filesystem::create_directories(m_path);
    }
    ~UsersFolder() { std::filesystem::remove_all(m_path); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(m_path / name, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path m_path;
};

// A Linux path as Wine names it on its drive Z:.
std::string OnDriveZ(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
}

}  // namespace

// Started where there is no index, touchtest.exe reads the one in
// %APPDATA%\touchtest (which names its file from a drive), else the shipped
// one in its own folder, wherever that was copied; found, each shows its caption.
TEST(Wine, StartedElsewhereItFindsTheIndexInAppDataOrInItsOwnFolder)
{
    for (const bool usersIndex : {false, true}) {
        SCOPED_TRACE(usersIndex ? "%APPDATA%\\touchtest, the program alone in its folder"
                                : "the shipped index beside it");
        TempDir elsewhere, folder;
        const std::vector<const char*> copied = usersIndex ? std::vector<const char*>{"touchtest.exe"}
                                                           : std::vector{"touchtest.exe", "language.ini", "lang"};
        for (const char* shipped : copied) {
            std::filesystem::copy(std::filesystem::path(TOUCHTEST_WINDOWS_DIR) / shipped, folder.File(shipped),
                                  std::filesystem::copy_options::recursive);
        }
        std::optional<UsersFolder> users;
        if (usersIndex) {
            const std::string file = folder.Write("caption.ini", "[LINOGRID_APPLICATION]\nLINOGRID_QUIT=Fertig\n");
            users.emplace().Write("language.ini", "[LANGUAGES]\nOne=\n[One]\nINIFILE=" + OnDriveZ(file) + "\n");
        }
        XServer x(W, H);
        ASSERT_TRUE(x.Ok());
        FreshWine();
        Program program(x.Name(), {}, elsewhere.Path(), {"wine"}, folder.File("touchtest.exe"));
        const auto ink = [&] {
            const std::vector<std::uint32_t> box = x.Grab(QuitBoxInside(W, H));
            return std::count_if(box.begin(), box.end(), [](std::uint32_t p) { return (p & 0xFF) < 0x80; });
        };
        // Without an index the box stays bare.
        EXPECT_TRUE(WaitUntil([&] { return x.Grab(QuitBoxCorner(W, H))[0] == kYellow && ink() > 10; }, kStartWait))
            << program.Stderr();
        x.MovePointer(W / 3, H / 3);
        x.PressKey("Escape");
        EXPECT_EQ(program.Wait(std::chrono::seconds(30)), 0) << program.Stderr();
    }
}
