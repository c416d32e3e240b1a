// What the check says to the operator, from the language file's keys, with
// English for a key the file does not have.
#pragma once

#include <functional>
#include <string>

#include "check/Check.h"
#include "check/Verdict.h"

namespace check {

struct Text {
    const char* key;      // in the language file's [LINOGRID_APPLICATION]
    const char* english;  // when the file lacks it; %1 and %2 stand for numbers
};

// Every key the check reads, in one table, so that the shipped languages can be checked against it.
enum class TextId {
    Line,
    Tap,
    Hold,
    Contacts,
    Try,
    Keys,
    EscapeAgain,
    OtherLine,
    NoLine,
    TooShort,
    NotATrace,
    NotATap,
    OffTarget,
    HoldTooShort,
    NotAHold,
    FailedLimits,
    TooFewContacts,
    NoContact,
    MouseRefused,
    Pass,
    Fail,
    SizeUnknown,
    Finish,
    StepLine,
    StepTap,
    StepHold,
    StepContacts,
    NoTraceAlong,
    NoTapOnTarget,
    NoHoldOnTarget,
    RightOfLine,
    LeftOfLine,
    AboveLine,
    BelowLine,
    Right,
    Left,
    Up,
    Down,
    FromCrossing,
    HandsOff,
    StepHandsOff,
    Ghost,
    StuckContact,
    HandsOffSoFar,
    Separation,
    StepSeparation,
    Merged,
    MergedApart,
    Wipe,
    StepWipe,
    WipeUntouched,
    WipeBreak,
    WipeGap,
    WipeSoFar,
    WipeMost,
    RegionTopLeft,
    RegionTop,
    RegionTopRight,
    RegionLeft,
    RegionCentre,
    RegionRight,
    RegionBottomLeft,
    RegionBottom,
    RegionBottomRight,
    Count
};

const Text& TextOf(TextId id);

// The language's texts: `read(key, english)` gives the file's value or the English.
class CheckTexts {
public:
    CheckTexts() = default;
    explicit CheckTexts(const std::function<std::string(const char* key, const char* english)>& read);

    // The text with %1 and %2 replaced by the numbers given.
    std::string Get(TextId id, int first = 0, int second = 0) const;
    // The text with %1 and %2 replaced by the texts given.
    std::string Fill(TextId id, const std::string& first, const std::string& second = {}) const;
    std::string ReasonText(Reason reason) const;
    // What the step due asks for, and what its last stroke came to: a stray's
    // reason, or a failed try's figures beside their limits and which way it erred.
    std::string Instruction(const Check& check) const;
    std::string Feedback(const Check& check, const measure::Session& session) const;
    // A step's name as the verdict screen shows it ("Line 3").
    std::string StepName(const Step& step) const;
    // One failed figure as the verdict screen shows it: "Line 3: accuracy 3.1 mm > 1 mm, 2.3 mm right of the line".
    std::string FigureLine(const Check& check, const FailedFigure& figure) const;
    // The figure without the step's name: "accuracy 3.1 mm > 1 mm, 2.3 mm right of the line".
    std::string FigureText(const FailedFigure& figure) const;
    // Which way a try erred: "2.3 mm right of the line"; empty for no direction.
    std::string OffsetText(const Offset& offset) const;
    // A part of the screen the report names in English ("bottom right", as
    // MostUntouched gives it) in the operator's language; empty for none.
    std::string RegionText(const std::string& english) const;

private:
    // What the failed try at `stroke` came to: "Outside the limits: accuracy ...".
    std::string FailedTryText(std::size_t step, const measure::Session& session, std::size_t stroke) const;

    std::string m_texts[static_cast<int>(TextId::Count)];
    bool m_loaded = false;
};

}  // namespace check
