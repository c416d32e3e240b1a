// What the calibration says, on its screen from the language file's keys and
// on stderr and in the report in English: its instructions, its refusals, its
// verdict and how the panel sits.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "calibrate/Calibration.h"
#include "calibrate/Turns.h"

namespace calibrate {

struct Text {
    const char* key;      // in the language file's [LINOGRID_APPLICATION]
    const char* english;  // when the file lacks it; %1 to %4 stand for numbers
};

// Every key the calibration reads, in one table, so that the shipped languages can be checked against it.
enum class TextId {
    Fit,
    Retry,
    Proof,
    EscapeAgain,
    Verdict,
    OffScreen,
    NoFit,
    FewerThanThree,
    OneSpot,
    OneLine,
    Folded,
    Implausible,
    Clockwise90,
    Half,
    Clockwise270,
    MirrorLeftRight,
    MirrorTopBottom,
    MirrorMainDiagonal,
    MirrorOtherDiagonal,
    Count
};

const Text& TextOf(TextId id);

// The language's texts: `read(key, english)` gives the file's value or the
// English. Made without one, they are the English the report and stderr carry.
class CalibrateTexts {
public:
    CalibrateTexts() = default;
    explicit CalibrateTexts(const std::function<std::string(const char* key, const char* english)>& read);

    // The text with %1, %2, ... replaced by the values given, in order.
    std::string Get(TextId id, std::initializer_list<std::string> values = {}) const;
    // What the target due asks for: "Calibration: tap the centre of the ring (3 of 9)".
    std::string Instruction(const Calibration& calibration) const;
    // "accuracy from 3.1 mm to 0.4 mm (proof taps: largest), mean from 2.2 mm to 0.3 mm".
    std::string VerdictText(const Calibration& calibration) const;
    // Why a refused calibration determined no correction; empty for one not refused.
    std::string ProblemText(const Calibration& calibration) const;
    std::string FitProblemText(FitProblem problem) const;
    // "the panel is turned 90° clockwise"; empty for kNone.
    std::string TurnText(Turn turn) const;

private:
    std::string m_texts[static_cast<int>(TextId::Count)];
    bool m_loaded = false;
};

}  // namespace calibrate
