// The strokes of the contacts down now: which contact is which stroke, the
// colour each trace is drawn in, how many are down, and whether their count's
// line shows. Pure state, no drawing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/Input.h"
#include "platform/Types.h"

namespace window {

// The colours of the traces of contacts other than the primary, in the order
// they are handed out; each is far from the pattern's colours, the end marks'
// red and every other one, so that a trace is told by its colour alone.
constexpr std::array<COLORREF, 11> kContactPalette = {
    RGB(0x00, 0xFF, 0xFF),  // cyan
    RGB(0xFF, 0x00, 0xFF),  // magenta
    RGB(0xFF, 0x80, 0x00),  // orange
    RGB(0x00, 0x80, 0xFF),  // azure
    RGB(0x00, 0xE0, 0x40),  // spring green
    RGB(0xFF, 0xA0, 0xE0),  // pink
    RGB(0xA0, 0x60, 0xFF),  // violet
    RGB(0x90, 0x60, 0x30),  // brown
    RGB(0xC0, 0xE0, 0x80),  // pale green
    RGB(0xE0, 0x40, 0x80),  // rose
    RGB(0x80, 0x80, 0x80),  // grey
};

struct ContactStroke {
    std::int64_t device = 0;
    std::int64_t id = 0;
    CPoint last;            // the last point drawn, client pixels
    COLORREF colour = 0;    // of the trace, chosen when the contact lands
    bool primary = false;   // drawn from the mouse messages it also makes, not from here
    bool stuck = false;     // nothing heard of it for long: marked by a ring where it sits
    bool wasStuck = false;  // stuck, now or before: a primary's landing does not end it
};

class ContactStrokes {
public:
    // More contacts at once than a panel reports; the ones beyond are not drawn or counted.
    static constexpr std::size_t kMaxContacts = platform::kMaxContacts;

    // A contact landed. The primary lands while no other is down but ones
    // stuck now or before, so any other stroke still here then lost its end; a contact whose id is still here never
    // lifted, and its stroke ends without a mark. The new stroke's colour is
    // the palette's next since the last moment none was down (the primary
    // takes none). Nothing when there is no room. Two down at once show the count's line.
    ContactStroke* Down(const CONTACT& contact);
    // The contact's stroke, while it is down.
    ContactStroke* Find(const CONTACT& contact);
    // The contact lifted or was cancelled.
    void End(const CONTACT& contact);
    // The contact is stuck where it sits, at `contact.pt`. A stuck primary is a
    // contact like the others from now on, its trace white as the primary's
    // was. Its stroke, while it is down.
    ContactStroke* Stick(const CONTACT& contact);
    // A stuck contact moved: it is a contact as any other again.
    void Unstick(ContactStroke& stroke) { stroke.stuck = false; }
    // The strokes down now, in the order they landed.
    const ContactStroke* begin() const { return m_strokes.data(); }
    const ContactStroke* end() const { return m_strokes.data() + m_count; }
    int Stuck() const;
    // Everything drawn was cleared: the most at once starts again from now.
    void Cleared() { m_most = Now(); }

    // The count's line shows from the first time two contacts are down at once,
    // or one is stuck, for good: a mouse or a single finger never shows it.
    bool CountShown() const { return m_countShown; }
    // A repaint wiped the line: it is due again at the next contact message.
    void CountWiped()
    {
        m_countDue = m_countShown;
        m_countLength = 0;
    }
    bool CountDue() const { return m_countDue; }
    // The line was drawn with `length` characters.
    void CountDrawn(int length = 0)
    {
        m_countDue = false;
        m_countLength = length;
    }
    int CountLength() const { return m_countLength; }

    int Now() const { return static_cast<int>(m_count); }
    // The most contacts down at once since the start or the last clearing.
    int Most() const { return m_most; }

private:
    void Remove(std::size_t index);
    // Every stroke but those stuck, now or before, ends.
    void RemoveUnstuck();

    std::array<ContactStroke, kMaxContacts> m_strokes{};  // the first m_count are down, in the order they landed
    std::size_t m_count = 0;
    int m_most = 0;
    std::size_t m_nextColour = 0;  // palette index of the next stroke, back to 0 after the last
    bool m_countShown = false;
    bool m_countDue = false;  // wiped by a repaint since it was last drawn
    int m_countLength = 0;    // characters the line was last drawn with; 0 once wiped
};

}  // namespace window
