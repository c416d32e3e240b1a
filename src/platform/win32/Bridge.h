// The seam between the two halves of the Windows platform. The framework's
// headers name their types as the Windows headers do (RECT, MSG, TRUE, the
// WM_ numbers), so no file can include both: the files that call Windows
// (Window.cpp, Monitors.cpp, GdiText.cpp, Session.cpp) see only this header
// of ours, and the files that implement the framework's headers see this one
// and never <windows.h>. Everything here is plain C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::win32 {

// Edges in pixels, right and bottom excluded.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// One pointer's state in one WM_POINTER message, as the pointer's data gives it.
struct PointerSample {
    std::uint32_t id = 0;
    std::int64_t device = 0;  // the source device's handle
    int x = 0;                // desktop pixels
    int y = 0;
    std::uint32_t time = 0;  // ms, the message's clock
    bool primary = false;
    bool inContact = false;
    bool canceled = false;
    bool isTouch = true;  // a finger or a pen; the mouse comes as mouse messages
};

// Where a pointer's data comes from: Windows' GetPointerInfo where it exists.
// Tests put their own in its place to feed the window what a digitizer would.
using PointerQuery = std::function<std::optional<PointerSample>(std::uint32_t pointerId)>;
void SetPointerQuery(PointerQuery query);

// A message the window procedure passed on to the program, with the numbers
// Windows gives it (the framework's message numbers are the same).
struct Event {
    unsigned message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    int x = 0;  // client pixels, for pointer messages
    int y = 0;
    std::optional<PointerSample> pointer;  // with the WM_POINTER messages
};

// The pointer messages' numbers, which the framework has no names for.
constexpr unsigned kPointerUpdate = 0x0245;
constexpr unsigned kPointerDown = 0x0246;
constexpr unsigned kPointerUp = 0x0247;
constexpr unsigned kPointerCaptureChanged = 0x024C;
// The session ending, which the window procedure answers itself.
constexpr unsigned kEndSession = 0x0016;

// One top-level window: a borderless popup whose client area is a DIB section
// of 32-bit 0x00RRGGBB pixels, the program's framebuffer.
class Window {
public:
    // Hidden, `width` x `height`; null when Windows makes no window.
    static std::unique_ptr<Window> Create(int width, int height);
    virtual ~Window() = default;

    virtual void Place(int x, int y, int width, int height, bool topmost, bool show) = 0;
    // Icons as rows of 0xAARRGGBB pixels.
    virtual void SetIcons(const std::vector<std::uint32_t>& large, int largeSize, const std::vector<std::uint32_t>& small,
                          int smallSize) = 0;
    virtual bool Minimized() const = 0;
    virtual Box Client() const = 0;  // origin (0, 0)
    virtual int Left() const = 0;    // the client area's corner, desktop pixels
    virtual int Top() const = 0;

    // The DIB's pixels, null while there is none; rows `Pitch()` bytes apart, top first.
    virtual std::uint32_t* Bits() = 0;
    virtual int Pitch() const = 0;
    virtual void Present(const std::vector<Box>& rects) = 0;

    // The next message for the program. With `wait`, sleeps until one comes or
    // the clock (MillisecondsSinceUp) reaches `untilMs`; false when none came.
    virtual bool Next(Event& event, bool wait, std::optional<double> untilMs) = 0;

    // Feeds a message to the window procedure as Windows would deliver it.
    virtual std::int64_t Deliver(unsigned message, std::uint64_t wParam, std::int64_t lParam) = 0;
};

// The performance counter's milliseconds since the first call.
double MillisecondsSinceUp();
// A message's time (GetMessageTime's clock, ms) on MillisecondsSinceUp's
// clock, and back: the two count from the same start.
std::uint32_t MessageTimeSinceUp(std::uint32_t messageTime);
std::uint32_t MessageTimeAt(std::uint32_t sinceUp);
// Whether a key (a virtual key code) is held now.
bool KeyHeld(int virtualKey);
// The double-click rectangle's size, pixels, and time, ms.
int DoubleClickWidth();
int DoubleClickHeight();
unsigned DoubleClickTime();

// A screen as EnumDisplayMonitors gives it, in the order it gives them.
struct Monitor {
    Box area;
    std::string name;      // the device name, UTF-8
    double widthMm = 0;    // from the monitor's EDID, where Windows keeps it
    double heightMm = 0;
};
std::vector<Monitor> Monitors();

// A touch device as GetPointerDevices lists it.
struct PointerDevice {
    std::int64_t handle = 0;
    std::string name;  // its product string, UTF-8
    bool direct = true;
    int monitor = -1;  // the index in Monitors() of the screen it drives
};
std::vector<PointerDevice> PointerDevices();

// The session's end: WM_ENDSESSION reaches a window of a thread of its own,
// which marks the session ending, wakes the calling thread's loop and waits
// until SessionResultsWritten, or a few seconds, before it lets Windows end
// the process. Called once, from the thread that runs the window.
void WatchSessionEnd();
bool SessionEnding();
void SessionResultsWritten();

// Text by GDI, with Windows' font linking and fallback for any script.
struct TextFont {
    std::string family;
    double pixelSize = 13;
    bool bold = false;
};
// The width and height of `utf8` on one line, pixels.
Box MeasureLine(std::string_view utf8, const TextFont& font);
// The box `utf8` takes wrapped at `width`, and its number of lines.
Box MeasureWrapped(std::string_view utf8, const TextFont& font, int width, int* lines);
// How many of `utf8`'s characters the font itself cannot show; font linking
// may still draw them from another face.
int MissingGlyphs(std::string_view utf8, const TextFont& font);
// Draws `utf8` into 32-bit 0x00RRGGBB pixels (`pitch` bytes a row, `width` x
// `height`), its top left at (x, y) of those pixels: on one line, or wrapped
// at `wrapWidth` when that is positive (centred with `centred`, cut with an
// ellipsis past the pixels' bottom with `ellipsis`). Without `opaque` only the
// glyphs are drawn over what the pixels hold.
struct TextPaint {
    std::uint32_t textColour = 0;  // 0x00RRGGBB
    std::uint32_t backgroundColour = 0xFFFFFF;
    bool opaque = true;
    int wrapWidth = 0;
    bool centred = false;
    bool ellipsis = false;
};
void PaintText(std::uint32_t* pixels, int pitch, int width, int height, int x, int y, std::string_view utf8,
               const TextFont& font, const TextPaint& paint);

}  // namespace platform::win32
