// Which screen a touch device's matrix puts it on, and the start-up warning.
#include "app/TouchMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using app::Coverage;
using platform::ScreenInfo;
using platform::TouchMatrix;

namespace {

// Row by row, a 3x3 matrix that takes device positions from 0 to 1 to fractions of the desktop;
// the identity therefore spreads a device over all of it.
constexpr TouchMatrix kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The desktop is the box around its screens. A screen's place in the vector, plus one, is the
// number the texts show.
struct Layout {
    const char* name;
    RECT desktop;
    std::vector<ScreenInfo> screens;
};

// One, two and three screens on an X root; and a desktop that reaches left of
// the origin, as other window systems lay screens out.
const Layout kOne{"one", {0, 0, 1920, 1080}, {{{0, 0, 1920, 1080}, "A"}}};
// B is 56 pixels shorter than the desktop, so there is a strip below it, from y 1024 to 1080, that
// belongs to no screen.
const Layout kTwo{"two", {0, 0, 3200, 1080}, {{{0, 0, 1920, 1080}, "A"}, {{1920, 0, 3200, 1024}, "B"}}};
const Layout kThree{"three",
                    {0, 0, 4000, 1080},
                    {{{0, 0, 1920, 1080}, "A"}, {{1920, 0, 3200, 1024}, "B"}, {{3200, 0, 4000, 600}, "C"}}};
// The desktop's origin has to be subtracted before fractions are taken: M starts at (0 + 1280) /
// 3200 = 0.4 across and (0 + 200) / 1280 = 0.15625 down.
const Layout kNegative{
    "negative", {-1280, -200, 1920, 1080}, {{{-1280, -200, 0, 824}, "L"}, {{0, 0, 1920, 1080}, "M"}}};

// The matrix that spreads the device over `area` of `desktop`, written out as
// `xinput map-to-output` writes it for an output turned `degrees`
// counter-clockwise; then, when asked, mirrored in x within the output.
TouchMatrix Written(const RECT& area, const RECT& desktop, int degrees, bool reflectX = false)
{
    // The divisions are in double, since whole numbers would cut the fractions to 0. For B of the
    // two-screen layout they give x = 0.6, y = 0, w = 0.4 and h = 1024 / 1080.
    const double dw = desktop.right - desktop.left, dh = desktop.bottom - desktop.top;
    const double x = (area.left - desktop.left) / dw, y = (area.top - desktop.top) / dh;
    const double w = (area.right - area.left) / dw, h = (area.bottom - area.top) / dh;
    TouchMatrix m{};
    // A quarter turn swaps the axes, so w and h move off the diagonal, and an offset becomes the
    // far edge where its axis runs backwards. At 90 the device's corner (0, 0) lands on (x + w,
    // y), the output's top right. Other angles leave the matrix all zeros, so callers pass only
    // these four.
    switch (degrees) {
    case 0: m = {w, 0, x, 0, h, y, 0, 0, 1}; break;
    case 90: m = {0, -w, x + w, h, 0, y, 0, 0, 1}; break;
    case 180: m = {-w, 0, x + w, 0, -h, y + h, 0, 0, 1}; break;
    case 270: m = {0, w, x, -h, 0, y + h, 0, 0, 1}; break;
    }
    if (reflectX) {
        // x' = x + w - (x' - x): the first row mirrored within the output.
        m = {-m[0], -m[1], 2 * x + w - m[2], m[3], m[4], m[5], 0, 0, 1};
    }
    return m;
}

// Runs the two steps a user's text depends on, matrix to mapping and mapping to words, so the
// tables below can compare plain strings.
std::string Describe(const std::optional<TouchMatrix>& m, const Layout& layout)
{
    return app::DescribeMapping(app::MapTouchDevice(m, layout.desktop, layout.screens), layout.screens);
}

}  // namespace

