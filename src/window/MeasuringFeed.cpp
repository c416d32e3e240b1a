#include "window/MeasuringFeed.h"

#include "platform/TouchDevices.h"

namespace window {

namespace {

// The mouse as a contact of its own: no touch device has the id -1, which the
// window system keeps for the mouse.
constexpr measure::ContactKey kMouse{-1, 0};
constexpr const char* kMouseDevice = "mouse";

measure::ContactKey KeyOf(const CONTACT& c)
{
    return measure::ContactKey{c.device, c.id};
}

measure::Sample SampleOf(const CONTACT& c)
{
    return measure::Sample{static_cast<float>(c.pt.x), static_cast<float>(c.pt.y), static_cast<double>(c.time)};
}

measure::Sample MouseSample(CPoint p, double nowMs)
{
    return measure::Sample{static_cast<float>(p.x), static_cast<float>(p.y), nowMs};
}

bool IsContactMessage(UINT message)
{
    return message == WM_CONTACTDOWN || message == WM_CONTACTUPDATE || message == WM_CONTACTUP ||
           message == WM_CONTACTCANCEL;
}

}  // namespace

void MeasuringFeed::SetMeasuring(const measure::Limits& limits, std::optional<measure::Millimetres> panelSize)
{
    m_limits = limits;
    m_panelSize = panelSize;
}

measure::Screen MeasuringFeed::ScreenOf(int width, int height, int tolerancePerMille) const
{
    const std::optional<measure::Millimetres> size = m_panelSize ? m_panelSize : m_screenSize;
    return measure::Screen{
        width, height, tolerancePerMille,
        size ? measure::PhysicalSize::FromMillimetres(*size, width, height) : measure::PhysicalSize{}};
}

std::string MeasuringFeed::DeviceName(std::int64_t device)
{
    std::string name = platform::TouchDeviceName(device);
    return name.empty() ? "touch " + std::to_string(device) : name;
}

// Each contact is measured from one kind of message only. Every touch contact,
// the primary included, is measured from its contact messages: they come for
// every contact and alone carry its device, its id and the window system's time
// of each sample. Mouse messages measure the mouse alone. The primary contact
// also arrives as mouse messages (MSG::touch), which the window draws it from;
// they are not the mouse, so they measure nothing, and no stroke is ever fed
// from two kinds of message at once.
void MeasuringFeed::Feed(const MSG& msg, double nowMs)
{
    if (IsContactMessage(msg.message)) {
        FeedContact(msg.message, msg.contact);
    } else if (!msg.touch) {
        FeedMouse(msg, nowMs);
    }
}

void MeasuringFeed::FeedContact(UINT message, const CONTACT& c)
{
    switch (message) {
    case WM_CONTACTDOWN: Down(KeyOf(c), c.primary, DeviceName(c.device), SampleOf(c)); break;
    case WM_CONTACTUPDATE: Move(KeyOf(c), SampleOf(c)); break;
    case WM_CONTACTUP: Up(KeyOf(c), SampleOf(c)); break;
    // A contact lost, or taken by press-and-hold when the menu opened: its
    // stroke is measured over what came before.
    case WM_CONTACTCANCEL: CutShort(KeyOf(c), static_cast<double>(c.time)); break;
    default: break;
    }
}

// The window makes its session afresh when the measuring changes; the health
// watches each one from its first landing.
void MeasuringFeed::Down(measure::ContactKey contact, bool primary, const std::string& device, measure::Sample sample)
{
    m_session.Watch(m_health);
    m_session.Down(contact, primary, device, sample);
}

void MeasuringFeed::Move(measure::ContactKey contact, measure::Sample sample)
{
    m_session.Move(contact, sample);
}

void MeasuringFeed::Up(measure::ContactKey contact, measure::Sample sample)
{
    m_session.Up(contact, sample);
}

void MeasuringFeed::CutShort(measure::ContactKey contact, double tMs)
{
    m_session.CutShort(contact, tMs);
}

void MeasuringFeed::FeedMouse(const MSG& msg, double nowMs)
{
    switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // As a stroke on screen, only the left button alone, without Shift or Ctrl.
        if (msg.wParam == MK_LBUTTON) {
            Down(kMouse, true, kMouseDevice, MouseSample(msg.pt, nowMs));
            m_bMouseMeasured = true;
        }
        break;
    case WM_MOUSEMOVE:
        if (m_bMouseMeasured) {
            Move(kMouse, MouseSample(msg.pt, nowMs));
        }
        break;
    case WM_LBUTTONUP:
        if (m_bMouseMeasured) {
            Up(kMouse, MouseSample(msg.pt, nowMs));
            m_bMouseMeasured = false;
        }
        break;
    case WM_CANCELMODE:
        if (m_bMouseMeasured) {
            CutShort(kMouse, nowMs);
            m_bMouseMeasured = false;
        }
        break;
    default: break;
    }
}

}  // namespace window
