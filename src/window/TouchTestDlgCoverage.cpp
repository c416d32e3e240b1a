// The coverage view: the cells of the panel samples have landed in, tinted over
// the pattern, and a mark at each break, gap and blip. There is no copy of the
// screen under it: hiding it repaints the pattern and redraws the strokes that
// were shown from the session's kept samples, with the marks, colours and
// labels they were drawn with.
#include <algorithm>
#include <span>
#include <string>

#include "health/Rules.h"
#include "platform/Input.h"
#include "window/Colours.h"
#include "window/CoverageView.h"
#include "window/Marks.h"
#include "window/TouchTestDlg.h"

namespace {

using window::kDarkGreen;
using window::kWhite;

CPoint PixelOf(const measure::Sample& sample)
{
    return CPoint(static_cast<int>(sample.x), static_cast<int>(sample.y));
}

}  // namespace

// It shows only between strokes: a stroke in progress would go on unseen and
// could not be redrawn. A contact stuck down is no stroke in progress.
void CTouchTestDlg::ToggleCoverage()
{
    const bool moving = m_bTracking == 1 || m_contacts.Now() > m_contacts.Stuck();
    if (m_bCoverage) {
        HideCoverage();
    } else if (!Guided() && !moving) {
        m_bCoverage = true;
        InvalidateRgn(nullptr, TRUE);
    }
}

// A contact held on the view as it hides does nothing else either.
void CTouchTestDlg::HideCoverage()
{
    m_bCoverage = false;
    m_bRestoring = true;
    if (m_coverageLanding) {
        m_overlayTouch.Closed(*m_coverageLanding);
        m_coverageLanding.reset();
    }
    InvalidateRgn(nullptr, TRUE);
}

// G and Escape hide it, as does a button; every other key and the mouse's
// moves go nowhere. A touch is judged by its contact messages, its mouse
// messages going nowhere. The only contacts down meanwhile are ones stuck
// before it showed: their moves and lifts reach their strokes.
bool CTouchTestDlg::CoverageTakes(const MSG& msg)
{
    if (msg.message == WM_CONTACTDOWN || msg.message == WM_CONTACTUPDATE || msg.message == WM_CONTACTUP ||
        msg.message == WM_CONTACTCANCEL) {
        return CoverageTakesContact(msg);
    }
    switch (msg.message) {
    case WM_KEYDOWN:
        if (msg.wParam == 'G' || msg.wParam == VK_ESCAPE) {
            HideCoverage();
        }
        return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (!msg.touch) {
            HideCoverage();
        }
        return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU: return true;
    default: return false;
    }
}

// A contact landing on the view is held until it shows what it is: one that
// lifts where it landed within the blip's time, with no sample between, is a
// blip, measured and marked at once with the view still shown; a move, a late
// lift or a second contact is a touch, which hides the view and does nothing
// else. A contact stuck before the view showed goes on to its stroke.
bool CTouchTestDlg::CoverageTakesContact(const MSG& msg)
{
    const bool landing = m_coverageLanding.has_value();
    const bool same = landing && msg.contact.device == m_coverageLanding->contact.device &&
                      msg.contact.id == m_coverageLanding->contact.id;
    if (msg.message == WM_CONTACTDOWN && !landing) {
        m_coverageLanding = msg;
        return true;
    }
    if (!same && msg.message != WM_CONTACTDOWN) {
        return false;  // a stuck contact's
    }
    const MSG held = *m_coverageLanding;
    const bool blip = msg.message == WM_CONTACTUP && same && msg.contact.pt == held.contact.pt &&
                      msg.contact.time - held.contact.time <= health::kBlipMs;
    if (blip) {
        MeasureBlip(msg);
    } else if (msg.message != WM_CONTACTCANCEL || !same) {
        HideCoverage();
    }
    m_coverageLanding.reset();
    return same;
}

