/*
 * Translates between touch matrices and screens in both directions. MapTouchDevice turns a matrix
 * into a box in desktop pixels, through CoveredBox, and compares it with the screens;
 * MatrixForScreen goes the other way and builds the matrix that puts a device on one screen. A
 * matrix is nine numbers, row by row, taking a position on the device (0 to 1 each way) to a
 * position on the desktop in the same fractions. DescribeMapping and TouchMappingWarning put the
 * result into words.
 */
#include "app/TouchMapping.h"

#include <algorithm>
#include <cmath>

#include "app/Messages.h"

namespace app {

namespace {

// A matrix whose determinant is this small maps the device to a line or a point.
constexpr double kSingular = 1e-12;
// The third coordinate of a projective matrix must stay this far above zero over
// the device, or part of it maps through infinity.
constexpr double kMinimumW = 1e-9;
// How close an edge must come to a screen's to count as that screen's: a share
// of the screen's size, which absorbs a calibrated panel's small offsets.
constexpr double kEdgeTolerance = 0.01;

// The upright box around the mapped device, in desktop pixels; it keeps no trace of a turn or a
// reflection.
struct Box {
    double left, top, right, bottom;
};

double Determinant(const platform::TouchMatrix& m)
{
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// The corners of the device in desktop pixels, in order around it; false when
// some corner maps through infinity.
bool Corners(const platform::TouchMatrix& m, const RECT& desktop, double (&x)[4], double (&y)[4])
{
    const double width = static_cast<double>(desktop.right) - desktop.left;
    const double height = static_cast<double>(desktop.bottom) - desktop.top;
    const double u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        // With a last row of 0 0 1 this is 1 at each corner. It is linear in u and v, so a value
        // above the limit at all four corners stays above it across the device. The negated
        // comparison also turns away NaN.
        const double w = m[6] * u[i] + m[7] * v[i] + m[8];
        if (!(w > kMinimumW)) {
            return false;
        }
        // On a desktop 3840 wide that starts at 0, m[0] = 0.5 and m[2] = 0.5 put the left corners
        // at 1920 and the right ones at 3840.
        x[i] = desktop.left + width * (m[0] * u[i] + m[1] * v[i] + m[2]) / w;
        y[i] = desktop.top + height * (m[3] * u[i] + m[4] * v[i] + m[5]) / w;
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) {
            return false;
        }
    }
    return true;
}

bool Matches(const Box& box, const RECT& area)
{
    const double dx = kEdgeTolerance * (static_cast<double>(area.right) - area.left);
    const double dy = kEdgeTolerance * (static_cast<double>(area.bottom) - area.top);
    return std::abs(box.left - area.left) <= dx && std::abs(box.right - area.right) <= dx &&
           std::abs(box.top - area.top) <= dy && std::abs(box.bottom - area.bottom) <= dy;
}

// More of the screen than a sliver along an edge.
bool Overlaps(const Box& box, const RECT& area)
{
    const double dx = kEdgeTolerance * (static_cast<double>(area.right) - area.left);
    const double dy = kEdgeTolerance * (static_cast<double>(area.bottom) - area.top);
    // Negative when the two lie apart, which then fails the test below. Both directions must pass:
    // on a 1920x1080 screen the shared part has to be wider than 19.2 and higher than 10.8 pixels.
    const double width = std::min<double>(box.right, area.right) - std::max<double>(box.left, area.left);
    const double height = std::min<double>(box.bottom, area.bottom) - std::max<double>(box.top, area.top);
    return width > dx && height > dy;
}

std::optional<Box> CoveredBox(const std::optional<platform::TouchMatrix>& matrix, const RECT& desktop)
{
    if (!matrix || CRect(desktop).IsRectEmpty()) {
        return std::nullopt;
    }
    for (double value : *matrix) {
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    double x[4], y[4];
    const double determinant = Determinant(*matrix);
    // Corners stands last so that it has filled x and y whenever this test lets the code go on.
    if (!std::isfinite(determinant) || !(std::abs(determinant) > kSingular) || !Corners(*matrix, desktop, x, y)) {
        return std::nullopt;
    }
    // The shoelace area: a device squeezed below a pixel covers nothing to speak of.
    double area = 0;
    // The sum is twice the area, hence the half below. It is negative when a reflection reverses
    // the order of the corners, hence the absolute value.
    for (int i = 0; i < 4; ++i) {
        area += x[i] * y[(i + 1) % 4] - x[(i + 1) % 4] * y[i];
    }
    if (!std::isfinite(area) || !(std::abs(area) / 2 >= 1)) {
        return std::nullopt;
    }
    return Box{*std::min_element(x, x + 4), *std::min_element(y, y + 4), *std::max_element(x, x + 4),
               *std::max_element(y, y + 4)};
}

std::string JoinNumbers(const std::vector<std::size_t>& screens)
{
    std::string text;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        // Three screens read "1, 2 and 3", two read "1 and 2".
        text += i == 0 ? "" : i + 1 == screens.size() ? " and " : ", ";
        text += std::to_string(screens[i] + 1);
    }
    return text;
}

}  // namespace

