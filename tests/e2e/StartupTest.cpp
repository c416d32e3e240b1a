// The real program as a user starts it: its window's title, what it says when
// there is no display or the command line is wrong, the language chosen on the
// command line, and the language index --help names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/e2e/XSession.h"
#include "tests/support/PatternOracle.h"
#include "tests/support/TempDir.h"

// Last: Xlib's macros (None, Status) would clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace e2e;
using testing_support::TempDir;

namespace {

// Ink and BoxDrawn measure from the right and bottom edges of a screen of this size, so every
// server they look at has to be made with it.
constexpr int W = 800, H = 600;

// The title of the top-level window of process `pid` as task switchers read
// it (_NET_WM_NAME, else WM_NAME); empty while there is none.
std::string WindowTitle(Display* display, pid_t pid)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::string title;
    // Only direct children of the root are listed, so a window that a window manager had put into
    // a frame of its own would not be found.
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count && title.empty(); ++i) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        // Xlib hands back 32-bit items as unsigned long, even where that has 64 bits, so the value
        // is read through that type. A window without the property gives Success with no data,
        // hence the test of `data` before it is read.
        const bool ours = XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                             &items, &after, &data) == Success &&
                          data && items == 1 &&
                          *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid);
        // The buffer is freed whether or not the window is ours, and the pointer is cleared so
        // that the next query starts from null.
        if (data) {
            XFree(data);
            data = nullptr;
        }
        if (!ours) {
            continue;
        }
        // The length is counted in units of four bytes, so 256 allows a title of up to 1024 bytes.
        if (XGetWindowProperty(display, children[i], netName, 0, 256, False, utf8, &type, &format, &items, &after,
                               &data) == Success &&
            data) {
            title.assign(reinterpret_cast<char*>(data), items);
            XFree(data);
        }
        // The older property is asked only when the first gave no title.
        char* name = nullptr;
        if (title.empty() && XFetchName(display, children[i], &name) && name) {
            title = name;
            XFree(name);
        }
    }
    if (children) {
        XFree(children);
    }
    return title;
}

// Counts the pixels with a low byte under 0x80 in the inside of the caption's box, 68 by 38
// pixels. A black screen counts in full, 2584, so the result means something only once BoxDrawn
// holds.
int Ink(XServer& x)
{
    int dark = 0;
    for (std::uint32_t p : x.Grab(RECT{W - 134, H - 119, W - 66, H - 81})) {
        dark += (p & 0xFF) < 0x80;
    }
    return dark;
}

// Looks at the single pixel at the box's top left corner, 665,480 on this screen, just outside the
// area that Ink counts.
bool BoxDrawn(XServer& x)
{
    return x.Grab(RECT{W - 135, H - 120, W - 134, H - 119})[0] == testing_support::kYellow;
}

int Lines(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Every test runs with a user configuration directory of its own, empty unless
// the test writes an index there.
class Startup : public ::testing::Test {
protected:
    // The last argument replaces a value already set, so the index of whoever runs the tests
    // cannot decide the language.
    void SetUp() override { setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1); }
    TempDir m_config;
};

}  // namespace

TEST_F(Startup, TheWindowIsTitledTouchtest)
{
    XServer x(W, H);
    ASSERT_TRUE(x.Ok());
    Program program(x.Name(), {});
    std::string title;
    // The window comes some time after the start, so the title is asked for until it is no longer
    // empty. The lambda leaves it in `title`, which stays empty if the wait runs out.
    EXPECT_TRUE(WaitUntil([&] { return !(title = WindowTitle(x.Connection(), program.Pid())).empty(); }));
    EXPECT_EQ(title, "touchtest");
    x.MovePointer(400, 300);
    x.PressKey("Escape");
    EXPECT_EQ(program.Wait(), 0) << program.Stderr();
}

