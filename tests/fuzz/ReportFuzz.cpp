// Fuzzes the replay of a saved report: whatever the bytes, replay either
// refuses them with one line naming the problem and exit status 2, or judges
// them into a verdict's status and a summary. Anything else (a crash, a
// sanitizer's finding, a refusal of several lines or of another status, a
// verdict without a summary) aborts.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "check/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const check::ReplayResult result = check::ReplayText(text, measure::Limits{});
    if (!result.problem.empty()) {
        if (result.status != 2 || result.problem.find('\n') != std::string::npos) {
            std::abort();
        }
        return 0;
    }
    const bool judged = result.status == 0 || result.status == 1 || result.status == 3;
    if (!judged || result.summary.empty() || result.summary.back() != '\n') {
        std::abort();
    }
    return 0;
}
