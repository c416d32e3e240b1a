// Basic types of the framework the program is written against: integers,
// colours, points and rectangles, strings, and the messages a window answers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using BYTE = std::uint8_t;
using UINT = unsigned int;
using BOOL = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// 0x00BBGGRR, as the program writes its colours.
using COLORREF = std::uint32_t;
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Text in UTF-8, the program's code page.
using CString = std::string;
using CStringArray = std::vector<std::string>;

struct CPoint {
    int x = 0;
    int y = 0;
    constexpr CPoint() = default;
    constexpr CPoint(int px, int py) : x(px), y(py) {}
    friend constexpr bool operator==(CPoint, CPoint) = default;
};

// Edges in pixels; right and bottom are excluded.
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend constexpr bool operator==(const RECT&, const RECT&) = default;
};

struct CRect : RECT {
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) : RECT(r) {}
    // Computed in 64 bits: edges may lie anywhere in the int range.
    constexpr long long Width() const { return static_cast<long long>(right) - left; }
    constexpr long long Height() const { return static_cast<long long>(bottom) - top; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
};

// One contact of a touch screen at one moment, as the contact messages carry it.
struct CONTACT {
    std::int64_t id = 0;      // the window system's id, unique among the contacts down on its device
    std::int64_t device = 0;  // the touch device it came from
    CPoint pt;                // client pixels
    std::uint32_t time = 0;   // milliseconds, the window system's clock
    // The first contact down while no other was; after it no other is primary
    // until all are up. The primary contact also arrives as the mouse does.
    bool primary = false;
};

// A message as the modal loop hands it on. `pt` carries pointer positions in
// client pixels at full int range, where a packed lParam would cut them to 16 bits.
struct MSG {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    CPoint pt;
    bool touch = false;    // made from a touch rather than a mouse or keys
    CONTACT contact = {};  // the contact messages', and the touch a touch's mouse message comes from
};

// Message numbers.
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;  // the wake-up a window asked for is due
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
// Contact messages, numbers of this framework's own: one for each change of each
// touch contact, primary or not, with MSG::contact. A contact ends with either
// WM_CONTACTUP (it lifted) or WM_CONTACTCANCEL (it was lost or taken, and ends
// where it last was); the primary contact's mouse messages follow its own.
constexpr UINT WM_CONTACTDOWN = 0x0240;
constexpr UINT WM_CONTACTUPDATE = 0x0241;
constexpr UINT WM_CONTACTUP = 0x0242;
constexpr UINT WM_CONTACTCANCEL = 0x0243;
// A contact nothing was heard of for a long while is stuck: it stays down, but
// is no longer the primary (WM_CANCELMODE follows when it was); its next
// WM_CONTACTUPDATE ends that. MSG::contact says whether it was the primary.
constexpr UINT WM_CONTACTSTUCK = 0x0244;

// Pointer message flags (wParam): buttons held and modifier keys.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr WPARAM MK_XBUTTON1 = 0x0020;
constexpr WPARAM MK_XBUTTON2 = 0x0040;

// Virtual key codes (wParam of WM_KEYDOWN). Letters and digits are their ASCII capitals.
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_APPS = 0x5D;
constexpr WPARAM VK_F10 = 0x79;
constexpr WPARAM VK_PROCESSKEY = 0xE5;

// Command ids of the dialog itself.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// WM_SETICON's wParam.
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// SetWindowPos flags.
constexpr UINT SWP_SHOWWINDOW = 0x0040;

// TrackPopupMenu flags.
constexpr UINT TPM_LEFTALIGN = 0x0000;

// GetSystemMetrics indices.
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;

// Text alignment flags.
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_CENTER = 6;

// Pen styles.
constexpr int PS_SOLID = 0;
