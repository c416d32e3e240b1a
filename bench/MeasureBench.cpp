// What measuring costs, with Google Benchmark, each beside a floor measured in
// the same run:
//   appending one sample: Session::Move with a stroke open, against a plain
//     push_back into a vector of samples.
//   measuring a stroke of 10,000 samples (a trace, and a hold), against one
//     pass over its samples.
//   the report of a session of a million samples: built, written to a file
//     and renamed, against writing a text of the same size in one step.
//   the jitter of a hold of a million samples, every one on its hull (the
//     diameter), against sorting them, as finding the hull must.
//   replaying that report (--replay: read, every stroke measured again,
//     judged), against reading the same text into a JSON document.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/Recorder.h"
#include "bench/Table.h"
#include "check/Replay.h"
#include "measure/Session.h"
#include "measure/StrokeMath.h"
#include "report/Report.h"
#include "report/ReportFile.h"

namespace {

measure::ContactKey Finger(std::int64_t id)
{
    return measure::ContactKey{0, id};
}

std::map<std::string, double> g_results;  // name to seconds per iteration

const measure::Screen kScreen{1920, 1080, 10, measure::PhysicalSize::FromMillimetres({527, 296}, 1920, 1080)};

// A sample of a wavering stroke down the middle line, 8 ms apart.
measure::Sample Wavering(std::size_t i)
{
    const double along = static_cast<double>(i % 8000) / 10.0;
    return measure::Sample{static_cast<float>(960 + 3 * std::sin(along / 7)), static_cast<float>(100 + along),
                           8.0 * static_cast<double>(i)};
}

// Strokes of this many samples, ended and begun again outside the timing.
constexpr std::size_t kStrokeLength = 100000;

void Append(benchmark::State& state)
{
    measure::Session session(kScreen);
    std::size_t i = 0;
    session.Down(Finger(1), true, "mouse", Wavering(i));
    for (auto _ : state) {
        session.Move(Finger(1), Wavering(++i));
        if (i % kStrokeLength == 0) {
            state.PauseTiming();
            session.Up(Finger(1), Wavering(++i));
            session = measure::Session(kScreen);
            session.Down(Finger(1), true, "mouse", Wavering(++i));
            state.ResumeTiming();
        }
    }
}

void PushBack(benchmark::State& state)
{
    std::vector<measure::Sample> samples;
    std::size_t i = 0;
    for (auto _ : state) {
        samples.push_back(Wavering(++i));
        benchmark::DoNotOptimize(samples.data());
        if (i % kStrokeLength == 0) {
            state.PauseTiming();
            samples = {};
            state.ResumeTiming();
        }
    }
}

std::vector<measure::Sample> Stroke(std::size_t count, bool hold)
{
    std::vector<measure::Sample> samples;
    for (std::size_t i = 0; i < count; ++i) {
        measure::Sample s = Wavering(i);
        if (hold) {
            s = measure::Sample{static_cast<float>(700 + (i * 7919 % 5) * 0.5), static_cast<float>(400 + i % 3), s.tMs};
        }
        samples.push_back(s);
    }
    return samples;
}

void Measure(benchmark::State& state, bool hold)
{
    const std::vector<measure::Sample> samples = Stroke(10000, hold);
    for (auto _ : state) {
        benchmark::DoNotOptimize(measure::MeasureStroke(samples, samples.back().tMs, kScreen, measure::Limits{}));
    }
}

void OnePass(benchmark::State& state)
{
    const std::vector<measure::Sample> samples = Stroke(10000, false);
    for (auto _ : state) {
        double sum = 0;
        for (const measure::Sample& s : samples) {
            sum += s.x + s.y;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// A million points around a ring of 0.7 mm, in no order: all in convex position.
std::vector<measure::PointMm> Ring()
{
    std::vector<measure::PointMm> points;
    for (std::size_t i = 0; i < 1000000; ++i) {
        const double angle = static_cast<double>(i * 7919 % 1000000) * 6.283185307179586e-6;
        points.push_back(measure::PointMm{200 + 0.7 * std::cos(angle), 100 + 0.7 * std::sin(angle)});
    }
    return points;
}

void Diameter(benchmark::State& state)
{
    const std::vector<measure::PointMm> points = Ring();
    for (auto _ : state) {
        benchmark::DoNotOptimize(measure::DiameterMm(points));
    }
}

void SortOnly(benchmark::State& state)
{
    const std::vector<measure::PointMm> points = Ring();
    for (auto _ : state) {
        std::vector<measure::PointMm> sorted = points;
        std::sort(sorted.begin(), sorted.end(), [](measure::PointMm a, measure::PointMm b) {
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        });
        benchmark::DoNotOptimize(sorted.data());
    }
}

// A session of a million samples: a hundred strokes of ten thousand.
measure::Session MillionSamples()
{
    measure::Session session(kScreen);
    std::size_t i = 0;
    for (int stroke = 0; stroke < 100; ++stroke) {
        session.Down(Finger(1), true, "mouse", Wavering(i++));
        for (int k = 1; k < 9999; ++k) {
            session.Move(Finger(1), Wavering(i++));
        }
        session.Up(Finger(1), Wavering(i++));
    }
    return session;
}

std::string ReportPath()
{
    return "/tmp/touchtest-bench-report-" + std::to_string(getpid()) + ".json";
}

void Report(benchmark::State& state, const measure::Session& session)
{
    std::string problem;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = report::ReportJson(session, report::NumberedScreen{1, {{0, 0, 1920, 1080}, "bench"}});
        bytes = text.size();
        if (!report::WriteReport(ReportPath(), text, &problem)) {
            state.SkipWithError(problem.c_str());
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void WriteOnly(benchmark::State& state, std::size_t bytes)
{
    const std::string text(bytes, ' ');
    std::string problem;
    for (auto _ : state) {
        report::WriteReport(ReportPath(), text, &problem);
    }
}

std::string Ns(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
    return text;
}

void Replay(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        const check::ReplayResult result = check::ReplayText(text, measure::Limits{});
        benchmark::DoNotOptimize(result.status);
    }
}

void ParseOnly(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(doc.size());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const measure::Session million = MillionSamples();
    const std::size_t reportBytes = report::ReportJson(million, report::NumberedScreen{}).size();
    benchmark::RegisterBenchmark("append", Append)->MinTime(1.0);
    benchmark::RegisterBenchmark("push_back", PushBack)->MinTime(1.0);
    benchmark::RegisterBenchmark("measure trace", [](benchmark::State& s) { Measure(s, false); })->MinTime(1.0);
    benchmark::RegisterBenchmark("measure hold", [](benchmark::State& s) { Measure(s, true); })->MinTime(1.0);
    benchmark::RegisterBenchmark("one pass", OnePass)->MinTime(1.0);
    benchmark::RegisterBenchmark("hold diameter", Diameter)->MinTime(1.0);
    benchmark::RegisterBenchmark("sort only", SortOnly)->MinTime(1.0);
    benchmark::RegisterBenchmark("report", [&](benchmark::State& s) { Report(s, million); })->MinTime(2.0);
    benchmark::RegisterBenchmark("write only", [&](benchmark::State& s) { WriteOnly(s, reportBytes); })->MinTime(2.0);
    const std::string replayText = report::ReportJson(million, report::NumberedScreen{1, {{0, 0, 1920, 1080}, "A"}});
    benchmark::RegisterBenchmark("replay", [&](benchmark::State& s) { Replay(s, replayText); })->MinTime(2.0);
    benchmark::RegisterBenchmark("parse only", [&](benchmark::State& s) { ParseOnly(s, replayText); })->MinTime(2.0);
    bench::Recorder recorder(g_results);
    benchmark::RunSpecifiedBenchmarks(&recorder);
    std::remove(ReportPath().c_str());

    std::printf("\n");
    bench::PrintHeader();
    // Rows only for figures measured, with their baselines, in this run (a
    // --benchmark_filter may leave some out).
    const auto ran = [](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (g_results.count(name) == 0) {
                return false;
            }
        }
        return true;
    };
    const bool appended = ran({"append", "push_back"}), reported = ran({"report", "write only"});
    const bool measuredTrace = ran({"one pass", "measure trace"}), measuredHold = ran({"one pass", "measure hold"});
    const bool replayed = ran({"replay", "parse only"}), diameter = ran({"hold diameter", "sort only"});
    const double append = g_results["append"], pushBack = g_results["push_back"];
    if (appended) {
        bench::PrintRow("append one sample", "-", Ns(append), "push_back of one sample", Ns(pushBack),
                        append / pushBack, "a few push_backs", append <= 10 * pushBack);
    }
    const double pass = g_results["one pass"];
    for (const char* kind : {"trace", "hold"}) {
        if (!(kind[0] == 't' ? measuredTrace : measuredHold)) {
            continue;
        }
        const double measured = g_results[std::string("measure ") + kind];
        bench::PrintRow(std::string("measure 10,000-sample ") + kind, "-", bench::Ms(measured * 1e3),
                        "one pass over its samples", bench::Ms(pass * 1e3), measured / pass, "< 1 ms", measured < 1e-3);
    }
    if (diameter) {
        const double hold = g_results["hold diameter"], sorted = g_results["sort only"];
        bench::PrintRow("diameter of a 1,000,000-sample hold", "-", bench::Ms(hold * 1e3), "sorting its points",
                        bench::Ms(sorted * 1e3), hold / sorted, "< 50 ms", hold < 0.05);
    }
    const double written = g_results["report"], floor = g_results["write only"];
    if (reported) {
        bench::PrintRow("report of 1,000,000 samples", std::to_string(reportBytes / 1000000) + " MB",
                        bench::Ms(written * 1e3), "writing as many bytes", bench::Ms(floor * 1e3), written / floor,
                        "< 1 s", written < 1.0);
    }
    if (replayed) {
        const double replay = g_results["replay"], parse = g_results["parse only"];
        bench::PrintRow("replay of 1,000,000 samples", std::to_string(reportBytes / 1000000) + " MB",
                        bench::Ms(replay * 1e3), "reading it into a JSON document", bench::Ms(parse * 1e3),
                        replay / parse, "< 1 s", replay < 1.0);
    }
    return 0;
}
