/*
 * Implements the pens, brushes and fonts as plain values, and the contexts that draw with them. A
 * context holds copies of the selected objects along with its position, colours and alignment;
 * each drawing call converts the colours to the surface's order and hands the work to the canvas
 * or, for text, to the platform's text layer. The window contexts at the end differ only in the
 * clip rectangle they start from. Setters return the previous value, so a caller can put it back
 * afterwards.
 */
#include "drawing/DC.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/MemorySurface.h"
#include "platform/Wnd.h"

namespace {

// The context's defaults, as a fresh context on a window has them.
const CPen kDefaultPen(PS_SOLID, 1, RGB(0, 0, 0));
const CBrush kDefaultBrush(RGB(255, 255, 255));

// A function rather than a constant like the pen and brush, so the window font is asked for at
// each use and not during static initialisation.
CFont DefaultFont()
{
    CFont font;
    font.CreateFromSpec(platform::WindowFont());
    return font;
}

platform::Surface& SurfaceOf(CWnd* wnd)
{
    // Static because the canvas keeps a reference to its surface. With no size, it makes the
    // canvas cut any clip rectangle to nothing.
    static platform::MemorySurface nowhere(0, 0);
    platform::Surface* surface = wnd ? wnd->DrawingSurface() : nullptr;
    return surface ? *surface : nowhere;
}

}  // namespace

BOOL CPen::CreatePen(int /*style*/, int width, COLORREF colour)
{
    // A width of 0 or less becomes 1; the style is ignored.
    m_width = std::max(width, 1);
    m_colour = colour;
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF colour)
{
    m_colour = colour;
    return TRUE;
}

BOOL CFont::CreatePointFont(int pointTenths, const char* /*faceName*/, void*)
{
    // Every face the program names ("DEFAULT") means the system's default face,
    // which the font system resolves with fallback for each script.
    platform::FontSpec font;
    font.family = "Sans";
    // 120 tenths are 12 points, which is 16 pixels at 96 pixels per inch.
    font.pixelSize = platform::PixelsFromPointTenths(pointTenths);
    m_spec = font;
    return TRUE;
}

CDC::CDC(platform::Surface& surface, const RECT& clip)
    : m_canvas(surface, clip), m_pen(kDefaultPen), m_brush(kDefaultBrush), m_font(DefaultFont())
{
}

CPen CDC::SelectObject(const CPen* pen)
{
    return std::exchange(m_pen, pen ? *pen : kDefaultPen);
}

CBrush CDC::SelectObject(const CBrush* brush)
{
    return std::exchange(m_brush, brush ? *brush : kDefaultBrush);
}

CFont CDC::SelectObject(const CFont* font)
{
    // An empty font must not be stored: CurrentTextStyle() calls Description(), which dereferences
    // the optional.
    return std::exchange(m_font, font && !font->IsEmpty() ? *font : DefaultFont());
}

void CDC::FillRect(const RECT* rect, const CBrush* brush)
{
    // Red moves from the low byte to the high one: RGB(255, 0, 0) is 0x0000FF and becomes
    // 0xFF0000.
    m_canvas.FillRect(*rect, drawing::ToSurfaceColour(brush->Colour()));
}

void CDC::LineTo(int x, int y)
{
    m_canvas.Line(m_position, CPoint(x, y), m_pen.Width(), drawing::ToSurfaceColour(m_pen.Colour()));
    // The 1-pixel pen leaves out the end pixel, but the next line starts on it: (0, 0) to (5, 0)
    // paints x 0 to 4, and a line on to (5, 5) paints (5, 0).
    m_position = {x, y};
}

void CDC::Rectangle(int left, int top, int right, int bottom)
{
    // The pen's width is not passed on, so the outline is one pixel wide.
    m_canvas.Rectangle(RECT{left, top, right, bottom}, drawing::ToSurfaceColour(m_pen.Colour()),
                       drawing::ToSurfaceColour(m_brush.Colour()));
}

COLORREF CDC::SetBkColor(COLORREF colour)
{
    return std::exchange(m_bkColour, colour);
}

COLORREF CDC::SetTextColor(COLORREF colour)
{
    return std::exchange(m_textColour, colour);
}

UINT CDC::SetTextAlign(UINT align)
{
    return std::exchange(m_textAlign, align);
}

void CDC::TextOut(int x, int y, const char* text, int count)
{
    if (!text) {
        return;
    }
    // Only a negative count needs `text` to be null-terminated.
    std::size_t length = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    if (length == 0) {
        return;
    }
    platform::DrawText(m_canvas.Surface(), m_canvas.Clip(), x, y, std::string_view(text, length), CurrentTextStyle());
}

platform::FittedText CDC::DrawTextFitted(const RECT& box, std::string_view text, double minimumPx)
{
    return platform::DrawTextFitted(m_canvas.Surface(), m_canvas.Clip(), box, text, CurrentTextStyle(), minimumPx);
}

platform::FittedText CDC::FitText(const RECT& box, std::string_view text, double minimumPx) const
{
    // Uses the same style as DrawTextFitted but needs neither surface nor clip.
    return platform::FitText(text, box, CurrentTextStyle(), minimumPx);
}

void CDC::SetFrequentText(std::string_view alphabet)
{
    // The style is taken at this moment, so select the font, colours and alignment first.
    platform::SetFrequentText(platform::FrequentText{std::string(alphabet), CurrentTextStyle()});
}

platform::TextStyle CDC::CurrentTextStyle() const
{
    platform::TextStyle style;
    style.font = m_font.Description();
    style.textColour = drawing::ToSurfaceColour(m_textColour);
    style.backgroundColour = drawing::ToSurfaceColour(m_bkColour);
    style.opaque = true;
    // Compares the whole mask, since in Win32 TA_CENTER (6) shares a bit with TA_RIGHT (2).
    style.centred = (m_textAlign & TA_CENTER) == TA_CENTER;
    return style;
}

void CDC::DrawIcon(int x, int y, HICON icon)
{
    if (icon) {
        const platform::Icon& image = icon->large;
        m_canvas.DrawImage(x, y, image.width, image.height, image.argb.data());
    }
}

CPaintDC::CPaintDC(CWnd* wnd) : CDC(SurfaceOf(wnd), wnd->BeginPaint()) {}

// The base class needs its clip before the body runs, so a lambda fetches the rectangle; `wnd`
// must not be null.
CClientDC::CClientDC(CWnd* wnd)
    : CDC(SurfaceOf(wnd), [wnd] {
          RECT r;
          wnd->GetClientRect(&r);
          return r;
      }())
{
}
