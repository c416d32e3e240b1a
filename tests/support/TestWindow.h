// A test window on an offscreen screen of a chosen area, driven message by message.
#pragma once

#include <gtest/gtest.h>

#include "platform/Screens.h"
#include "tests/support/DialogProbe.h"
#include "tests/support/PatternOracle.h"
#include "tests/support/Pixels.h"

namespace testing_support {

class TestWindow {
public:
    explicit TestWindow(RECT area, int screen = 0)
    {
        platform::SetScreenLayout({{area, "test"}});
        dlg.SetScreen(screen);
        created = dlg.Create();
    }
    ~TestWindow() { platform::ClearScreenLayout(); }

    void Send(UINT message, WPARAM wParam = 0, CPoint pt = {}) { dlg.PumpMessage(MSG{message, wParam, 0, pt}); }
    // The queue ran empty: paint and present.
    void Settle() { dlg.Idle(); }
    std::uint32_t Pixel(int x, int y) { return dlg.DrawingSurface()->Row(y)[x] & 0xFFFFFF; }
    // Whether the window's width x height pixels are the bare pattern for that size.
    ::testing::AssertionResult ShowsPattern(int width, int height, int tolerance)
    {
        PatternOracle oracle(width, height, tolerance);
        return PixelsMatch(
            width, height, [&](int x, int y) { return Pixel(x, y); }, [&](int x, int y) { return oracle.At(x, y); });
    }
    TouchTestDlgProbe State() { return TouchTestDlgProbe{dlg}; }

    CTouchTestDlg dlg;
    bool created = false;
};

// The window tests' fixture: one window filling a Width x Height screen, created and painted.
template <int Width, int Height>
class WindowTest : public ::testing::Test {
protected:
    WindowTest() : w(RECT{0, 0, Width, Height}) { w.Settle(); }

    TestWindow w;
};

}  // namespace testing_support
