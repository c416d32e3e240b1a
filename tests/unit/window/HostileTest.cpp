// The test window under hostile conditions: no screens, empty and inverted
// areas, a huge screen, its screen going away, floods of input, and language
// files that are anything but. Each has a stated outcome.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "measure/Session.h"
#include "settings/LanguageSelection.h"
#include "tests/support/PatternOracle.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWindow.h"

using namespace testing_support;

namespace {

long long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stoll(line.substr(6));
        }
    }
    return -1;
}

// Strokes, keys and repaints at random places, near and far.
void Scribble(TestWindow& w, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX), near(-50, 2000);
    for (int i = 0; i < 200; ++i) {
        const CPoint p = i % 3 ? CPoint(near(random), near(random)) : CPoint(any(random), any(random));
        const UINT kinds[] = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
        w.Send(kinds[random() % 5], MK_LBUTTON, p);
        if (i % 50 == 0) {
            w.Send(WM_KEYDOWN, 'C');
        }
        if (i % 20 == 0) {
            w.Settle();
        }
        ASSERT_TRUE(w.State().Drawn() == 0 || w.State().Drawn() == 1);
        ASSERT_TRUE(w.State().Tracking() == 0 || w.State().Tracking() == 1);
    }
}

}  // namespace

TEST(Hostile, NoScreensAtAllGiveAOnePixelWindowThatStillWorks)
{
    platform::SetScreenLayout({});
    CTouchTestDlg dlg;
    ASSERT_TRUE(dlg.Create());
    RECT client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(client, (RECT{0, 0, 1, 1}));
    dlg.Idle();
    dlg.PumpMessage(MSG{WM_KEYDOWN, VK_ESCAPE, 0, {}});
    EXPECT_TRUE(dlg.IsEnded());
    platform::ClearScreenLayout();
}

