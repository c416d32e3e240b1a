#include "platform/sdl/Events.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>

#include "platform/App.h"
#include "platform/NativeWindow.h"
#include "platform/Wnd.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/System.h"
#include "platform/sdl/WaylandPresenter.h"
#include "platform/sdl/WaylandTouch.h"
#include "platform/sdl/X11.h"

namespace platform::sdl {

namespace {

WPARAM VirtualKey(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<WPARAM>('A' + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<WPARAM>('0' + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return 0x70 + static_cast<WPARAM>(key - SDLK_F1);
    }
    switch (key) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_APPLICATION:
    case SDLK_MENU: return VK_APPS;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    default: return 0;
    }
}

// Shift and Ctrl, as pointer messages carry them.
WPARAM ModifierFlags()
{
    const SDL_Keymod mods = SDL_GetModState();
    WPARAM flags = 0;
    if (mods & KMOD_SHIFT) {
        flags |= MK_SHIFT;
    }
    if (mods & KMOD_CTRL) {
        flags |= MK_CONTROL;
    }
    return flags;
}

// Buttons held and modifier keys, as pointer messages carry them.
WPARAM PointerFlags(Uint32 buttons)
{
    WPARAM flags = ModifierFlags();
    if (buttons & SDL_BUTTON_LMASK) {
        flags |= MK_LBUTTON;
    }
    if (buttons & SDL_BUTTON_RMASK) {
        flags |= MK_RBUTTON;
    }
    if (buttons & SDL_BUTTON_MMASK) {
        flags |= MK_MBUTTON;
    }
    if (buttons & SDL_BUTTON_X1MASK) {
        flags |= MK_XBUTTON1;
    }
    if (buttons & SDL_BUTTON_X2MASK) {
        flags |= MK_XBUTTON2;
    }
    return flags;
}

bool Key(const SDL_KeyboardEvent& e, MSG& msg)
{
    msg.message = e.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP;
    msg.wParam = VirtualKey(e.keysym.sym);
    msg.lParam = static_cast<LPARAM>(1 | (e.keysym.scancode << 16) | (e.repeat ? 1 << 30 : 0));
    return msg.wParam != 0;
}

bool WindowEvent(const SDL_WindowEvent& e, SdlWindow& window, MSG& msg)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED: window.PresentAll(); return false;
    case SDL_WINDOWEVENT_MOVED: window.Moved(); return false;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        window.SurfaceLost();
        msg.message = WM_SIZE;
        return true;
    case SDL_WINDOWEVENT_CLOSE: msg.message = WM_CLOSE; return true;
    default: return false;
    }
}

// The screen's pixel density, from the size it reports; where it reports none
// (or one no screen has), 96 pixels per inch.
double PixelsPerMm(SDL_Window* window)
{
    constexpr double kFallback = kFallbackPixelsPerInch / kMillimetresPerInch;
    const int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
    float horizontal = 0, vertical = 0;
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &horizontal, &vertical) != 0) {
        return kFallback;
    }
    const double dpi = (static_cast<double>(horizontal) + vertical) / 2;
    return dpi >= 20 && dpi <= 2000 ? dpi / kMillimetresPerInch : kFallback;
}

// Input events as SDL offered them to its queue, and as the program took them
// from it; SDL drops an event silently when its queue is full.
std::atomic<std::uint64_t> g_inputOffered{0};
std::uint64_t g_inputTaken = 0;
bool g_counting = false;

// Keys, mouse and fingers: the events that are the user's input. Window events
// are left out, for SDL removes some of them from the queue itself when a newer
// one makes them stale.
constexpr std::pair<Uint32, Uint32> kInputRanges[] = {
    {SDL_KEYDOWN, SDL_KEYUP}, {SDL_MOUSEMOTION, SDL_MOUSEWHEEL}, {SDL_FINGERDOWN, SDL_FINGERMOTION}};

