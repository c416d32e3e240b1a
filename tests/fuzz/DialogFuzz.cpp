// Fuzzes the test window through its real message route on SDL's offscreen
// driver: a screen area (empty up to 16384 pixels a side, 1 Mpixel at most,
// inverted, origins anywhere), then
// pointer, contact, key, menu, paint and display-change messages at coordinates
// anywhere in the int range. Checks: no crash and no write outside the
// framebuffer (AddressSanitizer), both flags 0 or 1 after every message; each
// input's time is bounded by the fuzzer's -timeout.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/App.h"
#include "platform/NativeWindow.h"
#include "platform/Screens.h"
#include "platform/Text.h"
#include "resources/ProgramResources.h"
#include "tests/support/DialogProbe.h"
#include "window/ResourceIds.h"

namespace {

struct FuzzApp : CWinApp {
    FuzzApp() : CWinApp(nullptr, resources::Table()) {}
    BOOL InitInstance() override { return FALSE; }
} theApp;

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_at >= m_size; }
    std::uint32_t Take(int n)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            v = (v << 8) | (m_at < m_size ? m_data[m_at++] : 0);
        }
        return v;
    }
    int Coordinate()
    {
        // Mostly on a screen, sometimes anywhere at all.
        const std::uint32_t kind = Take(1);
        if (kind < 200) {
            return static_cast<int>(Take(2) % 2200) - 100;
        }
        return static_cast<int>(Take(4));
    }
    RECT Area()
    {
        const int left = static_cast<int>(static_cast<std::int16_t>(Take(2))),
                  top = static_cast<int>(static_cast<std::int16_t>(Take(2)));
        // Mostly small, for speed; now and then a screen's size, rarely as large as 16384 x 16384.
        const std::uint32_t scale = Take(1);
        const std::uint32_t limit = scale == 255 ? 16385 : scale > 235 ? 1100 : 200;
        const int w = static_cast<int>(Take(2) % limit);
        int h = static_cast<int>(Take(2) % limit);
        // Each side reaches 16384, but not both at once: a gigabyte's canvas takes
        // seconds per paint under the sanitizers (a unit test paints that one).
        if (static_cast<long long>(w) * h > (1 << 20)) {
            h = (1 << 20) / std::max(w, 1);
        }
        const bool inverted = Take(1) > 240;
        return inverted ? RECT{left, top, left - w, top - h} : RECT{left, top, left + w, top + h};
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

void PushKey(SDL_Keycode key)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    if (!platform::InitWindowSystem(error)) {
        std::abort();
    }
    platform::FinishLoadingFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    platform::SetScreenLayout({{in.Area(), "fuzz"}});
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // One window for many inputs, as making one per input costs most of the
    // time: each input starts from the initial state on its own area.
    static std::unique_ptr<CTouchTestDlg> dlg;
    if (!dlg || dlg->IsEnded()) {
        dlg = std::make_unique<CTouchTestDlg>();
        if (!dlg->Create()) {
            std::abort();
        }
    } else {
        dlg->PumpMessage(MSG{WM_DISPLAYCHANGE, 0, 0, {}});
    }
    TouchTestDlgProbe state{*dlg};
    state.Drawn() = 0;
    state.Tracking() = 0;
    state.Tolerance() = 10;
    state.Mode() = 1;
    static const WPARAM keys[] = {VK_ESCAPE, 'C', VK_PROCESSKEY, VK_APPS, VK_F10, 'X', VK_RETURN};
    static const UINT commands[] = {32771, 32772, 32773, 32774, 32775, IDCANCEL, 0, 40000};
    for (int count = 0; count < 64 && !in.Empty() && !dlg->IsEnded(); ++count) {
        const std::uint32_t kind = in.Take(1) % 11;
        const WPARAM flags = in.Take(1) & 0x7F;
        switch (kind) {
        case 0: dlg->PumpMessage(MSG{WM_LBUTTONDOWN, flags, 0, {in.Coordinate(), in.Coordinate()}}); break;
        case 1:
        case 2: dlg->PumpMessage(MSG{WM_MOUSEMOVE, flags, 0, {in.Coordinate(), in.Coordinate()}}); break;
        case 3: dlg->PumpMessage(MSG{WM_LBUTTONUP, flags, 0, {in.Coordinate(), in.Coordinate()}}); break;
        case 4: dlg->PumpMessage(MSG{WM_LBUTTONDBLCLK, flags, 0, {in.Coordinate(), in.Coordinate()}}); break;
        case 5: {
            // The Menu key and Shift+F10 open the menu, which then waits for a key of its own.
            const WPARAM vk = keys[in.Take(1) % 7];
            if (vk == VK_APPS || vk == VK_F10) {
                PushKey(SDLK_ESCAPE);
            }
            dlg->PumpMessage(MSG{WM_KEYDOWN, vk, 0, {}});
            break;
        }
        case 6: dlg->PumpMessage(MSG{WM_COMMAND, commands[in.Take(1) % 8], 0, {}}); break;
        case 7: dlg->Idle(); break;
        case 8:
            platform::SetScreenLayout({{in.Area(), "fuzz"}});
            dlg->PumpMessage(MSG{WM_DISPLAYCHANGE, 0, 0, {}});
            break;
        case 9: {
            // The menu runs its own loop: what it will read is queued first, and
            // Escape last, so that it always closes.
            static const SDL_Keycode menuKeys[] = {SDLK_DOWN, SDLK_UP, SDLK_RETURN, SDLK_ESCAPE};
            for (std::uint32_t i = in.Take(1) % 4; i > 0; --i) {
                PushKey(menuKeys[in.Take(1) % 4]);
            }
            PushKey(SDLK_ESCAPE);
            dlg->PumpMessage(MSG{WM_CONTEXTMENU, 0, 0, {in.Coordinate(), in.Coordinate()}, (flags & 1) != 0});
            break;
        }
        case 10: {
            // A contact's change: a few ids, so that ends meet their downs, on two devices.
            static const UINT contacts[] = {WM_CONTACTDOWN, WM_CONTACTUPDATE, WM_CONTACTUP, WM_CONTACTCANCEL};
            MSG m{contacts[flags & 3], 0, 0, {in.Coordinate(), in.Coordinate()}, true};
            const std::int64_t id = in.Take(1) % 48, device = (flags >> 2) & 1;
            m.contact = CONTACT{id, device, m.pt, 0, (flags & 8) != 0};
            dlg->PumpMessage(m);
            break;
        }
        }
        if ((state.Drawn() != 0 && state.Drawn() != 1) || (state.Tracking() != 0 && state.Tracking() != 1)) {
            std::abort();
        }
    }
    return 0;
}
