/*
 * Turns failed steps into a list of figures and words them in fixed English. FailedFigures walks
 * the outcomes and, for a step with a measured best stroke, lets TryFigures make one entry for
 * each limit missed; the contacts step and steps without a measurement get an entry of their own.
 * DescribeFigure then words one entry, from the whole outcome for the hands-off, separation and
 * wipe steps and through FigureText for the rest. CheckTexts builds the operator's texts on the
 * same TryFigures and FigureValueText, so both show a value with the same digits.
 */
#include "check/Figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "check/CheckTexts.h"
#include "check/Wipe.h"

namespace check {

namespace {

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

// An edge limit is held against the same measured figure as its plain partner. An empty result
// means there is no figure for the limit, which TryFigures shows as 0.
std::optional<double> FigureOf(const measure::StrokeFigures& f, measure::Limit limit)
{
    switch (limit) {
    case measure::Limit::Accuracy:
    case measure::Limit::AccuracyEdge: return f.maxOffsetMm;
    case measure::Limit::Linearity: return f.linearityMm;
    case measure::Limit::Jitter:
    case measure::Limit::JitterEdge: return f.jitterMm;
    case measure::Limit::ReportRate: return f.reportRateHz;
    case measure::Limit::Band: return f.insideBand;
    }
    return std::nullopt;
}

// Which way the try erred, for the figures that have a direction.
Offset OffsetOf(const measure::StrokeFigures& f)
{
    Offset offset;
    if (f.kind == measure::StrokeKind::Tap && f.dxMm && f.dyMm) {
        offset = Offset{Offset::Of::Crossing, *f.dxMm, *f.dyMm};
    } else if (f.kind == measure::StrokeKind::Trace && f.line && f.meanOffsetMm) {
        // The direction comes from the mean offset, while the accuracy figure is the largest one,
        // so the two numbers may differ: 3.1 mm at worst can stand beside 2.3 mm right of the
        // line.
        const bool vertical = f.line->axis == pattern::Axis::Vertical;
        offset.of = vertical ? Offset::Of::VerticalLine : Offset::Of::HorizontalLine;
        (vertical ? offset.dxMm : offset.dyMm) = *f.meanOffsetMm;
    }
    return offset;
}

bool HasDirection(measure::Limit limit)
{
    return limit == measure::Limit::Accuracy || limit == measure::Limit::AccuracyEdge || limit == measure::Limit::Band;
}
}  // namespace

// The NoContact sentence below spells out its 30 s, whereas CheckTexts works the number out from
// the constant.
static_assert(kContactsIdleMs == 30000.0, "the contacts step's reason names 30 s");

// The wording doubles as a key: ReasonNamed finds a reason by comparing with these strings, so
// changing one changes what it recognises. The result is never null, and it is empty for None.
const char* ReasonText(Reason reason)
{
    switch (reason) {
    case Reason::OtherLine: return "the trace followed another line";
    case Reason::NoLine: return "the trace followed no line";
    case Reason::TooShort: return "the trace was too short";
    case Reason::NotATrace: return "a tap or hold, not a trace";
    case Reason::NotATap: return "not a tap";
    case Reason::OffTarget: return "too far from the target";
    case Reason::HoldTooShort: return "lifted too soon";
    case Reason::NotAHold: return "the finger moved";
    case Reason::FailedLimits: return "outside the limits";
    case Reason::TooFewContacts: return "too few contacts at once";
    case Reason::NoContact: return "no contact for 30 s";
    case Reason::NoTraceAlong: return "no trace along the line";
    case Reason::NoTapOnTarget: return "no tap on the target";
    case Reason::NoHoldOnTarget: return "no hold on the target";
    case Reason::Ghost: return "a contact landed with no one touching";
    case Reason::StuckContact: return "a contact became stuck";
    case Reason::MergedApart: return "two contacts merged farther apart than the limit";
    case Reason::Merged: return "two contacts merged into one";
    case Reason::WipeUntouched: return "no newly touched cell for 60 s";
    case Reason::WipeBreak: return "the panel lost the contact";
    case Reason::WipeGap: return "the trace jumped";
    case Reason::None: break;
    }
    return "";
}

std::optional<Reason> ReasonNamed(std::string_view text)
{
    // Walks the enum by value, so the reasons to be found must lie between these two with no gaps.
    // The text of a reason outside the range gives an empty result.
    for (int i = static_cast<int>(Reason::OtherLine); i <= static_cast<int>(Reason::NoHoldOnTarget); ++i) {
        if (text == ReasonText(static_cast<Reason>(i))) {
            return static_cast<Reason>(i);
        }
    }
    return std::nullopt;
}

std::vector<FailedFigure> TryFigures(std::size_t step, const measure::StrokeFigures& f, const measure::Limits& limits)
{
    std::vector<FailedFigure> out;
    bool directed = false;
    for (const measure::Limit limit : f.failed.List()) {
        FailedFigure figure;
        figure.step = step;
        figure.limit = std::string(measure::LimitName(limit));
        figure.value = FigureOf(f, limit).value_or(0);
        figure.bound = limits[limit];
        // Report rate and band are minimums and fail by being too low; the rest are maximums.
        figure.atLeast = limit == measure::Limit::ReportRate || limit == measure::Limit::Band;
        // These are string literals, so the pointer stays valid however the figure is copied. The
        // band gets an empty string and not null, since FigureText dereferences the unit.
        figure.unit = limit == measure::Limit::ReportRate ? "Hz" : limit == measure::Limit::Band ? "" : "mm";
        // The direction once, with the first figure it explains.
        if (HasDirection(limit) && !directed) {
            figure.offset = OffsetOf(f);
            directed = true;
        }
        out.push_back(figure);
    }
    return out;
}

std::string OffsetText(const Offset& offset)
{
    // A default-constructed CheckTexts has no language loaded, so this is English even when the
    // operator reads another language.
    return CheckTexts().OffsetText(offset);
}

std::vector<FailedFigure> FailedFigures(const Check& check, const measure::Session& session)
{
    std::vector<FailedFigure> out;
    for (std::size_t i = 0; i < check.Steps().size(); ++i) {
        const StepOutcome& outcome = check.Outcomes()[i];
        if (outcome.verdict != StepVerdict::Fail) {
            continue;
        }
        // `best` is an index into the session's strokes, so it counts only if it is set and in
        // range.
        const bool measured = outcome.best && *outcome.best < session.Strokes().size();
        if (measured) {
            const std::vector<FailedFigure> figures =
                TryFigures(i, session.Strokes()[*outcome.best].figures, session.GetLimits());
            out.insert(out.end(), figures.begin(), figures.end());
        }
        FailedFigure figure;
        figure.step = i;
        figure.reason = outcome.reason;
        // A contacts step is shown by its count unless the reason is NoContact: 3 at most with 5
        // wanted gives "contacts 3, limit at least 5".
        if (check.Steps()[i].kind == StepKind::Contacts && outcome.reason != Reason::NoContact) {
            figure.reason = Reason::TooFewContacts;
            figure.limit = "contacts";
            figure.value = outcome.contactsMost;
            figure.bound = check.ContactsWanted();
            figure.unit = "";
            figure.atLeast = true;
            out.push_back(figure);
        } else if (!measured || StraysFailed(outcome.reason)) {
            // A bare reason, for a step with no measured try to show, or added after the best
            // try's figures when StraysFailed holds for the reason.
            out.push_back(figure);
        }
    }
    return out;
}

std::string DescribeFigure(const Check& check, const FailedFigure& figure)
{
    const Step& step = check.Steps()[figure.step];
    if (step.kind == StepKind::HandsOff) {
        return step.name + ": " + HandsOffText(check.Outcomes()[figure.step]);
    }
    if (step.kind == StepKind::Separation) {
        return step.name + ": " + SeparationText(check.Outcomes()[figure.step], check.SeparationLimitMm());
    }
    if (step.kind == StepKind::Wipe) {
        return step.name + ": " + WipeText(check.Outcomes()[figure.step]);
    }
    return step.name + ": " + FigureText(figure);
}

// "a contact landed with no one touching: 3 ghosts, the first at 512, 300 px",
// and "a contact became stuck: 1 stuck contact" after it.
std::string HandsOffText(const StepOutcome& outcome)
{
    std::string text;
    const std::size_t ghosts = outcome.ghosts.size() + static_cast<std::size_t>(outcome.ghostsDropped);
    if (ghosts > 0) {
        text = std::string(ReasonText(Reason::Ghost)) + ": " + std::to_string(ghosts) +
               (ghosts == 1 ? " ghost" : " ghosts");
        // The total may come from ghostsDropped alone, so the list is tested before front().
        if (!outcome.ghosts.empty()) {
            const Ghost& first = outcome.ghosts.front();
            text += (ghosts == 1 ? " at " : ", the first at ") + std::to_string(std::lround(first.x)) + ", " +
                    std::to_string(std::lround(first.y)) + " px";
        }
    }
    if (outcome.stuck > 0) {
        text += (text.empty() ? "" : "; ") + std::string(ReasonText(Reason::StuckContact)) + ": " +
                std::to_string(outcome.stuck) + (outcome.stuck == 1 ? " stuck contact" : " stuck contacts");
    }
    return text.empty() ? ReasonText(outcome.reason) : text;
}

// "two contacts merged into one 14.2 mm apart at 512, 300 px, limit 12 mm" for
// the last merge past the limit, or "two contacts merged into one 3 times, the
// last 9.1 mm apart at 512, 300 px".
std::string SeparationText(const StepOutcome& outcome, double limitMm)
{
    if (outcome.merges.empty() || (outcome.reason != Reason::MergedApart && outcome.reason != Reason::Merged)) {
        return ReasonText(outcome.reason);
    }
    const auto where = [](const Merge& merge) {
        return Number(merge.distanceMm) + " mm apart at " + std::to_string(std::lround(merge.x)) + ", " +
               std::to_string(std::lround(merge.y)) + " px";
    };
    const std::string merged = ReasonText(Reason::Merged);
    // Searched from the newest back: with merges at 14.2 and then 9.1 mm and a limit of 12, 9.1 is
    // passed over and 14.2 is reported. A merge exactly at the limit is not past it.
    const auto past = std::find_if(outcome.merges.rbegin(), outcome.merges.rend(),
                                   [&](const Merge& merge) { return merge.distanceMm > limitMm; });
    if (outcome.reason == Reason::MergedApart && past != outcome.merges.rend()) {
        return merged + " " + where(*past) + ", limit " + Number(limitMm) + " mm";
    }
    const std::size_t count = outcome.merges.size();
    return merged + " " + (count == 1 ? std::string("once") : std::to_string(count) + " times") + ", the last " +
           where(outcome.merges.back());
}

std::string FigureText(const FailedFigure& figure)
{
    if (figure.limit.empty()) {
        return ReasonText(figure.reason);
    }
    const std::string unit = *figure.unit ? std::string(" ") + figure.unit : "";
    const std::string offset = OffsetText(figure.offset);
    // The bound is put in words here, where the operator's text uses a sign: 3.1 against 1 reads
    // "accuracy 3.1 mm, limit 1 mm".
    return figure.limit + " " + FigureValueText(figure) + unit + ", limit " + (figure.atLeast ? "at least " : "") +
           Number(figure.bound) + unit + (offset.empty() ? "" : ", " + offset);
}

std::string FigureValueText(const FailedFigure& figure)
{
    char text[32];
    // A rate keeps two decimals so that one just under its limit does not read as the limit: 99.96
    // would become "100" with three significant digits.
    if (std::string_view(figure.unit) == "Hz") {
        std::snprintf(text, sizeof text, "%.2f", figure.value);
    } else {
        std::snprintf(text, sizeof text, "%.3g", figure.value);
    }
    return text;
}

}  // namespace check