bool IsInput(Uint32 type)
{
    for (const auto& [first, last] : kInputRanges) {
        if (type >= first && type <= last) {
            return true;
        }
    }
    return false;
}

// SDL's event watch, which sees each event before SDL tries to queue it.
int CountOffered(void*, SDL_Event* event)
{
    if (IsInput(event->type)) {
        g_inputOffered.fetch_add(1, std::memory_order_relaxed);
    }
    return 0;
}

// SDL's double-click time, which its mouse uses too: 500 ms unless set.
Uint32 DoubleClickTime()
{
    const char* hint = SDL_GetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME);
    const int ms = hint ? std::atoi(hint) : 0;
    return ms > 0 ? static_cast<Uint32>(ms) : 500;
}

}  // namespace

std::optional<std::vector<SDL_FingerID>> SdlFingersDown(SDL_TouchID device)
{
    SDL_Event queued;
    if (SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_FINGERDOWN, SDL_FINGERMOTION) != 0) {
        return std::nullopt;
    }
    bool known = false;
    for (int i = 0; i < SDL_GetNumTouchDevices() && !known; ++i) {
        known = SDL_GetTouchDevice(i) == device;
    }
    if (!known) {
        return std::nullopt;
    }
    std::vector<SDL_FingerID> ids;
    const int count = SDL_GetNumTouchFingers(device);
    for (int i = 0; i < count; ++i) {
        if (const SDL_Finger* finger = SDL_GetTouchFinger(device, i)) {
            ids.push_back(finger->id);
        }
    }
    return ids;
}

bool EventTranslator::Button(const SDL_MouseButtonEvent& e, MSG& msg)
{
    // Touches arrive as contacts, never as the mouse SDL makes of them.
    if (e.which == SDL_TOUCH_MOUSEID) {
        return false;
    }
    const Uint32 mask = SDL_BUTTON(e.button);
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    m_buttons = down ? (m_buttons | mask) : (m_buttons & ~mask);
    msg.wParam = PointerFlags(m_buttons);
    msg.pt = CPoint(e.x, e.y);
    switch (e.button) {
    case SDL_BUTTON_LEFT:
        msg.message = !down ? WM_LBUTTONUP : DoubleClick(msg.pt, e.clicks) ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        return true;
    case SDL_BUTTON_RIGHT: msg.message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; return true;
    default: return false;
    }
}

// SDL counts a press as the second of a double click within its double-click
// time and 32 pixels of the first. It is one here only inside a rectangle of
// SM_CXDOUBLECLK x SM_CYDOUBLECLK pixels centred on the first press, right and
// bottom edges excluded as for every rectangle: with 4 x 4, from 2 pixels left
// of and above it to 1 pixel right of and below it. A double click is the end
// of its pair: the press after it starts a new one.
bool EventTranslator::DoubleClick(CPoint at, Uint8 clicks)
{
    const long long w = GetSystemMetrics(SM_CXDOUBLECLK), h = GetSystemMetrics(SM_CYDOUBLECLK);
    const long long left = static_cast<long long>(m_press.at.x) - w / 2;
    const long long top = static_cast<long long>(m_press.at.y) - h / 2;
    const bool near = at.x >= left && at.x < left + w && at.y >= top && at.y < top + h;
    const bool isDouble = clicks >= 2 && m_press.valid && near;
    m_press = isDouble ? Press{} : Press{true, at};
    return isDouble;
}

bool EventTranslator::Motion(const SDL_MouseMotionEvent& e, MSG& msg)
{
    // Touches arrive as contacts: neither the mouse SDL makes of them nor, under
    // XWayland, the X pointer that follows a finger while it is down is drawn again.
    if (e.which == SDL_TOUCH_MOUSEID || m_contacts.AnyDown()) {
        return false;
    }
    m_buttons = e.state;
    msg.message = WM_MOUSEMOVE;
    msg.wParam = PointerFlags(m_buttons);
    msg.pt = CPoint(e.x, e.y);
    return true;
}

