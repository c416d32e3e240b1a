/*
 * Turns the check's state and its figures into the words the operator reads, in the loaded
 * language or in English. Table texts go through Fill, which picks the language's string or the
 * built-in one and puts values in place of %1 and %2; Get does the same with integers. While a
 * step is due, Instruction says what to do and Feedback what the last stroke came to. FigureLine
 * words one failed figure, with FigureText, OffsetText and RegionText supplying the parts. A
 * TextId serves directly as an index, so the table's order holds all this together.
 */
#include "check/CheckTexts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace check {

namespace {

// Rows stand in TextId's order, because TextOf, the constructor and RegionText index the table
// with the enumerator's value. The assertion below compares counts only, so a row in the wrong
// place still compiles and shows the wrong sentence.
constexpr Text kTexts[] = {
    {"CHECK_LINE", "Trace the highlighted line from end to end (line %1 of 10)"},
    {"CHECK_TAP", "Tap the centre of the ring (%1 of 9)"},
    {"CHECK_HOLD", "Hold one finger still in the ring for 3 seconds"},
    {"CHECK_CONTACTS", "Put %1 fingers on the screen at once (%2 down now)"},
    {"CHECK_TRY", "Try %1 of 3"},
    {"CHECK_KEYS", "Backspace or a tap at the top right: back. Escape twice: abort."},
    {"CHECK_ESCAPE_AGAIN", "Press Escape again to abort the check"},
    {"CHECK_OTHER_LINE", "Not counted: that was another line"},
    {"CHECK_NO_LINE", "Not counted: that followed no line"},
    {"CHECK_TOO_SHORT", "Not counted: too short, %1 % of the line"},
    {"CHECK_NOT_A_TRACE", "Not counted: a tap or a hold, not a line"},
    {"CHECK_NOT_A_TAP", "Not counted: tap without moving"},
    {"CHECK_OFF_TARGET", "Not counted: too far from the target"},
    {"CHECK_HOLD_TOO_SHORT", "Not counted: hold for 3 seconds"},
    {"CHECK_NOT_A_HOLD", "Not counted: the finger moved"},
    {"CHECK_FAILED_LIMITS", "Outside the limits: %1"},
    {"CHECK_TOO_FEW_CONTACTS", "Too few fingers at once: %1"},
    {"CHECK_NO_CONTACT", "No finger on the screen for %1 s"},
    {"CHECK_MOUSE_REFUSED",
     "The check wants a finger: the mouse does not count (--allow-mouse lets a pointer stand in)"},
    {"CHECK_PASS", "PASS"},
    {"CHECK_FAIL", "FAIL"},
    {"CHECK_SIZE_UNKNOWN", "Screen size unknown: judged at 96 pixels per inch"},
    {"CHECK_FINISH", "Tap, Enter or Escape to finish"},
    {"CHECK_STEP_LINE", "Line %1"},
    {"CHECK_STEP_TAP", "Tap %1"},
    {"CHECK_STEP_HOLD", "Hold"},
    {"CHECK_STEP_CONTACTS", "Contacts"},
    {"CHECK_NO_TRACE_ALONG", "no trace along the line"},
    {"CHECK_NO_TAP_ON_TARGET", "no tap on the target"},
    {"CHECK_NO_HOLD_ON_TARGET", "no hold on the target"},
    {"CHECK_RIGHT_OF_LINE", "%1 mm right of the line"},
    {"CHECK_LEFT_OF_LINE", "%1 mm left of the line"},
    {"CHECK_ABOVE_LINE", "%1 mm above the line"},
    {"CHECK_BELOW_LINE", "%1 mm below the line"},
    {"CHECK_RIGHT", "%1 mm right"},
    {"CHECK_LEFT", "%1 mm left"},
    {"CHECK_UP", "%1 mm up"},
    {"CHECK_DOWN", "%1 mm down"},
    {"CHECK_FROM_CROSSING", "%1 from the crossing"},
    {"CHECK_HANDS_OFF", "Do not touch the screen (%1 s)"},
    {"CHECK_STEP_HANDS_OFF", "Hands-off"},
    {"CHECK_GHOST", "a contact landed with no one touching"},
    {"CHECK_STUCK_CONTACT", "a contact became stuck"},
    {"CHECK_HANDS_OFF_SO_FAR", "Contacts with no one touching: %1, stuck: %2"},
    {"CHECK_SEPARATION", "Press two fingers together side by side, then draw them apart"},
    {"CHECK_STEP_SEPARATION", "Separation"},
    {"CHECK_MERGED", "Two contacts merged into one"},
    {"CHECK_MERGED_APART", "Two contacts merged into one %1 mm apart, limit %2 mm"},
    {"CHECK_WIPE", "Wipe the whole screen (%1 cells left)"},
    {"CHECK_STEP_WIPE", "Wipe"},
    {"CHECK_WIPE_UNTOUCHED", "no newly touched cell for %1 s"},
    {"CHECK_WIPE_BREAK", "the panel lost the contact"},
    {"CHECK_WIPE_GAP", "the trace jumped"},
    {"CHECK_WIPE_SO_FAR", "%1 cells untouched, %2 breaks or gaps"},
    {"CHECK_WIPE_MOST", "the most at the %1"},
    {"CHECK_REGION_TOP_LEFT", "top left"},
    {"CHECK_REGION_TOP", "top"},
    {"CHECK_REGION_TOP_RIGHT", "top right"},
    {"CHECK_REGION_LEFT", "left"},
    {"CHECK_REGION_CENTRE", "centre"},
    {"CHECK_REGION_RIGHT", "right"},
    {"CHECK_REGION_BOTTOM_LEFT", "bottom left"},
    {"CHECK_REGION_BOTTOM", "bottom"},
    {"CHECK_REGION_BOTTOM_RIGHT", "bottom right"},
};
static_assert(std::size(kTexts) == static_cast<std::size_t>(TextId::Count));

void Substitute(std::string& text, const char* mark, const std::string& value)
{
    // Only the first occurrence is replaced, and the 2 is the length of a mark such as "%1". A
    // text without the mark stays as it is, which lets Get pass two numbers to a sentence that
    // uses one or none.
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) {
        text.replace(at, 2, value);
    }
}