// Tries the closest description first: a screen the box fits, then the screens it overlaps.
// `screens` in the result holds zero-based indexes in ascending order and stays empty when nothing
// is covered or the matrix gives no box.
TouchMapping MapTouchDevice(const std::optional<platform::TouchMatrix>& matrix, const RECT& desktop,
                            const std::vector<platform::ScreenInfo>& screens)
{
    TouchMapping mapping;
    const std::optional<Box> box = CoveredBox(matrix, desktop);
    if (!box) {
        mapping.coverage = screens.empty() ? Coverage::kNoScreen : Coverage::kUnknown;
        return mapping;
    }
    mapping.left = box->left;
    mapping.top = box->top;
    mapping.right = box->right;
    mapping.bottom = box->bottom;
    // The loop does not stop at the first match, because mirrored screens share one area and the
    // device drives them all.
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (Matches(*box, screens[i].area)) {
            mapping.screens.push_back(i);
        }
    }
    if (!mapping.screens.empty()) {
        mapping.coverage = Coverage::kScreen;
        return mapping;
    }
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (Overlaps(*box, screens[i].area)) {
            mapping.screens.push_back(i);
        }
    }
    // Two 1920x1080 screens side by side under an identity matrix give a box from 0,0 to
    // 3840,1080. It fits neither screen, overlaps both and matches the desktop, so it is
    // kAllScreens. A box that overlaps both but misses the desktop's edges is kPartOfScreens.
    if (mapping.screens.empty()) {
        mapping.coverage = Coverage::kNoScreen;
    } else if (screens.size() > 1 && mapping.screens.size() == screens.size() && Matches(*box, desktop)) {
        mapping.coverage = Coverage::kAllScreens;
    } else {
        mapping.coverage = Coverage::kPartOfScreens;
    }
    return mapping;
}

std::string ScreenLabel(std::size_t index, const std::vector<platform::ScreenInfo>& screens)
{
    std::string label = std::string("screen ") + std::to_string(index + 1);
    // An index past the end still gets its number, just without a name.
    if (index < screens.size() && !screens[index].name.empty()) {
        label += std::string(" (") + EscapeForMessage(screens[index].name) + ")";
    }
    return label;
}

std::string DescribeMapping(const TouchMapping& mapping, const std::vector<platform::ScreenInfo>& screens)
{
    switch (mapping.coverage) {
    // front() needs an entry, and MapTouchDevice sets kScreen only after finding one. Of several
    // mirrored screens the first is named.
    case Coverage::kScreen: return ScreenLabel(mapping.screens.front(), screens);
    case Coverage::kAllScreens: return "all screens (spread over the whole desktop)";
    case Coverage::kPartOfScreens:
        return std::string("part of screen") + (mapping.screens.size() > 1 ? "s " : " ") + JoinNumbers(mapping.screens);
    case Coverage::kNoScreen: return "no screen";
    case Coverage::kUnknown: break;
    }
    return "unknown";
}

