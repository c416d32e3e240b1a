// Why a check's steps failed, in figures: the limits a measured try broke,
// with its figures and which way it erred, or the reason a step failed
// without one; in English, as the summary, the report and the JUnit file give them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/Check.h"

namespace check {

// Which way a try erred, where its figure has a direction: a trace's mean
// offset across its line, a tap's offset from its crossing (mm, right and down positive).
struct Offset {
    enum class Of { Nothing, VerticalLine, HorizontalLine, Crossing } of = Of::Nothing;
    double dxMm = 0;
    double dyMm = 0;
};

// Offsets smaller than this, mm, are no direction: they show as 0.0.
constexpr double kLeastOffsetMm = 0.05;

// One reason a step failed: a limit its counted try broke, with the figure and
// the limit; or, when no try was measured, why the step failed.
struct FailedFigure {
    std::size_t step = 0;
    Reason reason = Reason::FailedLimits;
    std::string limit;  // the limit's name (as --limit takes it); empty for a reason
    double value = 0;
    double bound = 0;
    const char* unit = "mm";
    bool atLeast = false;  // the limit is a minimum (report rate, band)
    Offset offset;         // for accuracy and the band
};

// The failed figures of one measured try, the stroke `figures` of step `step`.
std::vector<FailedFigure> TryFigures(std::size_t step, const measure::StrokeFigures& figures,
                                     const measure::Limits& limits);

// Every failed step's failed figures (or its reason), in the steps' order.
std::vector<FailedFigure> FailedFigures(const Check& check, const measure::Session& session);
// A failed figure's value as it is shown: three significant digits, and a rate
// with two decimals, so that 59.96 Hz never reads as its 60 Hz limit.
std::string FigureValueText(const FailedFigure& figure);

// "line 3: accuracy 3.12 mm, limit 1 mm, 2.3 mm right of the line", in
// English, for the JUnit file and the terminal.
std::string DescribeFigure(const Check& check, const FailedFigure& figure);
// Why the hands-off step failed, as the report's reason gives it: "a contact
// landed with no one touching: 1 ghost at 512, 300 px".
std::string HandsOffText(const StepOutcome& outcome);
// Why the separation step failed: its last merge, how far apart and where,
// beside the limit `limitMm` when that merge broke it.
std::string SeparationText(const StepOutcome& outcome, double limitMm);
// The same without the step's name, as the report's reason gives it.
std::string FigureText(const FailedFigure& figure);
// "2.3 mm right of the line", "1.5 mm right, 0.4 mm up from the crossing";
// empty for no direction.
std::string OffsetText(const Offset& offset);
const char* ReasonText(Reason reason);
// The reason whose ReasonText is `text`; nothing for any other text.
std::optional<Reason> ReasonNamed(std::string_view text);

}  // namespace check
