// Measuring: every sample of every contact goes to the session, which
// measures each stroke as it ends. Nothing here draws.
#include "platform/Input.h"
#include "platform/TouchDevices.h"
#include "window/TouchTestDlg.h"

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

measure::Sample MouseSample(CPoint p)
{
    return measure::Sample{static_cast<float>(p.x), static_cast<float>(p.y), platform::MillisecondsSinceStart()};
}

}  // namespace

void CTouchTestDlg::SetMeasuring(const measure::Limits& limits, std::optional<measure::Millimetres> panelSize)
{
    m_limits = limits;
    m_panelSize = panelSize;
    m_session = measure::Session(MeasuringScreen(), m_limits);
}

measure::Screen CTouchTestDlg::MeasuringScreen() const
{
    const std::optional<measure::Millimetres> size = m_panelSize ? m_panelSize : m_screenSize;
    return measure::Screen{
        m_nAreaWidth, m_nAreaHeight, m_nTolerance,
        size ? measure::PhysicalSize::FromMillimetres(*size, m_nAreaWidth, m_nAreaHeight) : measure::PhysicalSize{}};
}

// Asked of the window system once per device: finding a name may take a
// round trip to the X server.
const std::string& CTouchTestDlg::DeviceName(std::int64_t device)
{
    for (const auto& [id, name] : m_deviceNames) {
        if (id == device) {
            return name;
        }
    }
    std::string name = platform::TouchDeviceName(device);
    if (name.empty()) {
        name = "touch " + std::to_string(device);
    }
    return m_deviceNames.emplace_back(device, std::move(name)).second;
}

void CTouchTestDlg::Measure(const MSG& msg)
{
    const CONTACT& c = msg.contact;
    switch (msg.message) {
    case WM_CONTACTDOWN: m_session.Down(KeyOf(c), c.primary, DeviceName(c.device), SampleOf(c)); break;
    case WM_CONTACTUPDATE: m_session.Move(KeyOf(c), SampleOf(c)); break;
    case WM_CONTACTUP: m_session.Up(KeyOf(c), SampleOf(c)); break;
    // A contact lost, or taken by press-and-hold when the menu opened: its
    // stroke is measured over what came before.
    case WM_CONTACTCANCEL: m_session.CutShort(KeyOf(c), static_cast<double>(c.time)); break;
    default:
        // A touch's mouse messages repeat what its contact messages told.
        if (!msg.touch) {
            MeasureMouse(msg);
        }
        break;
    }
}

void CTouchTestDlg::MeasureMouse(const MSG& msg)
{
    switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // As a stroke on screen, only the left button alone, without Shift or Ctrl.
        if (msg.wParam == MK_LBUTTON) {
            m_session.Down(kMouse, true, kMouseDevice, MouseSample(msg.pt));
            m_bMouseMeasured = true;
        }
        break;
    case WM_MOUSEMOVE:
        if (m_bMouseMeasured) {
            m_session.Move(kMouse, MouseSample(msg.pt));
        }
        break;
    case WM_LBUTTONUP:
        if (m_bMouseMeasured) {
            m_session.Up(kMouse, MouseSample(msg.pt));
            m_bMouseMeasured = false;
        }
        break;
    case WM_CANCELMODE:
        if (m_bMouseMeasured) {
            m_session.CutShort(kMouse, platform::MillisecondsSinceStart());
            m_bMouseMeasured = false;
        }
        break;
    default: break;
    }
}