TEST_F(Startup, WithoutADisplayOneLineSaysWhichWasTriedAndWhatToDo)
{
    struct Case {
        const char* display;  // "" for none set
        std::vector<std::string> arguments;
        const char* start;
        const char* names;
    };
    // The message has to tell a display that is not set from one that was tried in vain; the
    // latter is named together with the variable it came from. Listing the screens has its own
    // opening words.
    const Case cases[] = {
        {"", {}, "touchtest: no display to show the test pattern on: ", "no display is set"},
        {"", {"--list-screens"}, "touchtest: cannot list the screens: ", "no display is set"},
        {":987", {}, "touchtest: no display to show the test pattern on: ", "':987' (DISPLAY)"},
        {":987", {"--list-screens"}, "touchtest: cannot list the screens: ", "':987' (DISPLAY)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display) + (c.arguments.empty() ? "" : " " + c.arguments[0]));
        Program program(c.display, c.arguments);
        EXPECT_EQ(program.Wait(), 4);  // could not run
        const std::string err = program.Stderr();
        EXPECT_EQ(err.rfind(c.start, 0), 0u) << err;
        EXPECT_NE(err.find(c.names), std::string::npos) << err;
        EXPECT_NE(err.find("DISPLAY=:0"), std::string::npos) << "what to do: " << err;
        EXPECT_EQ(Lines(err), 1) << err;
        // A user can do nothing with the names of the library and its video drivers, so none of
        // them may show through in the message.
        for (const char* internal : {"kmsdrm", "SDL", "not available", "XDG_RUNTIME_DIR"}) {
            EXPECT_EQ(err.find(internal), std::string::npos) << internal << " in " << err;
        }
    }
}

TEST_F(Startup, ACommandLineItCannotFollowIsAUsageError)
{
    TempDir dir;
    // Only One has a section with a locale, so the list of languages in the message shows both
    // forms: "One (xx)" and plain "Two".
    dir.Write("language.ini", "[LANGUAGES]\nOne=\nTwo=\n[One]\nLOCALE=xx\n");
    struct Case {
        std::vector<std::string> arguments;
        const char* first;  // the first line on stderr
    };
    // The third option holds an escape and a bell character, which must come out as the visible
    // text \x1B and \x07, or the message could change the title of the user's terminal. In the
    // second, the valid `-2` before the misspelt option does not help.
    const Case cases[] = {
        {{"--bogus"}, "touchtest: unknown option '--bogus'\n"},
        {{"-2", "--reprt", "r.json"}, "touchtest: unknown option '--reprt'\n"},
        {{"--x\x1b]0;owned\x07"}, "touchtest: unknown option '--x\\x1B]0;owned\\x07'\n"},
        {{"--language"}, "touchtest: option '--language' needs a value (NAME)\n"},
        {{"--language", "klingon"},
         "touchtest: unknown language 'klingon'; the languages in /LANGDIR/language.ini are One (xx), Two\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Program program("", c.arguments, dir.Path());
        EXPECT_EQ(program.Wait(), 2);
        std::string first = c.first;
        // The directory is known only when the test runs, so the table holds a marker of 8
        // characters, which is replaced by the real path here.
        if (const std::size_t at = first.find("/LANGDIR"); at != std::string::npos) {
            first.replace(at, 8, dir.Path());
        }
        const std::string err = program.Stderr();
        // Takes the first line with its newline. Without any newline, npos + 1 wraps to 0, the
        // piece is empty and the comparison fails.
        EXPECT_EQ(err.substr(0, err.find('\n') + 1), first);
        EXPECT_NE(err.find("Usage: touchtest"), std::string::npos) << err;
        EXPECT_EQ(program.Stdout(), "");
    }
    for (const char* option : {"-h", "-V"}) {
        Program program("", {option});
        EXPECT_EQ(program.Wait(), 0) << option;
        EXPECT_NE(program.Stdout().find(std::string(option) == "-h" ? "Usage: touchtest" : "touchtest 1.0.0.1"),
                  std::string::npos);
    }
}

// A hands-off time the check cannot keep: one line naming it, status 2, and no window.
TEST_F(Startup, AHandsOffTimeOutOfRangeIsOneLineAndStatus2)
{
    // The values try each way to be wrong: 0 is the excluded lower end, 3600.5 lies just above the
    // upper one, and `soon` is no number. `-2` has to be read as the option's value, although
    // alone it chooses a screen.
    for (const char* value : {"0", "-2", "soon", "3600.5"}) {
        SCOPED_TRACE(value);
        Program program("", {"--check", "--hands-off", value});
        EXPECT_EQ(program.Wait(), 2);
        // The whole of stderr is compared, so no usage text may follow the line.
        EXPECT_EQ(program.Stderr(), std::string("touchtest: option '--hands-off': '") + value +
                                        "' is no time in seconds: a number above 0 and at most 3600\n");
        EXPECT_EQ(program.Stdout(), "");
    }
}

// A separation limit the step cannot judge by is one line naming it; the step
// without a check says so first, before the usage; both status 2 and no window.
TEST_F(Startup, ASeparationLimitOfZeroOrLessIsOneLineAndStatus2)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* line;
    };
    const Case cases[] = {
        {{"--check", "--separation", "--limit", "separation=0"},
         "touchtest: option '--limit': 'separation=0': value out of range\n"},
        {{"--check", "--separation", "--limit", "separation=-3"},
         "touchtest: option '--limit': 'separation=-3': value out of range\n"},
        {{"--separation"}, "touchtest: option '--separation' goes with --check\nUsage: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Program program("", c.arguments);
        EXPECT_EQ(program.Wait(), 2);
        // Only the beginning is compared, because in the last case the usage goes on after the
        // expected text.
        EXPECT_EQ(program.Stderr().substr(0, std::string(c.line).size()), c.line);
        // The one case with a single argument is `--separation` without a check, and it alone
        // prints the usage; a limit out of range does not.
        EXPECT_EQ(program.Stderr().find("Usage: ") != std::string::npos, c.arguments.size() == 1) << program.Stderr();
        EXPECT_EQ(program.Stdout(), "");
    }
}

TEST_F(Startup, TheLanguageOnTheCommandLineOverridesTheIndex)
{
    TempDir dir;
    const std::string blank = dir.Write("blank.ini", "[LINOGRID_APPLICATION]\nLINOGRID_QUIT=\n");
    const std::string quit = dir.Write("quit.ini", "[LINOGRID_APPLICATION]\nLINOGRID_QUIT=Quit\n");
    // The index selects language 0, Plain, whose caption is empty, so words in the box can only
    // come from the option. Worded has a name and a locale that differ, so the cases can choose it
    // by either.
    dir.Write("language.ini",
              "[LANGUAGES]\nPlain=\nWorded=\n[SELECTED LANGUAGE]\nCURRENT LANGUAGE=0\n[Plain]\nINIFILE=" + blank +
                  "\nLOCALE=pl\n[Worded]\nINIFILE=" + quit + "\nLOCALE=wo_RD\n");
    struct Case {
        std::vector<std::string> arguments;
        bool caption;
    };
    // Worded is found by its name in another case, by `wo` alone from wo_RD, and by the full
    // locale in another case with an encoding after it. The screen option may stand before or
    // after the language.
    const Case cases[] = {
        {{}, false},
        {{"--language", "worded"}, true},
        {{"--language=wo"}, true},
        {{"-1", "--language", "WO_rd.UTF-8"}, true},
        {{"--language", "Plain", "-1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "no option" : c.arguments.back());
        // A new server for each case means that no pixels of the window before can be taken for
        // this one's.
        XServer x(W, H);
        ASSERT_TRUE(x.Ok());
        Program program(x.Name(), c.arguments, dir.Path());
        // The box has to be there first, since the black screen before it would pass for a
        // caption.
        ASSERT_TRUE(WaitUntil([&] { return BoxDrawn(x); }));
        if (c.caption) {
            EXPECT_TRUE(WaitUntil([&] { return Ink(x) > 10; }));
        } else {
            // An absent caption can only be shown by waiting: the case passes when 300 ms go by
            // without a dark pixel in the box.
            EXPECT_FALSE(WaitUntil([&] { return Ink(x) > 0; }, std::chrono::milliseconds(300)));
        }
        x.MovePointer(400, 300);
        x.PressKey("Escape");
        EXPECT_EQ(program.Wait(), 0) << program.Stderr();
        EXPECT_EQ(program.Stderr(), "");
    }
}

TEST_F(Startup, HelpNamesTheLanguageIndexInUse)
{
    // `nowhere` stays empty, so that a program started there finds no index in its working
    // directory.
    TempDir here, nowhere;
    const std::string user = m_config.Path() + "/touchtest/language.ini";
    struct Case {
        const char* name;
        std::string directory;
        std::string index;
    };
    here.Write("language.ini", "[LANGUAGES]\n");
    // The directory is made now because opening a file for writing does not create it. The index
    // itself is not written yet.
    std::filesystem::create_directories(m_config.Path() + "/touchtest");
    // The order matters: the second case needs the user's index to be absent, and the third shows
    // that it goes before the one beside the program once it exists.
    const Case cases[] = {
        {"the working directory's", here.Path(), here.Path() + "/language.ini"},
        {"beside the program", nowhere.Path(), TOUCHTEST_BINARY_DIR "/language.ini"},
        {"the user's", nowhere.Path(), user},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.index == user) {
            // The stream is a temporary, closed at the end of the statement, so the index is
            // complete before the program starts.
            std::ofstream(user) << "[LANGUAGES]\n";
        }
        Program program("", {"--help"}, c.directory);
        EXPECT_EQ(program.Wait(), 0);
        // The newline after the path makes sure that it is matched to its end.
        EXPECT_NE(program.Stdout().find("Language index in use: " + c.index + "\n"), std::string::npos)
            << program.Stdout();
    }
}