TEST(TouchMapping, TheIdentityIsTheOnlyScreenOrAllOfThem)
{
    EXPECT_EQ(Describe(kIdentity, kOne), "screen 1 (A)");
    EXPECT_EQ(Describe(kIdentity, kTwo), "all screens (spread over the whole desktop)");
    EXPECT_EQ(Describe(kIdentity, kThree), "all screens (spread over the whole desktop)");
    EXPECT_EQ(Describe(kIdentity, kNegative), "all screens (spread over the whole desktop)");
    // The mapping's indexes count from 0, unlike the numbers in the texts, and its edges are in
    // desktop pixels: a fraction of 1 becomes 4000.
    const app::TouchMapping all = app::MapTouchDevice(kIdentity, kThree.desktop, kThree.screens);
    EXPECT_EQ(all.screens, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(all.right, 4000);
}

TEST(TouchMapping, MappedToEachScreenTurnedOrReflected)
{
    // Eight screens, four turns and two reflections make 64 matrices. Turning or mirroring changes
    // which corner goes where but not the rectangle covered, so each must be recognised as exactly
    // its own screen.
    for (const Layout* layout : {&kOne, &kTwo, &kThree, &kNegative}) {
        for (std::size_t i = 0; i < layout->screens.size(); ++i) {
            for (int degrees : {0, 90, 180, 270}) {
                for (bool reflect : {false, true}) {
                    SCOPED_TRACE(std::string(layout->name) + " screen " + std::to_string(i + 1) + " at " +
                                 std::to_string(degrees) + (reflect ? " reflected" : ""));
                    const TouchMatrix m = Written(layout->screens[i].area, layout->desktop, degrees, reflect);
                    const app::TouchMapping mapping = app::MapTouchDevice(m, layout->desktop, layout->screens);
                    EXPECT_EQ(mapping.coverage, Coverage::kScreen);
                    EXPECT_EQ(mapping.screens, std::vector<std::size_t>{i});
                    EXPECT_EQ(app::DescribeMapping(mapping, layout->screens), app::ScreenLabel(i, layout->screens));
                }
            }
        }
    }
}

TEST(TouchMapping, PartsAndOutsides)
{
    // The last rows cannot be turned into a rectangle. A sliver of 1e-5 is 0.032 pixels wide on
    // this desktop; a matrix with two equal rows flattens the device to a line; the bottom row -2,
    // 0, 1 makes the divisor 1 - 2x, which is zero in the middle of the device; and a divisor of
    // -1 is negative throughout. These must read as unknown, not as no screen.
    struct Case {
        const char* what;
        const Layout& layout;
        std::optional<TouchMatrix> matrix;
        const char* expected;
    };
    // Worked in pixels: "across 1 and 2" runs from 0.3 * 3200 = 960 to 2560, and the gap row from
    // y 1026 to 1080, just under B's bottom edge at 1024. The calibrated panel covers 1924 to 3199
    // by 2 to 1022, at most 4 pixels off B's edges, and still counts as the whole screen. The
    // projective row divides by 2, which leaves 0.6 by 1, screen A. Twice the desktop overshoots
    // the screen's edges, so it is only a part.
    const Case cases[] = {
        {"left half of one", kOne, TouchMatrix{0.5, 0, 0, 0, 1, 0, 0, 0, 1}, "part of screen 1"},
        {"left half of two", kTwo, TouchMatrix{0.5, 0, 0, 0, 1, 0, 0, 0, 1}, "part of screen 1"},
        {"across 1 and 2", kTwo, TouchMatrix{0.5, 0, 0.3, 0, 1, 0, 0, 0, 1}, "part of screens 1 and 2"},
        {"top half of three", kThree, TouchMatrix{1, 0, 0, 0, 0.5, 0, 0, 0, 1}, "part of screens 1, 2 and 3"},
        {"twice the desktop", kOne, TouchMatrix{2, 0, 0, 0, 2, 0, 0, 0, 1}, "part of screen 1"},
        {"right of the desktop", kTwo, TouchMatrix{1, 0, 2, 0, 1, 0, 0, 0, 1}, "no screen"},
        {"above the desktop", kNegative, TouchMatrix{1, 0, 0, 0, 1, -3, 0, 0, 1}, "no screen"},
        {"the gap below B", kTwo, TouchMatrix{0.4, 0, 0.6, 0, 0.05, 0.95, 0, 0, 1}, "no screen"},
        // A calibrated panel sits a few pixels off its screen's edges.
        {"screen 2, calibrated", kTwo,
         TouchMatrix{1275.0 / 3200, 0, 1924.0 / 3200, 0, 1020.0 / 1080, 2.0 / 1080, 0, 0, 1}, "screen 2 (B)"},
        {"a projective matrix on screen 1", kTwo, TouchMatrix{1.2, 0, 0, 0, 2, 0, 0, 0, 2}, "screen 1 (A)"},
        // Nothing to read, or nothing a device could cover.
        {"no matrix", kTwo, std::nullopt, "unknown"},
        {"all zeros", kTwo, TouchMatrix{}, "unknown"},
        {"onto a line", kTwo, TouchMatrix{1, 1, 0, 1, 1, 0, 0, 0, 1}, "unknown"},
        {"onto a point", kTwo, TouchMatrix{0, 0, 0.5, 0, 0, 0.5, 0, 0, 1}, "unknown"},
        {"a sliver below a pixel", kTwo, TouchMatrix{1e-5, 0, 0, 0, 1e-5, 0, 0, 0, 1}, "unknown"},
        {"NaN", kTwo, TouchMatrix{kNaN, 0, 0, 0, 1, 0, 0, 0, 1}, "unknown"},
        {"infinite", kTwo, TouchMatrix{1, 0, kInf, 0, 1, 0, 0, 0, 1}, "unknown"},
        {"huge", kTwo, TouchMatrix{1e300, 0, 0, 0, 1e300, 0, 0, 0, 1}, "unknown"},
        {"through infinity", kTwo, TouchMatrix{1, 0, 0, 0, 1, 0, -2, 0, 1}, "unknown"},
        {"behind the viewer", kTwo, TouchMatrix{1, 0, 0, 0, 1, 0, 0, 0, -1}, "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Describe(c.matrix, c.layout), c.expected);
    }
}

TEST(TouchMapping, ADesktopWithoutScreensOrSize)
{
    // Without screens the answer is no screen even when the matrix and the desktop are missing
    // too, so that test comes before the others. With a screen present, a desktop of no width or
    // height gives unknown, because fractions of it mean nothing.
    EXPECT_EQ(app::MapTouchDevice(kIdentity, RECT{0, 0, 1920, 1080}, {}).coverage, Coverage::kNoScreen);
    EXPECT_EQ(app::MapTouchDevice(std::nullopt, RECT{}, {}).coverage, Coverage::kNoScreen);
    EXPECT_EQ(app::MapTouchDevice(kIdentity, RECT{}, kOne.screens).coverage, Coverage::kUnknown);
    EXPECT_EQ(app::MapTouchDevice(kIdentity, RECT{5, 5, 5, 900}, kOne.screens).coverage, Coverage::kUnknown);
}

TEST(TouchMapping, MirroredScreensAreBothDriven)
{
    const std::vector<ScreenInfo> mirrored{{{0, 0, 1920, 1080}, "A"}, {{0, 0, 1920, 1080}, "B"}};
    // Both screens have the same area, so the one rectangle matches both. The coverage stays that
    // of a whole screen although two indexes are listed.
    const app::TouchMapping mapping = app::MapTouchDevice(kIdentity, RECT{0, 0, 1920, 1080}, mirrored);
    EXPECT_EQ(mapping.coverage, Coverage::kScreen);
    EXPECT_EQ(mapping.screens, (std::vector<std::size_t>{0, 1}));
}

// The matrix written for a screen is the one xinput writes, turned as the screen is.
TEST(TouchMapping, TheMatrixForAScreenIsTheOneXinputWrites)
{
    for (const Layout* layout : {&kTwo, &kThree, &kNegative}) {
        for (const ScreenInfo& screen : layout->screens) {
            for (int degrees : {0, 90, 180, 270}) {
                for (bool reflect : {false, true}) {
                    SCOPED_TRACE(std::string(layout->name) + " " + screen.name + " at " + std::to_string(degrees) +
                                 (reflect ? " reflected" : ""));
                    const TouchMatrix got =
                        app::MatrixForScreen(screen.area, layout->desktop, {degrees, reflect, false});
                    const TouchMatrix want = Written(screen.area, layout->desktop, degrees, reflect);
                    // The two sides may round differently in the last digits, so the elements are
                    // compared within 1e-12 and not for equality.
                    for (int k = 0; k < 9; ++k) {
                        EXPECT_NEAR(got[k], want[k], 1e-12) << "element " << k;
                    }
                }
            }
        }
    }
    // Reflected in y is turned half-way and reflected in x.
    const TouchMatrix y = app::MatrixForScreen(kTwo.screens[1].area, kTwo.desktop, {0, false, true});
    // The half turn makes the first row -w, 0, x + w, and the mirror turns it back into w, 0, x.
    // What remains is the second row 0, -h, y + h, a flip in y alone.
    const TouchMatrix xy = app::MatrixForScreen(kTwo.screens[1].area, kTwo.desktop, {180, true, false});
    for (int k = 0; k < 9; ++k) {
        EXPECT_NEAR(y[k], xy[k], 1e-12) << "element " << k;
    }
    // No desktop to take fractions of: the identity, never a division by zero.
    EXPECT_EQ(app::MatrixForScreen(RECT{0, 0, 10, 10}, RECT{}), kIdentity);
}

namespace {

platform::TouchDevice Device(std::int64_t id, const char* name, bool direct, std::optional<TouchMatrix> matrix)
{
    return {id, name, direct, matrix};
}

// `chosen` is an index from 0, so 1 asks about screen 2. An empty result means that there is
// nothing to warn about.
std::string Warning(std::vector<platform::TouchDevice> devices, std::size_t chosen, const Layout& layout = kTwo,
                    platform::TouchMapper mapper = platform::TouchMapper::kXServer)
{
    return app::TouchMappingWarning({mapper, std::move(devices), layout.desktop}, chosen, layout.screens);
}

}  // namespace

TEST(TouchMappingWarning, OneLineWhenNoPanelDrivesTheChosenScreen)
{
    // With a single panel the advice can name its id, 11, and leaves the id out of --map-touch.
    // The -2 is the chosen index plus one, as the command line counts screens.
    EXPECT_EQ(
        Warning({Device(11, "ELAN Touchscreen", true, kIdentity)}, 1),
        "touchtest: no touch screen drives screen 2 (B): 'ELAN Touchscreen' (id 11) drives all screens (spread "
        "over the whole desktop); to map it to this screen: xinput map-to-output 11 B, or touchtest --map-touch -2\n");
    // B's matrix is turned by 90 degrees, so the silent cases below also show that a turned panel
    // counts as driving its screen. With two panels the advice above them cannot pick one and says
    // ID instead.
    const TouchMatrix onA = Written(kTwo.screens[0].area, kTwo.desktop, 0);
    const TouchMatrix onB = Written(kTwo.screens[1].area, kTwo.desktop, 90);
    EXPECT_EQ(
        Warning({Device(11, "one", true, onA), Device(12, "two", true, TouchMatrix{1, 0, 5, 0, 1, 0, 0, 0, 1})}, 1),
        "touchtest: no touch screen drives screen 2 (B): 'one' (id 11) drives screen 1 (A), 'two' (id 12) "
        "drives no screen; to map one to this screen: xinput map-to-output ID B, or touchtest --map-touch=ID -2\n");
    // A name that would break the line, and a screen without one.
    const Layout unnamed{"unnamed", kTwo.desktop, {{kTwo.screens[0].area, ""}, {kTwo.screens[1].area, ""}}};
    // The newline and the escape character are written out as visible text, so a device name can
    // neither split the line nor send a control sequence to the terminal. For a screen without a
    // name the command shows the placeholder OUTPUT.
    const std::string line = Warning({Device(7, "evil\nname\x1b[2J", true, onA)}, 1, unnamed);
    EXPECT_EQ(line,
              "touchtest: no touch screen drives screen 2: 'evil\\nname\\x1B[2J' (id 7) drives screen 1; to map it "
              "to this screen: xinput map-to-output 7 OUTPUT, or touchtest --map-touch -2\n");
    // Nothing to say: a panel drives the screen; none is a screen; a mapping
    // cannot be read; the compositor maps; the screen is not there.
    EXPECT_EQ(Warning({Device(11, "a", true, onB)}, 1), "");
    // One panel on the chosen screen is enough, wherever the others point.
    EXPECT_EQ(Warning({Device(11, "a", true, onA), Device(12, "b", true, onB)}, 1), "");
    EXPECT_EQ(Warning({Device(11, "a", true, kIdentity)}, 0, kOne), "");
    EXPECT_EQ(Warning({}, 1), "");
    // A pad is not a touch screen, so its mapping gives no cause for a warning.
    EXPECT_EQ(Warning({Device(13, "pad", false, kIdentity)}, 1), "");
    // The second panel's mapping is unknown and might be the chosen screen, so claiming that none
    // drives it would be a guess.
    EXPECT_EQ(Warning({Device(11, "a", true, onA), Device(12, "b", true, std::nullopt)}, 1), "");
    EXPECT_EQ(Warning({Device(11, "a", true, onA)}, 1, kTwo, platform::TouchMapper::kCompositor), "");
    EXPECT_EQ(Warning({Device(11, "a", true, onA)}, 1, kTwo, platform::TouchMapper::kUnknown), "");
    // Index 5 is beyond the two screens, so it must be checked before the screen's name is looked
    // up.
    EXPECT_EQ(Warning({Device(11, "a", true, onA)}, 5), "");
}