void EventTranslator::Translate(const SDL_Event& event, const WindowFrame& frame, std::deque<MSG>& out)
{
    MSG msg;
    bool made = false;
    switch (event.type) {
    case SDL_QUIT:
        msg.message = WM_CLOSE;
        made = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: made = Key(event.key, msg); break;
    case SDL_MOUSEMOTION:
        // A lost contact must not keep the mouse still.
        if (m_contacts.AnyDown()) {
            m_contacts.EndLost(out);
        }
        made = Motion(event.motion, msg);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: made = Button(event.button, msg); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: m_contacts.Translate(event.tfinger, frame, ModifierFlags(), out); break;
    case SDL_DISPLAYEVENT:
        msg.message = WM_DISPLAYCHANGE;
        made = true;
        break;
    case SDL_SYSWMEVENT:
        msg.message = WM_DISPLAYCHANGE;
        made = IsDisplayChange(*event.syswm.msg);
        break;
    default:
        if (IsTouchCancel(event)) {
            m_contacts.CancelAll(out);
        }
        break;
    }
    if (made) {
        out.push_back(msg);
    }
}

WindowFrame FrameOf(const SdlWindow& window, bool forDoubleTap)
{
    WindowFrame frame;
    // SDL's finger fractions are of the window's size as SDL knows it.
    const RECT client = window.ClientRect();
    frame.width = client.right;
    frame.height = client.bottom;
    if (window.Handle()) {
        SDL_GetWindowSize(window.Handle(), &frame.width, &frame.height);
    }
    frame.origin = window.Position();
    frame.scale = OnX11() ? FingerScale::kSizeLessOne : FingerScale::kSize;
    if (forDoubleTap) {
        frame.pixelsPerMm = PixelsPerMm(window.Handle());
        frame.doubleClickTime = DoubleClickTime();
    }
    return frame;
}

void TranslateEvent(const SDL_Event& event, SdlWindow& window, EventTranslator& translator, std::deque<MSG>& out)
{
    // SDL asks to quit when the compositor drops it, as when the user asks;
    // a window destroyed by another client leaves the program nothing to show.
    const bool lost = (event.type == SDL_QUIT && WaylandConnectionLost(window.Handle())) ||
                      (event.type == SDL_SYSWMEVENT && IsWindowDestroyed(*event.syswm.msg));
    if (lost) {
        EndForLostDisplay();
    }
    if (event.type == SDL_WINDOWEVENT) {
        MSG msg;
        if (event.window.windowID == window.Id() && WindowEvent(event.window, window, msg)) {
            out.push_back(msg);
        }
        return;
    }
    translator.Translate(event, FrameOf(window, event.type == SDL_FINGERDOWN), out);
}

void CountInputEvents()
{
    SDL_AddEventWatch(CountOffered, nullptr);
    g_counting = true;
}

void InputTaken(const SDL_Event& event)
{
    if (IsInput(event.type)) {
        ++g_inputTaken;
    }
}

// Runs as each event is queued: the raw window-system events are wanted only
// for display changes and the window's destruction, and every other one would wake the loop for nothing.
int KeepEvent(void*, SDL_Event* event)
{
    return event->type != SDL_SYSWMEVENT || IsDisplayChange(*event->syswm.msg) || IsWindowDestroyed(*event->syswm.msg);
}

}  // namespace platform::sdl

namespace platform {

// What SDL was offered, less what the program took and what still waits in the queue.
std::optional<std::uint64_t> InputEventsLost()
{
    if (!sdl::g_counting) {
        return std::nullopt;
    }
    std::uint64_t waiting = 0;
    for (const auto& [first, last] : sdl::kInputRanges) {
        waiting += static_cast<std::uint64_t>(std::max(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, first, last), 0));
    }
    const std::uint64_t accounted = sdl::g_inputTaken + waiting;
    const std::uint64_t offered = sdl::g_inputOffered.load(std::memory_order_relaxed);
    return offered > accounted ? offered - accounted : 0;
}

}  // namespace platform