// A distance as a direction shows it: one decimal, without its sign.
std::string Tenths(double mm)
{
    char text[32];
    // The sign can go because the text OffsetText chooses already says left or right, up or down:
    // -2.34 gives "2.3".
    std::snprintf(text, sizeof text, "%.1f", std::abs(mm));
    return text;
}

// The number in a step's name: "line 3" gives 3.
int NumberOf(const Step& step)
{
    // Reads from the last space on, so the number must be the name's final word. A name with no
    // space gives 0.
    const std::size_t space = step.name.rfind(' ');
    return space == std::string::npos ? 0 : std::atoi(step.name.c_str() + space + 1);
}

}  // namespace

const Text& TextOf(TextId id)
{
    return kTexts[static_cast<int>(id)];
}

CheckTexts::CheckTexts(const std::function<std::string(const char* key, const char* english)>& read) : m_loaded(true)
{
    for (int i = 0; i < static_cast<int>(TextId::Count); ++i) {
        m_texts[i] = read(kTexts[i].key, kTexts[i].english);
        // A key present with no value would leave the operator a blank line, so an empty text
        // counts as missing.
        if (m_texts[i].empty()) {
            m_texts[i] = kTexts[i].english;
        }
    }
}

std::string CheckTexts::Get(TextId id, int first, int second) const
{
    return Fill(id, std::to_string(first), std::to_string(second));
}

std::string CheckTexts::Fill(TextId id, const std::string& first, const std::string& second) const
{
    // A default-constructed CheckTexts has empty strings in m_texts, so m_loaded decides whether
    // they may be used; without it such an object would give blank texts and not English.
    std::string text = m_loaded ? m_texts[static_cast<int>(id)] : TextOf(id).english;
    Substitute(text, "%1", first);
    Substitute(text, "%2", second);
    return text;
}

