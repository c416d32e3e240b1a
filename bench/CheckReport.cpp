// Writes the report of a guided check on a 1000 x 800 panel to standard
// output: every step passed, or with "wobble" as the argument, traces a few
// pixels off their lines and taps off their crossings, so that steps fail.
// bench/compare-builds.sh replays both through the two builds.
#include <iostream>
#include <string>
#include <vector>

#include "check/Replay.h"
#include "check/Verdict.h"

using measure::Sample;

namespace {

measure::Screen Panel()
{
    return measure::Screen{1000, 800, 10, measure::PhysicalSize::FromMillimetres({250, 200}, 1000, 800)};
}

// One line's trace, every 4 pixels 8 ms apart, `off` pixels off it and more so each fifth sample.
std::vector<Sample> Trace(const pattern::ReferenceLine& line, float off, bool wobble, double& t)
{
    const bool vertical = line.axis == pattern::Axis::Vertical;
    std::vector<Sample> samples;
    int k = 0;
    for (int along = 10; along < (vertical ? 790 : 990); along += 4) {
        const float at = static_cast<float>(line.position) + (wobble ? static_cast<float>(k++ % 5) * 0.7f + off : 0.f);
        samples.push_back(vertical ? Sample{at, float(along), t += 8} : Sample{float(along), at, t += 8});
    }
    return samples;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool wobble = argc > 1 && std::string(argv[1]) == "wobble";
    measure::Session session(Panel());
    check::Check check(Panel(), {}, {0, 0});
    double t = 0;
    auto stroke = [&](const std::vector<Sample>& samples) {
        session.Down({0, 0}, true, "mouse", samples.front());
        for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
            session.Move({0, 0}, samples[i]);
        }
        session.Up({0, 0}, samples.back());
        check.OnStroke(session.Strokes().size() - 1, session.Strokes().back());
    };
    float off = 0;
    for (const pattern::ReferenceLine& line : pattern::ReferenceLines(1000, 800, 10)) {
        stroke(Trace(line, off++, wobble, t));
    }
    while (check.Running()) {
        const measure::Crossing at = check.Steps()[check.Current()].target;
        const double ms = check.Steps()[check.Current()].kind == check::StepKind::Hold ? 3200 : 100;
        const auto x = static_cast<float>(at.x), y = static_cast<float>(at.y);
        stroke({Sample{x, y, t += 500}, Sample{x + (wobble ? 3.f : 0.f), y, t += ms}});
    }
    const report::ReportAdditions additions = check::CheckAdditions(check, session);
    std::cout << report::ReportJson(session, report::NumberedScreen{1, {{0, 0, 1000, 800}, "A"}}, {}, &additions);
    return 0;
}
