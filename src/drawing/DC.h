// Drawing contexts and drawing objects in the shape the program draws with:
// a context on the window carries a selected pen, brush and font, a current
// position and text settings, and draws through a Canvas.
#pragma once

#include <optional>
#include <string_view>

#include "drawing/Canvas.h"
#include "platform/Icon.h"
#include "platform/Text.h"
#include "platform/Types.h"

class CWnd;

class CPen {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    BOOL CreatePen(int style, int width, COLORREF colour);
    int Width() const { return m_width; }
    COLORREF Colour() const { return m_colour; }

private:
    int m_width = 1;  // pixels; 0 draws as 1
    COLORREF m_colour = RGB(0, 0, 0);
};

class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    BOOL CreateSolidBrush(COLORREF colour);
    COLORREF Colour() const { return m_colour; }

private:
    COLORREF m_colour = RGB(255, 255, 255);
};

class CFont {
public:
    // `pointTenths` in tenths of a point at 96 pixels per inch. A face the system
    // does not know falls back to its default face.
    BOOL CreatePointFont(int pointTenths, const char* faceName, void* dc = nullptr);
    void CreateFromSpec(const platform::FontSpec& font) { m_spec = font; }
    void DeleteObject() { m_spec.reset(); }
    bool IsEmpty() const { return !m_spec; }
    const platform::FontSpec& Description() const { return *m_spec; }

private:
    std::optional<platform::FontSpec> m_spec;
};

class CDC {
public:
    // A context on `surface`, drawing inside `clip` (surface pixels, right and bottom excluded).
    CDC(platform::Surface& surface, const RECT& clip);
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // The context keeps its own copy of what is selected, so an object may go
    // out of scope while still selected. Each returns the object selected before;
    // null, or an empty font, selects the context's default.
    CPen SelectObject(const CPen* pen);
    CBrush SelectObject(const CBrush* brush);
    CFont SelectObject(const CFont* font);

    void FillRect(const RECT* rect, const CBrush* brush);
    void MoveTo(int x, int y) { m_position = {x, y}; }
    void MoveTo(CPoint p) { m_position = p; }
    // A line in the selected pen from the current position, which moves to its end.
    void LineTo(int x, int y);
    void LineTo(CPoint p) { LineTo(p.x, p.y); }
    // Outline in the selected pen, inside in the selected brush.
    void Rectangle(int left, int top, int right, int bottom);

    COLORREF SetBkColor(COLORREF colour);
    COLORREF SetTextColor(COLORREF colour);
    UINT GetTextAlign() const { return m_textAlign; }
    UINT SetTextAlign(UINT align);
    // Text with its top at y on an opaque box of the background colour;
    // TA_CENTER centres it on x. `count` characters are drawn, -1 for all.
    void TextOut(int x, int y, const char* text, int count = -1);
    void TextOut(int x, int y, const CString& text) { TextOut(x, y, text.c_str(), static_cast<int>(text.size())); }
    // Text fitted into `box` (platform::DrawTextFitted) in the selected font and
    // colours, on an opaque background: wrapped, then shrunk down to
    // `minimumPx`, then ellipsized. TA_CENTER centres its lines in the box.
    platform::FittedText DrawTextFitted(const RECT& box, std::string_view text, double minimumPx);
    // How DrawTextFitted would lay `text` out, drawing nothing.
    platform::FittedText FitText(const RECT& box, std::string_view text, double minimumPx) const;
    // Names the texts of `alphabet`, drawn by TextOut in this context's font,
    // colours and alignment, as the ones drawn most often: the text layer keeps
    // their characters ready (platform::SetFrequentText).
    void SetFrequentText(std::string_view alphabet);

    void DrawIcon(int x, int y, HICON icon);

    drawing::Canvas& Canvas() { return m_canvas; }

private:
    platform::TextStyle CurrentTextStyle() const;  // what TextOut draws with now

    drawing::Canvas m_canvas;
    CPen m_pen;
    CBrush m_brush;
    CFont m_font;
    CPoint m_position;
    COLORREF m_bkColour = RGB(255, 255, 255);
    COLORREF m_textColour = RGB(0, 0, 0);
    UINT m_textAlign = TA_LEFT;
};

// The context WM_PAINT draws with: clipped to what was invalid, which becomes valid.
// On a window with nothing to draw on it draws nowhere.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
};

// A context on the whole client area, for drawing in answer to input; it lasts
// as long as the object, within one handler.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
};