std::string CheckTexts::ReasonText(Reason reason) const
{
    switch (reason) {
    case Reason::OtherLine: return Get(TextId::OtherLine);
    case Reason::NoLine: return Get(TextId::NoLine);
    case Reason::TooShort: return Get(TextId::TooShort);
    case Reason::NotATrace: return Get(TextId::NotATrace);
    case Reason::NotATap: return Get(TextId::NotATap);
    case Reason::OffTarget: return Get(TextId::OffTarget);
    case Reason::HoldTooShort: return Get(TextId::HoldTooShort);
    case Reason::NotAHold: return Get(TextId::NotAHold);
    case Reason::FailedLimits: return Get(TextId::FailedLimits);
    case Reason::TooFewContacts: return Get(TextId::TooFewContacts);
    case Reason::NoContact: return Get(TextId::NoContact, static_cast<int>(kContactsIdleMs / 1000));
    case Reason::NoTraceAlong: return Get(TextId::NoTraceAlong);
    case Reason::NoTapOnTarget: return Get(TextId::NoTapOnTarget);
    case Reason::NoHoldOnTarget: return Get(TextId::NoHoldOnTarget);
    case Reason::Ghost: return Get(TextId::Ghost);
    case Reason::StuckContact: return Get(TextId::StuckContact);
    // Both merges read alike here because a bare reason has no distance; FigureLine adds it from
    // the outcome for MergedApart.
    case Reason::MergedApart:
    case Reason::Merged: return Get(TextId::Merged);
    case Reason::WipeUntouched: return Get(TextId::WipeUntouched, static_cast<int>(kWipeIdleMs / 1000));
    case Reason::WipeBreak: return Get(TextId::WipeBreak);
    case Reason::WipeGap: return Get(TextId::WipeGap);
    case Reason::None: break;
    }
    return {};
}

std::string CheckTexts::Instruction(const Check& check) const
{
    // No step is due once Current() reaches the number of steps, so this test must come before the
    // indexing below.
    if (check.Current() >= check.Steps().size()) {
        return {};
    }
    const Step& step = check.Steps()[check.Current()];
    switch (step.kind) {
    case StepKind::HandsOff: return Get(TextId::HandsOff, check.SecondsLeft());
    case StepKind::Line: return Get(TextId::Line, NumberOf(step));
    case StepKind::Tap: return Get(TextId::Tap, NumberOf(step));
    case StepKind::Hold: return Get(TextId::Hold);
    case StepKind::Wipe: return Get(TextId::Wipe, check.WipeCoverage().UntouchedCount());
    case StepKind::Contacts: return Get(TextId::Contacts, check.ContactsWanted(), check.ContactsDown());
    case StepKind::Separation: return Get(TextId::Separation);
    }
    return {};
}