// Into the session as any stroke, so that the health counts it, and drawn
// with the strokes the view covers when it hides.
void CTouchTestDlg::MeasureBlip(const MSG& lift)
{
    const std::size_t strokes = m_session.Strokes().size();
    const double now = platform::MillisecondsSinceStart();
    m_measuring.Feed(*m_coverageLanding, now);
    m_measuring.Feed(lift, now);
    KeepLooks(lift, strokes);
    InvalidateRgn(nullptr, TRUE);
}

void CTouchTestDlg::DrawCoverageView(CDC& dc)
{
    if (platform::Surface* surface = DrawingSurface()) {
        window::TintCoverage(*surface, m_health.GetCoverage(), m_nAreaWidth, m_nAreaHeight);
        window::MarkHealth(*surface, m_health);
    }
    if (m_session.SamplesDropped() > 0) {
        const std::string line = window::CapLine(m_strLangFile, m_session.SamplesDropped());
        dc.SetBkColor(kDarkGreen);
        dc.SetTextColor(kWhite);
        dc.SetTextAlign(dc.GetTextAlign() | TA_CENTER);
        dc.TextOut(m_nAreaWidth / 2, m_nAreaHeight / 8, line.c_str());
    }
}

// The primary's trace is white; another contact's is the colour its stroke
// still holds as the stroke ends.
void CTouchTestDlg::KeepLooks(const MSG& msg, std::size_t strokes)
{
    const std::span<const measure::StrokeRecord> kept = m_session.Strokes();
    m_looks.resize(std::min(m_looks.size(), kept.size()));
    for (std::size_t i = std::min(strokes, m_looks.size()); i < kept.size(); ++i) {
        StrokeLook look{m_nMode, kWhite, msg.message == WM_LBUTTONUP || msg.message == WM_CONTACTUP, false};
        CONTACT contact{};
        contact.device = kept[i].contact.device;
        contact.id = kept[i].contact.id;
        if (const window::ContactStroke* stroke = kept[i].primary ? nullptr : m_contacts.Find(contact)) {
            look.colour = stroke->colour;
        }
        if (i < m_looks.size()) {
            m_looks[i] = look;
        } else {
            m_looks.push_back(look);
        }
    }
}

// Each in a context of its own, as it was first drawn in.
void CTouchTestDlg::RepaintKept()
{
    if (!m_bRestoring) {
        m_nFirstShown = m_session.Strokes().size();
        m_readoutAt.reset();
        return;
    }
    m_bRestoring = false;
    const std::span<const measure::StrokeRecord> kept = m_session.Strokes();
    for (std::size_t i = m_nFirstShown; i < kept.size(); ++i) {
        RedrawStroke(kept[i], i);
    }
    if (m_readoutAt) {
        CClientDC dc(this);
        DrawReadout(dc, *m_readoutAt);
    }
    DrawContactCount();
}

// As it was drawn: a start mark, a trace to each sample that reached a new
// pixel, and an end mark if it lifted; then its label.
void CTouchTestDlg::RedrawStroke(const measure::StrokeRecord& stroke, std::size_t index)
{
    if (stroke.samples.empty()) {
        return;
    }
    CClientDC dc(this);
    const StrokeLook look = index < m_looks.size() ? m_looks[index] : StrokeLook{m_nMode, kWhite};
    CPoint last = PixelOf(stroke.samples.front());
    window::DrawStartMark(dc, last, look.mode);
    const std::size_t traced = look.endMark ? stroke.samples.size() - 1 : stroke.samples.size();
    for (std::size_t i = 1; i < traced; ++i) {
        const CPoint p = PixelOf(stroke.samples[i]);
        if (stroke.primary || !(p == last)) {
            window::DrawTraceMark(dc, last, p, look.mode, look.colour);
            last = p;
        }
    }
    if (look.endMark) {
        window::DrawEndMark(dc, last, PixelOf(stroke.samples.back()), look.mode, look.colour);
    }
    if (look.labelled) {
        LabelStroke(stroke);
    }
}
