// The floor touchtest.exe is measured against under Wine: the least a Win32
// program does to show what it shows. A topmost popup covering the primary
// monitor over a DIB section filled with the field; while the left button is
// held, a white trace from each move to the next, copied to the window at
// once. Escape ends it.
#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr DWORD kField = 0x005700;
constexpr DWORD kTrace = 0xFFFFFF;

struct Frame {
    HDC memory = nullptr;
    DWORD* bits = nullptr;
    int width = 0, height = 0;
    bool down = false;
    POINT last{};
};
Frame g_frame;

// A straight 3-pixel-wide trace from `from` to `to`, copied to `window`.
void Trace(HWND window, POINT from, POINT to)
{
    const int steps = static_cast<int>(std::max({std::abs(to.x - from.x), std::abs(to.y - from.y), 1L}));
    for (int i = 0; i <= steps; ++i) {
        const int x = static_cast<int>(from.x + (to.x - from.x) * i / steps);
        const int y = static_cast<int>(from.y + (to.y - from.y) * i / steps);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (x + dx >= 0 && x + dx < g_frame.width && y + dy >= 0 && y + dy < g_frame.height) {
                    g_frame.bits[(y + dy) * g_frame.width + x + dx] = kTrace;
                }
            }
        }
    }
    const long left = std::min(from.x, to.x) - 1, top = std::min(from.y, to.y) - 1;
    const long right = std::max(from.x, to.x) + 2, bottom = std::max(from.y, to.y) + 2;
    HDC dc = GetDC(window);
    BitBlt(dc, left, top, right - left, bottom - top, g_frame.memory, left, top, SRCCOPY);
    ReleaseDC(window, dc);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_LBUTTONDOWN: g_frame.down = true; g_frame.last = at; SetCapture(window); return 0;
    case WM_LBUTTONUP: g_frame.down = false; ReleaseCapture(); return 0;
    case WM_MOUSEMOVE:
        if (g_frame.down) {
            Trace(window, g_frame.last, at);
            g_frame.last = at;
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            DestroyWindow(window);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        BitBlt(dc, 0, 0, g_frame.width, g_frame.height, g_frame.memory, 0, 0, SRCCOPY);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    g_frame.width = GetSystemMetrics(SM_CXSCREEN);
    g_frame.height = GetSystemMetrics(SM_CYSCREEN);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), g_frame.width, -g_frame.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    g_frame.bits = static_cast<DWORD*>(bits);
    std::fill(g_frame.bits, g_frame.bits + g_frame.width * g_frame.height, kField);
    g_frame.memory = CreateCompatibleDC(nullptr);
    SelectObject(g_frame.memory, bitmap);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"floor";
    RegisterClassW(&windowClass);
    CreateWindowExW(WS_EX_TOPMOST, L"floor", L"floor", WS_POPUP | WS_VISIBLE, 0, 0, g_frame.width, g_frame.height,
                    nullptr, nullptr, instance, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