// The step due's last stroke; before it has one, why the step before failed,
// until the next stroke.
std::string CheckTexts::Feedback(const Check& check, const measure::Session& session) const
{
    // An armed Escape outranks every other message, even when no step is due, since the next press
    // aborts.
    if (check.EscapeArmed()) {
        return Get(TextId::EscapeAgain);
    }
    if (check.Current() >= check.Steps().size()) {
        return {};
    }
    const StepOutcome& outcome = check.Outcomes()[check.Current()];
    if (check.Steps()[check.Current()].kind == StepKind::HandsOff) {
        // Dropped ghosts are missing from the list, so they are added to its size: 20 kept and 3
        // dropped count as 23.
        const int ghosts = static_cast<int>(outcome.ghosts.size()) + outcome.ghostsDropped;
        return ghosts > 0 || outcome.stuck > 0 ? Get(TextId::HandsOffSoFar, ghosts, outcome.stuck) : "";
    }
    if (check.Steps()[check.Current()].kind == StepKind::Wipe) {
        return {};  // the instruction counts the cells left, and the tint shows them
    }
    // No try and no stray means the step due has had no stroke yet, so its own outcome has nothing
    // to tell and the earlier failure is shown instead.
    if (outcome.tries == 0 && outcome.strays == 0) {
        const std::optional<std::size_t> failed = check.FailedStep();
        if (!failed) {
            return {};
        }
        const StepOutcome& before = check.Outcomes()[*failed];
        // FailedLimits is explained by measured figures, so it needs the stroke itself, and back()
        // relies on a step with that reason having at least one. The other reasons need just their
        // sentence.
        return StepName(check.Steps()[*failed]) + ": " +
               (before.reason == Reason::FailedLimits ? FailedTryText(*failed, session, before.strokes.back())
                                                      : ReasonText(before.reason));
    }
    std::string text;
    // TooFewContacts and TooShort have a %1 that comes from the outcome, so they are filled here
    // and not left to ReasonText, which sees the reason alone.
    switch (outcome.reason) {
    case Reason::TooFewContacts: text = Get(TextId::TooFewContacts, outcome.contactsMost); break;
    case Reason::TooShort: text = Get(TextId::TooShort, outcome.sharePercent.value_or(0)); break;
    case Reason::FailedLimits: text = FailedTryText(check.Current(), session, outcome.strokes.back()); break;
    default: text = ReasonText(outcome.reason); break;
    }
    // `tries` counts the tries used up, so the one to come is one more: after a first failed try
    // it reads "Try 2 of 3". A stray costs no try and leaves the number unchanged.
    return text + " - " + Get(TextId::Try, outcome.tries + 1);
}

std::string CheckTexts::FailedTryText(std::size_t step, const measure::Session& session, std::size_t stroke) const
{
    std::string figures;
    // The index comes from the outcome, so it is checked against the session before use; out of
    // range, the list of figures stays empty.
    if (stroke < session.Strokes().size()) {
        for (const FailedFigure& figure : TryFigures(step, session.Strokes()[stroke].figures, session.GetLimits())) {
            figures += (figures.empty() ? "" : "; ") + FigureText(figure);
        }
    }
    return Fill(TextId::FailedLimits, figures);
}

std::string CheckTexts::StepName(const Step& step) const
{
    switch (step.kind) {
    case StepKind::HandsOff: return Get(TextId::StepHandsOff);
    case StepKind::Line: return Get(TextId::StepLine, NumberOf(step));
    case StepKind::Tap: return Get(TextId::StepTap, NumberOf(step));
    case StepKind::Hold: return Get(TextId::StepHold);
    case StepKind::Wipe: return Get(TextId::StepWipe);
    case StepKind::Contacts: return Get(TextId::StepContacts);
    case StepKind::Separation: return Get(TextId::StepSeparation);
    }
    return step.name;
}

// The hands-off step's line counts its ghosts and stuck contacts, the wipe
// step's its untouched cells and its breaks and gaps.
std::string CheckTexts::FigureLine(const Check& check, const FailedFigure& figure) const
{
    const Step& step = check.Steps()[figure.step];
    if (step.kind == StepKind::HandsOff) {
        const StepOutcome& outcome = check.Outcomes()[figure.step];
        const int ghosts = static_cast<int>(outcome.ghosts.size()) + outcome.ghostsDropped;
        return StepName(step) + ": " + Get(TextId::HandsOffSoFar, ghosts, outcome.stuck);
    }
    // The distance is known from the merges alone, so the empty test must precede back(). A
    // separation step that fails in another way drops through to FigureText at the end. Example:
    // "Separation: Two contacts merged into one 14.2 mm apart, limit 12.0 mm".
    if (const StepOutcome& outcome = check.Outcomes()[figure.step];
        step.kind == StepKind::Separation && outcome.reason == Reason::MergedApart && !outcome.merges.empty()) {
        return StepName(step) + ": " +
               Fill(TextId::MergedApart, Tenths(outcome.merges.back().distanceMm), Tenths(check.SeparationLimitMm()));
    }
    if (step.kind == StepKind::Wipe) {
        const StepOutcome& outcome = check.Outcomes()[figure.step];
        const std::string region = RegionText(outcome.untouchedMost);
        // Breaks and gaps share one number, and the region is left out when RegionText finds none.
        // With 12 cells untouched, 2 breaks and 1 gap: "Wipe: the panel lost the contact, 12 cells
        // untouched, 3 breaks or gaps, the most at the bottom right".
        return StepName(step) + ": " + ReasonText(outcome.reason) + ", " +
               Get(TextId::WipeSoFar, outcome.untouchedCount, outcome.breaksCount + outcome.gapsCount) +
               (region.empty() ? "" : ", " + Fill(TextId::WipeMost, region));
    }
    return StepName(step) + ": " + FigureText(figure);
}

