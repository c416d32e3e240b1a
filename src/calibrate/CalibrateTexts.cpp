/*
 * Turns the calibration's phases, refusals, turns and figures into sentences. Each wording
 * function picks a TextId, formats its figures and passes both to Get, which takes the loaded
 * text, or the English table in a default-made object, and fills in the marks. The reader is
 * called only in the constructor, so an object's texts stay as they were then.
 */
#include "calibrate/CalibrateTexts.h"

#include <cstdio>
#include <iterator>

namespace calibrate {

namespace {

constexpr Text kTexts[] = {
    {"CALIBRATE_FIT", "Calibration: tap the centre of the ring (%1 of 9)"},
    {"CALIBRATE_RETRY", "Tap this ring again: the last tap here landed far from where the others say"},
    {"CALIBRATE_PROOF", "Proof: tap the centre of the ring (%1 of 4)"},
    {"CALIBRATE_ESCAPE_AGAIN", "Press Escape again to abort the calibration"},
    {"CALIBRATE_VERDICT", "accuracy from %1 mm to %2 mm (proof taps: largest), mean from %3 mm to %4 mm"},
    {"CALIBRATE_OFF_SCREEN", "a tap landed outside the screen"},
    {"CALIBRATE_NO_FIT", "the fit taps cannot determine a correction: %1"},
    {"CALIBRATE_FEWER_THAN_THREE", "fewer than three taps"},
    {"CALIBRATE_ONE_SPOT", "the taps all landed on one spot"},
    {"CALIBRATE_ONE_LINE", "the taps all landed on one line"},
    {"CALIBRATE_FOLDED", "the taps fold the screen onto a line"},
    {"CALIBRATE_IMPLAUSIBLE",
     "the correction would move a corner of the screen by %1 % of its size, more than a "
     "quarter: the taps were not on their targets"},
    {"CALIBRATE_CLOCKWISE_90", "the panel is turned 90° clockwise"},
    {"CALIBRATE_HALF", "the panel is turned 180°"},
    {"CALIBRATE_CLOCKWISE_270", "the panel is turned 270° clockwise"},
    {"CALIBRATE_MIRROR_LEFT_RIGHT", "the panel is mirrored left to right"},
    {"CALIBRATE_MIRROR_TOP_BOTTOM", "the panel is mirrored top to bottom"},
    {"CALIBRATE_MIRROR_MAIN_DIAGONAL", "the panel is mirrored across its diagonal from the top left"},
    {"CALIBRATE_MIRROR_OTHER_DIAGONAL", "the panel is mirrored across its diagonal from the top right"},
};
// The rows must also stand in the order of TextId, since TextOf uses the enum value as the index.
// This checks the count alone: two rows swapped would still compile and show each other's text.
static_assert(std::size(kTexts) == static_cast<std::size_t>(TextId::Count));

// A figure as the texts show it, `format` being printf's.
std::string Number(const char* format, double value)
{
    // Room for 31 characters and the terminator; snprintf cuts a longer figure there.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// `id` must be a real text: Count is the number of rows and has none of its own.
const Text& TextOf(TextId id)
{
    return kTexts[static_cast<int>(id)];
}

CalibrateTexts::CalibrateTexts(const std::function<std::string(const char* key, const char* english)>& read)
    : m_loaded(true)
{
    for (int i = 0; i < static_cast<int>(TextId::Count); ++i) {
        m_texts[i] = read(kTexts[i].key, kTexts[i].english);
        // A key present but left empty would show the operator a blank line, so it falls back to
        // English as well.
        if (m_texts[i].empty()) {
            m_texts[i] = kTexts[i].english;
        }
    }
}

std::string CalibrateTexts::Get(TextId id, std::initializer_list<std::string> values) const
{
    std::string text = m_loaded ? m_texts[static_cast<int>(id)] : TextOf(id).english;
    // A writable copy, because its digit is stepped from '1' to '2' and on for each value. One
    // digit allows for nine values at most.
    char mark[] = "%1";
    for (const std::string& value : values) {
        // Marks are found by number, not by place, so a translation may put %2 before %1. One that
        // leaves a mark out loses that value only, as the digit still moves on. Just the first
        // occurrence of a mark is filled.
        if (const std::size_t at = text.find(mark); at != std::string::npos) {
            text.replace(at, 2, value);
        }
        ++mark[1];
    }
    return text;
}

// DueIndex counts from 0, so index 2 reads "3 of 9". The retry text takes no number: the index
// then stands past the last fit tap, at 9. A finished calibration gives an empty text.
std::string CalibrateTexts::Instruction(const Calibration& calibration) const
{
    const std::string number = std::to_string(calibration.DueIndex() + 1);
    switch (calibration.GetPhase()) {
    case Phase::Fit: return Get(TextId::Fit, {number});
    case Phase::Retry: return Get(TextId::Retry);
    case Phase::Proof: return Get(TextId::Proof, {number});
    case Phase::Done: break;
    }
    return {};
}

std::string CalibrateTexts::VerdictText(const Calibration& calibration) const
{
    const Errors before = calibration.Before(), after = calibration.After();
    // The order must match %1 to %4: largest before and after, then mean before and after. Without
    // proof taps all four read 0.0.
    return Get(TextId::Verdict, {Number("%.1f", before.largestMm), Number("%.1f", after.largestMm),
                                 Number("%.1f", before.meanMm), Number("%.1f", after.meanMm)});
}

std::string CalibrateTexts::ProblemText(const Calibration& calibration) const
{
    switch (calibration.GetRefusal()) {
    case Refusal::kNone: break;
    case Refusal::kOffScreen: return Get(TextId::OffScreen);
    // One text goes inside another: "the fit taps cannot determine a correction: the taps all
    // landed on one line".
    case Refusal::kNoFit: return Get(TextId::NoFit, {FitProblemText(calibration.GetFitProblem())});
    case Refusal::kImplausible:
        // The share is a fraction and the text has the percent sign, so 0.31 is passed as "31".
        return Get(TextId::Implausible, {Number("%.0f", 100 * calibration.GetPlausibility().largestShare)});
    }
    return {};
}

std::string CalibrateTexts::FitProblemText(FitProblem problem) const
{
    switch (problem) {
    case FitProblem::kNone: break;
    case FitProblem::kFewerThanThree: return Get(TextId::FewerThanThree);
    case FitProblem::kOneSpot: return Get(TextId::OneSpot);
    case FitProblem::kOneLine: return Get(TextId::OneLine);
    case FitProblem::kFolded: return Get(TextId::Folded);
    }
    return {};
}

std::string CalibrateTexts::TurnText(Turn turn) const
{
    // Without a default case, a compiler that checks switches can point out a Turn added later and
    // not worded here.
    switch (turn) {
    case Turn::kNone: break;
    case Turn::kClockwise90: return Get(TextId::Clockwise90);
    case Turn::kHalf: return Get(TextId::Half);
    case Turn::kClockwise270: return Get(TextId::Clockwise270);
    case Turn::kMirrorLeftRight: return Get(TextId::MirrorLeftRight);
    case Turn::kMirrorTopBottom: return Get(TextId::MirrorTopBottom);
    case Turn::kMirrorMainDiagonal: return Get(TextId::MirrorMainDiagonal);
    case Turn::kMirrorOtherDiagonal: return Get(TextId::MirrorOtherDiagonal);
    }
    return {};
}

}  // namespace calibrate