// Combines two steps: from the panel to the picture on the screen, by the turn and reflections,
// then from the screen to its place in the desktop. A desktop without width or height gives the
// identity, which avoids dividing by zero.
platform::TouchMatrix MatrixForScreen(const RECT& screen, const RECT& desktop, const platform::ScreenTurn& turn)
{
    const double desktopWidth = static_cast<double>(desktop.right) - desktop.left;
    const double desktopHeight = static_cast<double>(desktop.bottom) - desktop.top;
    if (!(desktopWidth > 0) || !(desktopHeight > 0)) {
        return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    }
    // The picture's position (s, t), as fractions of the screen, under the panel's
    // (u, v): s = p[0] u + p[1] v + p[2], t = q[0] u + q[1] v + q[2].
    double p[3] = {1, 0, 0}, q[3] = {0, 1, 0};
    switch (turn.degrees) {
    // At 90 degrees s = 1 - v and t = u, so the panel's corner (0, 0) is the picture's (1, 0), and
    // (1, 0) is (1, 1).
    case 90: p[0] = 0, p[1] = -1, p[2] = 1, q[0] = 1, q[1] = 0, q[2] = 0; break;
    case 180: p[0] = -1, p[1] = 0, p[2] = 1, q[0] = 0, q[1] = -1, q[2] = 1; break;
    case 270: p[0] = 0, p[1] = 1, p[2] = 0, q[0] = -1, q[1] = 0, q[2] = 1; break;
    default: break;
    }
    // Reflection replaces s with 1 - s after the turn, so it acts on the picture's axis. Done
    // before a quarter turn it would flip the other one.
    if (turn.reflectX) {
        p[0] = -p[0], p[1] = -p[1], p[2] = 1 - p[2];
    }
    if (turn.reflectY) {
        q[0] = -q[0], q[1] = -q[1], q[2] = 1 - q[2];
    }
    // A 1920x1080 screen at 1920,0 on a 3840x1080 desktop has w = 0.5, h = 1, x = 0.5 and y = 0.
    // Unturned, that gives 0.5 0 0.5 0 1 0 0 0 1; turned by 90 degrees, 0 -0.5 1 1 0 0 0 0 1.
    const double w = (static_cast<double>(screen.right) - screen.left) / desktopWidth;
    const double h = (static_cast<double>(screen.bottom) - screen.top) / desktopHeight;
    const double x = (static_cast<double>(screen.left) - desktop.left) / desktopWidth;
    const double y = (static_cast<double>(screen.top) - desktop.top) / desktopHeight;
    return {w * p[0], w * p[1], x + w * p[2], h * q[0], h * q[1], y + h * q[2], 0, 0, 1};
}

// Gives an empty string unless there is at least one direct device and each of them is known to
// drive something other than exactly the chosen screen. A single device that drives it, or whose
// mapping is unknown, ends the search without a warning. Pads are skipped.
std::string TouchMappingWarning(const platform::TouchDeviceList& list, std::size_t chosen,
                                const std::vector<platform::ScreenInfo>& screens)
{
    if (list.mapper != platform::TouchMapper::kXServer || chosen >= screens.size()) {
        return {};
    }
    std::string devices;
    std::string id;
    int count = 0;
    for (const platform::TouchDevice& device : list.devices) {
        if (!device.direct) {
            continue;
        }
        const TouchMapping mapping = MapTouchDevice(device.matrix, list.desktop, screens);
        // Covering part of the chosen screen, or the whole desktop, does not count as driving it.
        const bool drives = mapping.coverage == Coverage::kScreen &&
                            std::find(mapping.screens.begin(), mapping.screens.end(), chosen) != mapping.screens.end();
        // A mapping that cannot be read may well be the right one: no warning then.
        if (drives || mapping.coverage == Coverage::kUnknown) {
            return {};
        }
        devices += count++ == 0 ? "" : ", ";
        devices += std::string("'") + EscapeForMessage(device.name) + "' (id " + std::to_string(device.id) +
                   ") drives " + DescribeMapping(mapping, screens);
        // Holds the last device's id, which is used below only when there is just one; with
        // several the command shows ID for the user to fill in.
        id = std::to_string(device.id);
    }
    if (count == 0) {
        return {};
    }
    // An unnamed screen leaves OUTPUT in the xinput command as a word to replace, while the
    // touchtest command works from the screen's number.
    const std::string output = screens[chosen].name.empty() ? "OUTPUT" : EscapeForMessage(screens[chosen].name);
    const bool one = count == 1;
    return std::string("touchtest: no touch screen drives ") + ScreenLabel(chosen, screens) + ": " + devices +
           "; to map " + (one ? "it" : "one") + " to this screen: xinput map-to-output " + (one ? id : "ID") + " " +
           output + ", or touchtest --map-touch" + (one ? "" : "=ID") + " -" + std::to_string(chosen + 1) + "\n";
}

}  // namespace app
