// What watching the panel's health costs a sample, with Google Benchmark, each
// beside today's sample append (Session::Move with a stroke open) in the same run:
//   recording its cell in the coverage grid, as a finished stroke of 10,000
//     samples records them, per sample: it must add under 5 %;
//   the tracker's move (its own copy of the sample), for the record.
// The three run in turns, nine times each in a random order, and each figure
// is its quickest run: a shared machine slows a run, never speeds one up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/Table.h"
#include "health/Tracker.h"
#include "measure/Session.h"

namespace {

std::map<std::string, double> g_results;  // name to the quickest run's seconds per iteration

class QuickestRecorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) {
                continue;
            }
            const double seconds = run.GetAdjustedRealTime() / 1e9;
            const auto [kept, fresh] = g_results.try_emplace(run.run_name.function_name, seconds);
            kept->second = fresh ? seconds : std::min(kept->second, seconds);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

const measure::Screen kScreen{1920, 1080, 10, measure::PhysicalSize::FromMillimetres({527, 296}, 1920, 1080)};
constexpr measure::ContactKey kFinger{0, 1};

// The places of a wavering stroke down the middle line, made before the
// timing so that it times the append alone.
constexpr std::size_t kPlaces = 8000;
const std::vector<measure::Sample> kWavering = [] {
    std::vector<measure::Sample> places;
    for (std::size_t i = 0; i < kPlaces; ++i) {
        const double along = static_cast<double>(i) / 10.0;
        places.push_back({static_cast<float>(960 + 3 * std::sin(along / 7)), static_cast<float>(100 + along), 0});
    }
    return places;
}();

// Its samples, 8 ms apart.
measure::Sample Wavering(std::size_t i)
{
    measure::Sample sample = kWavering[i % kPlaces];
    sample.tMs = 8.0 * static_cast<double>(i);
    return sample;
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
            state.ResumeTiming();
        }
    }
}

constexpr std::size_t kRecordedStroke = 10000;

// A finished stroke's samples into the grid, timed per sample.
void Record(benchmark::State& state)
{
    std::vector<measure::Sample> stroke;
    for (std::size_t i = 0; i < kRecordedStroke; ++i) {
        stroke.push_back(Wavering(i));
    }
    health::Coverage coverage(kScreen);
    for (auto _ : state) {
        coverage.Record(stroke);
        benchmark::ClobberMemory();
    }
    state.counters["per_sample_ns"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kRecordedStroke, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void PrintRatio(const char* figure, double perSample, double goal, const std::string& goalText)
{
    const double append = g_results["append"];
    char value[32], base[32];
    std::snprintf(value, sizeof value, "%.2f ns", perSample * 1e9);
    std::snprintf(base, sizeof base, "%.2f ns", append * 1e9);
    bench::PrintRow(figure, "-", value, "Session::Move of one sample", base, perSample / append, goalText,
                    goal < 0 || perSample / append < goal);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    health::Tracker tracker(kScreen);
    tracker.Down(kFinger, Wavering(0));
    benchmark::RegisterBenchmark("append", [](benchmark::State& s) { Append(s, [](const measure::Sample&) {}); })
        ->MinTime(0.3)->Repetitions(9);
    benchmark::RegisterBenchmark("record", Record)->MinTime(0.3)->Repetitions(9);
    benchmark::RegisterBenchmark("append and track", [&](benchmark::State& s) {
        Append(s, [&](const measure::Sample& sample) { tracker.Move(kFinger, sample); });
    })->MinTime(0.3)->Repetitions(9);
    QuickestRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);

    std::printf("\n");
    bench::PrintHeader();
    if (g_results.count("append") != 0 && g_results.count("record") != 0) {
        PrintRatio("coverage cell of a sample", g_results["record"] / kRecordedStroke, 0.05, "< 5 % of it");
    }
    if (g_results.count("append") != 0 && g_results.count("append and track") != 0) {
        PrintRatio("health tracker's move", g_results["append and track"] - g_results["append"], -1, "for the record");
    }
    return 0;
}
