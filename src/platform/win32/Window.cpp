// The test window on Windows: a WS_POPUP window whose client area shows a DIB
// section the program draws into, and the window procedure that hands the
// messages the program answers on to it. The rest the procedure answers itself.
#include "platform/win32/Window.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

namespace platform::win32 {

namespace {

constexpr wchar_t kClassName[] = L"touchtest";
constexpr int kAppIconId = 128;  // the icon in the executable's resources

// Touch and pen reach the window as WM_POINTER messages; the mouse messages
// Windows makes of them too carry this signature in their extra information.
constexpr LPARAM kPenOrTouchMask = 0xFFFFFF00;
constexpr LPARAM kPenOrTouchSignature = 0xFF515700;

bool FromTouch()
{
    return (GetMessageExtraInfo() & kPenOrTouchMask) == kPenOrTouchSignature;
}

bool IsMouse(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
}

bool IsPointer(UINT message)
{
    return message == WM_POINTERDOWN || message == WM_POINTERUPDATE || message == WM_POINTERUP ||
           message == WM_POINTERCAPTURECHANGED;
}


HICON MakeIcon(const std::vector<std::uint32_t>& argb, int size)
{
    if (size <= 0 || argb.size() != static_cast<std::size_t>(size) * static_cast<std::size_t>(size)) {
        return nullptr;
    }
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = size;
    header.bV5Height = -size;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_RGB;  // 0xAARRGGBB with its alpha, as icons take it
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour =
        CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    HICON icon = nullptr;
    if (colour && mask) {
        std::copy(argb.begin(), argb.end(), static_cast<std::uint32_t*>(bits));
        ICONINFO info{TRUE, 0, 0, mask, colour};
        icon = CreateIconIndirect(&info);
    }
    if (colour) {
        DeleteObject(colour);
    }
    if (mask) {
        DeleteObject(mask);
    }
    return icon;
}

}  // namespace

ATOM Win32Window::RegisterClass()
{
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &Win32Window::Procedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(kAppIconId));
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc);
    }();
    return atom;
}

std::unique_ptr<Window> Window::Create(int width, int height)
{
    auto window = std::make_unique<Win32Window>();
    if (!window->Open(width, height)) {
        return nullptr;
    }
    return window;
}

bool Win32Window::Open(int width, int height)
{
    if (!RegisterClass()) {
        return false;
    }
    // Borderless; the system menu, never shown without a caption, lets a close
    // request of the window manager reach it as WM_CLOSE.
    m_hwnd = CreateWindowExW(0, kClassName, L"touchtest", WS_POPUP | WS_SYSMENU, 0, 0, width, height, nullptr, nullptr,
                             GetModuleHandleW(nullptr), this);
    if (!m_hwnd) {
        return false;
    }
    TurnOffSystemGestures();
    MakeFrame(width, height);
    return true;
}

Win32Window::~Win32Window()
{
    if (m_hwnd) {
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
    }
    DropFrame();
    for (HICON icon : m_icons) {
        if (icon) {
            DestroyIcon(icon);
        }
    }
}

LRESULT CALLBACK Win32Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        static_cast<Win32Window*>(create->lpCreateParams)->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

// The one switch: what the program is told of, what is answered here.
LRESULT Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsPointer(message)) {
        return Pointer(message, wParam, lParam);
    }
    if (IsMouse(message)) {
        // A touch's mouse messages are Windows' own copy of its contacts.
        if (!FromTouch()) {
            Queue(message, wParam, lParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        }
        return 0;
    }
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP: Queue(message, wParam, lParam); return 0;
    // F10 and Alt are system keys: the program takes them, no menu bar does.
    case WM_SYSKEYDOWN: Queue(WM_KEYDOWN, wParam, lParam); return 0;
    case WM_SYSKEYUP: Queue(WM_KEYUP, wParam, lParam); return 0;
    case WM_SYSCHAR: return 0;
    case WM_CLOSE:
    case WM_DISPLAYCHANGE: Queue(message, wParam, lParam); return 0;
    case WM_SIZE: Resized(wParam, LOWORD(lParam), HIWORD(lParam)); return 0;
    // The session's end is answered by the watcher's window (Bridge.h), which
    // waits for the results; this one only agrees.
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION: return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    default: return DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
}

void Win32Window::Queue(UINT message, WPARAM wParam, LPARAM lParam, int x, int y)
{
    Event event;
    event.message = message;
    event.wParam = wParam;
    event.lParam = lParam;
    event.x = x;
    event.y = y;
    m_events.push_back(event);
}

// A contact's message, with its data from the pointer query. Answered here in
// full: Windows then makes no mouse messages of it, the program makes its own.
LRESULT Win32Window::Pointer(UINT message, WPARAM wParam, LPARAM lParam)
{
    const std::uint32_t id = LOWORD(wParam);
    std::optional<PointerSample> sample = QueryPointer(id);
    if (!sample || !sample->isTouch) {
        return DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
    if (message == WM_POINTERCAPTURECHANGED) {
        sample->canceled = true;
    }
    POINT at{sample->x, sample->y};
    ScreenToClient(m_hwnd, &at);
    Queue(message, wParam, lParam, at.x, at.y);
    m_events.back().pointer = sample;
    return 0;
}

void Win32Window::Paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hwnd, &ps);
    if (m_memory) {
        GdiFlush();
        const RECT& r = ps.rcPaint;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, m_memory, r.left, r.top, SRCCOPY);
    }
    EndPaint(m_hwnd, &ps);
}

