/*
 * Turns verdicts into the table's words, and words back into enum values. The two directions agree
 * only while the table keeps the enum's order, because the lookup casts the index it finds:
 * "skipped" at index 3 becomes Skipped.
 */
#include "report/VerdictWords.h"

namespace report {

const char* VerdictName(measure::Verdict verdict)
{
    switch (verdict) {
    case measure::Verdict::Pass: return WordOf(VerdictWord::Pass);
    case measure::Verdict::Fail: return WordOf(VerdictWord::Fail);
    case measure::Verdict::None: break;
    }
    return WordOf(VerdictWord::None);
}

const char* VerdictName(measure::SessionVerdict verdict)
{
    switch (verdict) {
    case measure::SessionVerdict::Pass: return WordOf(VerdictWord::Pass);
    case measure::SessionVerdict::Fail: return WordOf(VerdictWord::Fail);
    case measure::SessionVerdict::Incomplete: break;
    }
    return WordOf(VerdictWord::Incomplete);
}

std::optional<VerdictWord> VerdictNamed(std::string_view name)
{
    for (std::size_t i = 0; i < kVerdictWords.size(); ++i) {
        // The match is exact, case included, so "Pass" gives nothing.
        if (kVerdictWords[i] == name) {
            return static_cast<VerdictWord>(i);
        }
    }
    return std::nullopt;
}

}  // namespace report