TEST(Hostile, EmptyInvertedAndFarAwayAreas)
{
    const RECT areas[] = {{0, 0, 0, 0},
                          {100, 100, 50, 50},
                          {0, 0, -1, 7},
                          {-30000, -20000, -29000, -19500},
                          {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                          {5, 5, 6, 6}};
    for (const RECT& area : areas) {
        SCOPED_TRACE(::testing::Message() << area.left << "," << area.top << "," << area.right << "," << area.bottom);
        TestWindow w(area);
        ASSERT_TRUE(w.created);
        w.Settle();
        Scribble(w, 1);
        w.Send(WM_DISPLAYCHANGE);
        w.Settle();
        RECT client;
        w.dlg.GetClientRect(&client);
        EXPECT_GE(client.right, 1);
        EXPECT_GE(client.bottom, 1);
    }
}

TEST(Hostile, AHugeScreenIsPaintedWhole)
{
    const int size = 16384;
    TestWindow w(RECT{0, 0, size, size});
    w.Settle();
    PatternOracle oracle(size, size, 10);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> at(0, size - 1);
    for (int i = 0; i < 20000; ++i) {
        const int x = at(random), y = at(random);
        ASSERT_EQ(w.Pixel(x, y), oracle.At(x, y)) << "(" << x << ", " << y << ")";
    }
    // A yellow tolerance line, the middle, and the quit box's bottom outline.
    const int nearEdge = static_cast<int>(static_cast<long long>(size) * kLineCodes[0] / 4096);
    for (int y : {nearEdge - size / 100, size >> 1, QuitBoxInside(size, size).bottom}) {
        for (int x = 0; x < size; x += 97) {
            ASSERT_EQ(w.Pixel(x, y), oracle.At(x, y)) << "(" << x << ", " << y << ")";
        }
    }
}

TEST(Hostile, TheSelectedScreenGoesAwayAndComesBack)
{
    platform::SetScreenLayout({{RECT{0, 0, 800, 600}, "A"}, {RECT{800, 0, 1440, 480}, "B"}});
    CTouchTestDlg dlg;
    dlg.SetScreen(1);
    ASSERT_TRUE(dlg.Create());
    dlg.Idle();
    // Gone: the area reads empty, the window shrinks to one pixel at the origin and keeps running.
    platform::SetScreenLayout({{RECT{0, 0, 800, 600}, "A"}});
    dlg.PumpMessage(MSG{WM_DISPLAYCHANGE, 0, 0, {}});
    dlg.Idle();
    RECT client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(client, (RECT{0, 0, 1, 1}));
    EXPECT_EQ(dlg.Native()->Position(), CPoint(0, 0));
    EXPECT_FALSE(dlg.IsEnded());
    // Back: the window covers it again, painted anew.
    platform::SetScreenLayout({{RECT{0, 0, 800, 600}, "A"}, {RECT{800, 0, 1440, 480}, "B"}});
    dlg.PumpMessage(MSG{WM_DISPLAYCHANGE, 0, 0, {}});
    dlg.Idle();
    dlg.GetClientRect(&client);
    EXPECT_EQ(client, (RECT{0, 0, 640, 480}));
    EXPECT_EQ(dlg.Native()->Position(), CPoint(800, 0));
    platform::ClearScreenLayout();
}

TEST(Hostile, AMillionMovesLeaveMemoryFlat)
{
    TestWindow w(RECT{0, 0, 1920, 1080});
    w.Settle();
    w.Send(WM_LBUTTONDOWN, MK_LBUTTON, {500, 500});
    // The session keeps a stroke's samples for the report up to its cap; past
    // the cap a move costs no memory at all.
    for (std::size_t i = 0; i < measure::kKeptSampleCap + 20000; ++i) {
        w.Send(WM_MOUSEMOVE, MK_LBUTTON, {500 + static_cast<int>(i % 400), 500 + static_cast<int>(i % 97)});
    }
    w.Settle();
    const long long before = ResidentKiB();
    for (int i = 0; i < 1000000; ++i) {
        w.Send(WM_MOUSEMOVE, MK_LBUTTON, {500 + (i * 7) % 900, 300 + (i * 13) % 500});
        if (i % 5000 == 0) {
            w.Settle();
        }
    }
    w.Settle();
    EXPECT_LT(ResidentKiB() - before, 2048) << "KiB grown over a million moves";
    EXPECT_EQ(w.State().Tracking(), 1);
}

TEST(Hostile, LanguageFilesThatAreNoProfiles)
{
    TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir.File("big");
    {
        std::ofstream out(big, std::ios::binary);
        out << "[LINOGRID_APPLICATION]\n";
    }
    std::filesystem::resize_file(big, 100 * 1024 * 1024);
    std::string garbage(65536, '\0');
    std::mt19937 random(3);
    for (char& c : garbage) {
        c = static_cast<char>(random());
    }
    const std::string garbageFile = dir.Write("garbage", garbage);
    const auto captioned = [&](const char* name, std::size_t length) {
        return dir.Write(name, "[LINOGRID_APPLICATION]\nLINOGRID_QUIT=" + std::string(length, 'W') + "\n");
    };
    const std::string longCaption = captioned("long", 100 * 1024);
    const std::string hugeCaption = captioned("huge", 1 << 20);

    struct Case {
        const char* name;
        std::string file;
        std::size_t captionLength;
    };
    const Case cases[] = {{"a directory", dir.Path(), 0},
                          {"a FIFO", fifo, 0},
                          {"/dev/zero", "/dev/zero", 0},
                          {"100 MB", big, 0},
                          {"binary garbage", garbageFile, 0},
                          {"a 100 KB caption", longCaption, 2047},
                          // Its line runs past the read limit: left out whole rather than read cut.
                          {"a 1 MB caption", hugeCaption, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As the index and as the language file it names: the program reads on, with no caption or a cut one.
        EXPECT_EQ(settings::ResolveLanguageFile(c.file.c_str(), "/opt/tt/"), "");
        EXPECT_EQ(settings::ReadQuitCaption(c.file).size(), c.captionLength);
        dir.Write("language.ini", "[LANGUAGES]\nOne=\n[One]\nINIFILE=" + c.file + "\n");
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
        TestWindow w(RECT{0, 0, 640, 480});
        std::filesystem::current_path(previous);
        w.Settle();
        const RECT corner = QuitBoxCorner(640, 480);
        EXPECT_EQ(w.Pixel(corner.left, corner.top), kYellow) << "the quit box is drawn";
    }
}