void Win32Window::Resized(WPARAM kind, int width, int height)
{
    if (kind != SIZE_MINIMIZED && (width != m_width || height != m_height)) {
        MakeFrame(width, height);
    }
    Queue(WM_SIZE, kind, MAKELPARAM(width, height));
}

void Win32Window::MakeFrame(int width, int height)
{
    DropFrame();
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    if (m_width == 0 || m_height == 0) {
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_width;
    info.bmiHeader.biHeight = -m_height;  // top row first, as the canvas draws
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;  // 0x00RRGGBB in each 32-bit word
    void* bits = nullptr;
    m_dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_memory = CreateCompatibleDC(nullptr);
    if (!m_dib || !m_memory) {
        DropFrame();
        return;
    }
    m_previous = SelectObject(m_memory, m_dib);
    m_bits = static_cast<std::uint32_t*>(bits);
}

void Win32Window::DropFrame()
{
    if (m_memory) {
        SelectObject(m_memory, m_previous);
        DeleteDC(m_memory);
    }
    if (m_dib) {
        DeleteObject(m_dib);
    }
    m_memory = nullptr;
    m_dib = nullptr;
    m_bits = nullptr;
}

void Win32Window::Place(int x, int y, int width, int height, bool topmost, bool show)
{
    const LONG_PTR exStyle = GetWindowLongPtrW(m_hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(m_hwnd, GWL_EXSTYLE, topmost ? (exStyle | WS_EX_TOPMOST) : (exStyle & ~WS_EX_TOPMOST));
    UINT flags = SWP_NOACTIVATE;
    if (show) {
        flags = SWP_SHOWWINDOW;
    }
    SetWindowPos(m_hwnd, topmost ? HWND_TOPMOST : HWND_TOP, x, y, width, height, flags);
    if (show) {
        SetForegroundWindow(m_hwnd);
    }
}

void Win32Window::SetIcons(const std::vector<std::uint32_t>& large, int largeSize,
                           const std::vector<std::uint32_t>& small, int smallSize)
{
    const std::array<HICON, 2> made{MakeIcon(large, largeSize), MakeIcon(small, smallSize)};
    SendMessageW(m_hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(made[0]));
    SendMessageW(m_hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(made[1]));
    for (HICON old : m_icons) {
        if (old) {
            DestroyIcon(old);
        }
    }
    m_icons = made;
}

void Win32Window::TurnOffSystemGestures()
{
    // The tablet service reads these flags from the window's property.
    constexpr DWORD kNoPressAndHold = 0x00000001, kNoTapFeedback = 0x00000008, kNoBarrelFeedback = 0x00000010,
                    kNoFlicks = 0x00010000;
    static const wchar_t kProperty[] = L"MicrosoftTabletPenServiceProperty";
    GlobalAddAtomW(kProperty);
    SetPropW(m_hwnd, kProperty,
             reinterpret_cast<HANDLE>(
                 static_cast<ULONG_PTR>(kNoPressAndHold | kNoTapFeedback | kNoBarrelFeedback | kNoFlicks)));
    // Windows 8 and later also draw their own feedback under a finger; the call
    // is looked up, since an older system (or Wine) may lack it.
    using SetFeedback = BOOL(WINAPI*)(HWND, int, DWORD, UINT32, const void*);
    auto set = reinterpret_cast<SetFeedback>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetWindowFeedbackSetting")));
    if (!set) {
        return;
    }
    const BOOL off = FALSE;
    // Contact visualisation, tap, double tap, press-and-hold, right tap, press-and-tap.
    for (const int kind : {1, 2, 3, 4, 5, 11}) {
        set(m_hwnd, kind, 0, sizeof off, &off);
    }
}

bool Win32Window::Minimized() const
{
    return IsIconic(m_hwnd) != 0;
}

int Win32Window::Left() const
{
    POINT corner{0, 0};
    ClientToScreen(m_hwnd, &corner);
    return corner.x;
}

int Win32Window::Top() const
{
    POINT corner{0, 0};
    ClientToScreen(m_hwnd, &corner);
    return corner.y;
}

// Only the rectangles that changed go to the screen.
void Win32Window::Present(const std::vector<Box>& rects)
{
    if (!m_memory || rects.empty()) {
        return;
    }
    GdiFlush();
    HDC dc = GetDC(m_hwnd);
    for (const Box& r : rects) {
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, m_memory, r.left, r.top, SRCCOPY);
    }
    ReleaseDC(m_hwnd, dc);
}

bool Win32Window::Next(Event& event, bool wait, std::optional<double> untilMs)
{
    // Once without waiting; with `wait`, once more after the first wake-up,
    // whatever woke it: a message for the thread alone (the session's end) is
    // the caller's to look into too.
    for (int pass = 0; pass < 2; ++pass) {
        MSG msg;
        while (m_events.empty() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!m_events.empty()) {
            event = std::move(m_events.front());
            m_events.pop_front();
            return true;
        }
        if (!wait || pass == 1) {
            return false;
        }
        DWORD timeout = INFINITE;
        if (untilMs) {
            const double left = *untilMs - MillisecondsSinceUp();
            if (left <= 0) {
                return false;
            }
            timeout = static_cast<DWORD>(left) + 1;
        }
        if (MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_TIMEOUT) {
            return false;
        }
    }
    return false;
}

std::int64_t Win32Window::Deliver(unsigned message, std::uint64_t wParam, std::int64_t lParam)
{
    return SendMessageW(m_hwnd, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
}

}  // namespace platform::win32
