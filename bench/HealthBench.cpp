// What watching the panel's health costs a sample, with Google Benchmark, each
// beside today's sample append (Session::Move with a stroke open) in the same run:
//   recording its cell in the coverage grid, which must add under 5 %;
//   the whole tracker's move (its own copy of the sample beside the cell), for
//     the record.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "bench/Recorder.h"
#include "bench/Table.h"
#include "health/Tracker.h"
#include "measure/Session.h"

namespace {

std::map<std::string, double> g_results;  // name to seconds per iteration

const measure::Screen kScreen{1920, 1080, 10, measure::PhysicalSize::FromMillimetres({527, 296}, 1920, 1080)};
constexpr measure::ContactKey kFinger{0, 1};

// A sample of a wavering stroke down the middle line, 8 ms apart.
measure::Sample Wavering(std::size_t i)
{
    const double along = static_cast<double>(i % 8000) / 10.0;
    return measure::Sample{static_cast<float>(960 + 3 * std::sin(along / 7)), static_cast<float>(100 + along),
                           8.0 * static_cast<double>(i)};
}

// Strokes of this many samples, ended and begun again outside the timing.
constexpr std::size_t kStrokeLength = 100000;

// Session::Move, then `extra` on the same sample.
template <typename Extra>
void Append(benchmark::State& state, Extra&& extra)
{
    measure::Session session(kScreen);
    std::size_t i = 0;
    session.Down(kFinger, true, "mouse", Wavering(i));
    for (auto _ : state) {
        const measure::Sample sample = Wavering(++i);
        session.Move(kFinger, sample);
        extra(sample);
        if (i % kStrokeLength == 0) {
            state.PauseTiming();
            session = measure::Session(kScreen);
            session.Down(kFinger, true, "mouse", Wavering(++i));
            extra(Wavering(i));
            state.ResumeTiming();
        }
    }
}

void PrintRatio(const char* figure, const char* name, double goal, const std::string& goalText)
{
    const double append = g_results["append"], with = g_results[name];
    const double added = with / append - 1;
    char value[32], base[32];
    std::snprintf(value, sizeof value, "%.2f ns", with * 1e9);
    std::snprintf(base, sizeof base, "%.2f ns", append * 1e9);
    bench::PrintRow(figure, "-", value, "Session::Move alone", base, with / append, goalText, goal < 0 || added < goal);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    health::Coverage coverage(kScreen);
    health::Tracker tracker(kScreen);
    tracker.Down(kFinger, Wavering(0));
    benchmark::RegisterBenchmark("append", [](benchmark::State& s) { Append(s, [](const measure::Sample&) {}); })
        ->MinTime(1.0);
    benchmark::RegisterBenchmark("append and record", [&](benchmark::State& s) {
        Append(s, [&](const measure::Sample& sample) { coverage.Record(sample.x, sample.y); });
    })->MinTime(1.0);
    benchmark::RegisterBenchmark("append and track", [&](benchmark::State& s) {
        Append(s, [&](const measure::Sample& sample) { tracker.Move(kFinger, sample); });
    })->MinTime(1.0);
    bench::Recorder recorder(g_results);
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::DoNotOptimize(coverage.TouchedCount());

    std::printf("\n");
    bench::PrintHeader();
    if (g_results.count("append") != 0 && g_results.count("append and record") != 0) {
        PrintRatio("append + coverage cell", "append and record", 0.05, "adds < 5 %");
    }
    if (g_results.count("append") != 0 && g_results.count("append and track") != 0) {
        PrintRatio("append + health tracker", "append and track", -1, "for the record");
    }
    return 0;
}
