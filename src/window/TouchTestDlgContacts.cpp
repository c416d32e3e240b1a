// Every finger its own stroke: each touch contact other than the primary draws
// its own start mark, trace and end mark, its trace in a colour of its own,
// from its own contact messages. It never reaches the readout's coordinates,
// the quit box, the clear zone or the menu; those are the primary's, which
// draws from the mouse messages it also makes. Once two contacts have been down
// at once, a readout line counts the contacts down now and the most at once.
// A contact stuck down is marked by a ring where it sits, and counted.
#include "window/Colours.h"
#include "window/Marks.h"
#include "window/StrokeRules.h"
#include "window/TouchTestDlg.h"

void CTouchTestDlg::OnContactDown(const CONTACT& contact)
{
    window::ContactStroke* stroke = m_contacts.Down(contact);
    if (stroke && !stroke->primary) {
        CClientDC dc(this);
        window::DrawStartMark(dc, contact.pt, m_nMode);
        m_bDrawn = 1;
    }
    DrawContactCount();
    Default();
}

void CTouchTestDlg::OnContactUpdate(const CONTACT& contact)
{
    window::ContactStroke* stroke = m_contacts.Find(contact);
    if (stroke && stroke->stuck) {
        m_contacts.Unstick(*stroke);
        DrawContactCount();
    }
    // As the mouse does, a contact draws only when it reaches a new pixel.
    if (stroke && !stroke->primary && !(stroke->last == contact.pt)) {
        CClientDC dc(this);
        window::DrawTraceMark(dc, stroke->last, contact.pt, m_nMode, stroke->colour);
        stroke->last = contact.pt;
        m_bDrawn = 1;
    }
    if (m_contacts.CountDue()) {
        DrawContactCount();
    }
    Default();
}

void CTouchTestDlg::OnContactUp(const CONTACT& contact)
{
    if (const window::ContactStroke* stroke = m_contacts.Find(contact); stroke && !stroke->primary) {
        CClientDC dc(this);
        window::DrawEndMark(dc, stroke->last, contact.pt, m_nMode, stroke->colour);
        m_bDrawn = 1;
    }
    m_contacts.End(contact);
    DrawContactCount();
    Default();
}

// A contact lost, or taken for the menu, ends where it last was, without an end mark.
void CTouchTestDlg::OnContactCancel(const CONTACT& contact)
{
    m_contacts.End(contact);
    DrawContactCount();
    Default();
}

// A contact nothing was heard of for long is stuck where it sits: a ring in its
// colour marks it, and the count's line says so. A stuck primary's stroke ends
// (WM_CANCELMODE follows), and the next finger to land is the primary.
void CTouchTestDlg::OnContactStuck(const CONTACT& contact)
{
    if (const window::ContactStroke* stroke = m_contacts.Stick(contact)) {
        CClientDC dc(this);
        window::DrawStuckRing(dc, stroke->last, stroke->colour);
        m_bDrawn = 1;
    }
    DrawContactCount();
    Default();
}

// A repaint keeps the rings of the contacts still stuck.
void CTouchTestDlg::DrawStuckRings(CDC& dc)
{
    for (const window::ContactStroke& stroke : m_contacts) {
        if (stroke.stuck) {
            window::DrawStuckRing(dc, stroke.last, stroke.colour);
        }
    }
}

// The contacts down now and the most at once, below the coordinates, once two
// have been down together or one was stuck: a mouse or a single finger never shows it.
void CTouchTestDlg::DrawContactCount()
{
    if (!m_contacts.CountShown()) {
        return;
    }
    const window::ReadoutText text =
        window::FormatContactCount(m_contacts.Now(), m_contacts.Most(), m_contacts.Stuck());
    const int length = window::ContactCountLength(text, m_contacts.CountLength());
    CClientDC dc(this);
    DrawReadoutLine(dc, window::ReadoutCountPosition(m_nAreaWidth, m_nAreaHeight), text, length);
    m_contacts.CountDrawn(length);
}