std::string CheckTexts::FigureText(const FailedFigure& figure) const
{
    // An empty limit name marks a figure that is a reason only, with no value or bound to show.
    if (figure.limit.empty()) {
        return ReasonText(figure.reason);
    }
    // The unit is dereferenced, so it must point to a string, if only an empty one; an empty unit
    // adds no space either.
    const std::string unit = *figure.unit ? std::string(" ") + figure.unit : "";
    char bound[32];
    std::snprintf(bound, sizeof bound, "%.3g", figure.bound);
    const std::string offset = OffsetText(figure.offset);
    // The sign shows which side of the bound failed: a rate of 87.5 against at least 100 reads
    // "87.50 Hz < 100 Hz", while a figure with an upper limit gets ">".
    return figure.limit + " " + FigureValueText(figure) + unit + (figure.atLeast ? " < " : " > ") + bound + unit +
           (offset.empty() ? "" : ", " + offset);
}

// The report's words are this table's English, one a part of the screen.
std::string CheckTexts::RegionText(const std::string& english) const
{
    // The region ids must stay together, from RegionTopLeft to RegionBottomRight. The comparison
    // is with the built-in English, not m_texts, because the argument is English whatever language
    // is loaded; Get then gives the loaded wording.
    for (int i = static_cast<int>(TextId::RegionTopLeft); i <= static_cast<int>(TextId::RegionBottomRight); ++i) {
        if (english == kTexts[i].english) {
            return Get(static_cast<TextId>(i));
        }
    }
    return {};
}

std::string CheckTexts::OffsetText(const Offset& offset) const
{
    // An offset nearer zero than kLeastOffsetMm sets neither flag, so no direction is claimed for
    // it. Positive x is right and positive y is down.
    const bool right = offset.dxMm >= kLeastOffsetMm, left = offset.dxMm <= -kLeastOffsetMm;
    const bool down = offset.dyMm >= kLeastOffsetMm, up = offset.dyMm <= -kLeastOffsetMm;
    switch (offset.of) {
    case Offset::Of::VerticalLine:
        return right || left ? Fill(right ? TextId::RightOfLine : TextId::LeftOfLine, Tenths(offset.dxMm)) : "";
    case Offset::Of::HorizontalLine:
        return down || up ? Fill(down ? TextId::BelowLine : TextId::AboveLine, Tenths(offset.dyMm)) : "";
    case Offset::Of::Crossing: {
        const std::string across = right || left ? Fill(right ? TextId::Right : TextId::Left, Tenths(offset.dxMm)) : "";
        const std::string along = down || up ? Fill(down ? TextId::Down : TextId::Up, Tenths(offset.dyMm)) : "";
        if (across.empty() && along.empty()) {
            return "";
        }
        // The comma appears only between two parts. With dxMm 1.24 and dyMm -0.8, both past the
        // least offset, it reads "1.2 mm right, 0.8 mm up from the crossing".
        return Fill(TextId::FromCrossing, across + (across.empty() || along.empty() ? "" : ", ") + along);
    }
    case Offset::Of::Nothing: break;
    }
    return "";
}

}  // namespace check
