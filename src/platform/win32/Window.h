// The Windows half of the test window (Bridge.h's Window): the window, its DIB
// section and its window procedure.
#pragma once

#include "platform/win32/WindowsApi.h"

#include <array>
#include <deque>

#include "platform/win32/Bridge.h"

namespace platform::win32 {

class Win32Window final : public Window {
public:
    Win32Window() = default;
    ~Win32Window() override;
    bool Open(int width, int height);

    void Place(int x, int y, int width, int height, bool topmost, bool show) override;
    void SetIcons(const std::vector<std::uint32_t>& large, int largeSize, const std::vector<std::uint32_t>& small,
                  int smallSize) override;
    bool Minimized() const override;
    Box Client() const override { return Box{0, 0, m_width, m_height}; }
    int Left() const override;
    int Top() const override;
    std::uint32_t* Bits() override { return m_bits; }
    int Pitch() const override { return m_width * 4; }
    void Present(const std::vector<Box>& rects) override;
    bool Next(Event& event, bool wait, std::optional<double> untilMs) override;
    std::int64_t Deliver(unsigned message, std::uint64_t wParam, std::int64_t lParam) override;

private:
    static ATOM RegisterClass();
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Pointer(UINT message, WPARAM wParam, LPARAM lParam);
    void Queue(UINT message, WPARAM wParam, LPARAM lParam, int x = 0, int y = 0);
    void Paint();
    void Resized(WPARAM kind, int width, int height);
    // The DIB section of the client's size, selected into a memory DC.
    void MakeFrame(int width, int height);
    void DropFrame();
    // The system's press-and-hold, its flicks and its touch feedback would
    // answer touches the program rules on itself.
    void TurnOffSystemGestures();

    HWND m_hwnd = nullptr;
    HDC m_memory = nullptr;
    HBITMAP m_dib = nullptr;
    HGDIOBJ m_previous = nullptr;
    std::uint32_t* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::array<HICON, 2> m_icons{};  // large, small
    std::deque<Event> m_events;
};

// The pointer's data, from the query the tests may have put in GetPointerInfo's place.
std::optional<PointerSample> QueryPointer(std::uint32_t id);

}  // namespace platform::win32
