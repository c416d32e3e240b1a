// What watching the panel's health costs a sample, with Google Benchmark, each
// beside today's sample append (Session::Move with a stroke open) in the same run:
//   recording its cell in the coverage grid, as a finished stroke of 10,000
//     samples records them, per sample: it must add under 5 %;
//   the move of a session the health watches, which must cost what the
//     append does: the health keeps no copy of an open stroke;
//   a whole stroke of 1,000 samples (landing, moves, lift) with the health
//     watching, against the same stroke without it, per sample.
// They run in turns, nine times each in a random order, and each figure is its
// quickest run: a shared machine slows a run, never speeds one up. Last, the
// heap an open stroke of a million samples holds, with the health watching and
// without.
#include <benchmark/benchmark.h>
#include <malloc.h>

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

// Session::Move, watched by `watcher` (none: unwatched).
void Append(benchmark::State& state, measure::StrokeWatcher* watcher)
{
    measure::Session session(kScreen);
    session.Watch(watcher);
    std::size_t i = 0;
    session.Down(kFinger, true, "mouse", Wavering(i));
    for (auto _ : state) {
        session.Move(kFinger, Wavering(++i));
        if (i % kStrokeLength == 0) {
            state.PauseTiming();
            session = measure::Session(kScreen);
            session.Watch(watcher);
            session.Down(kFinger, true, "mouse", Wavering(++i));
            state.ResumeTiming();
        }
    }
}

constexpr std::size_t kWholeStroke = 1000;

// Strokes of kWholeStroke samples through a session watched by a fresh
// tracker, or by none, timed per sample. The session starts again outside the
// timing before its kept samples fill.
void WholeStrokes(benchmark::State& state, bool watched)
{
    health::Tracker tracker(kScreen);
    measure::Session session(kScreen);
    session.Watch(watched ? &tracker : nullptr);
    std::size_t i = 0, strokes = 0;
    for (auto _ : state) {
        session.Down(kFinger, true, "mouse", Wavering(i++));
        for (std::size_t k = 2; k < kWholeStroke; ++k) {
            session.Move(kFinger, Wavering(i++));
        }
        session.Up(kFinger, Wavering(i++));
        i += 20;  // a pause between strokes: no break
        if (++strokes % 500 == 0) {
            state.PauseTiming();
            session = measure::Session(kScreen);
            session.Watch(watched ? &tracker : nullptr);
            state.ResumeTiming();
        }
    }
}

// Heap bytes in use, those malloc maps for large blocks included.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The heap a session holds with one stroke of `samples` open, watched or not.
std::size_t OpenStrokeHeap(std::size_t samples, bool watched)
{
    const std::size_t before = HeapInUse();
    health::Tracker tracker(kScreen);
    measure::Session session(kScreen);
    session.Watch(watched ? &tracker : nullptr);
    session.Down(kFinger, true, "mouse", Wavering(0));
    for (std::size_t i = 1; i < samples; ++i) {
        session.Move(kFinger, Wavering(i));
    }
    return HeapInUse() - before;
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

void PrintRatio(const char* figure, double perSample, const char* baseline, double basePerSample, double goal,
                const std::string& goalText)
{
    char value[32], base[32];
    std::snprintf(value, sizeof value, "%.2f ns", perSample * 1e9);
    std::snprintf(base, sizeof base, "%.2f ns", basePerSample * 1e9);
    bench::PrintRow(figure, "-", value, baseline, base, perSample / basePerSample, goalText,
                    goal < 0 || perSample / basePerSample < goal);
}

void PrintHeap()
{
    constexpr std::size_t kMillion = 1000000;
    const double plain = static_cast<double>(OpenStrokeHeap(kMillion, false)) / 1e6;
    const double watched = static_cast<double>(OpenStrokeHeap(kMillion, true)) / 1e6;
    char value[32], base[32];
    std::snprintf(value, sizeof value, "%.2f MB", watched);
    std::snprintf(base, sizeof base, "%.2f MB", plain);
    bench::PrintRow("open stroke of 1e6, watched", "-", value, "the same stroke unwatched", base, watched / plain,
                    "no copy (1.00)", watched / plain < 1.01);
}

}  // namespace

int main(int argc, char** argv)
{
    // The allocator keeps what it is given back, in its own heap: a stroke's
    // samples are then timed, not the kernel's page faults under a fresh
    // mapping, which came and went with the order the runs took.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    health::Tracker tracker(kScreen);
    benchmark::RegisterBenchmark("append", [](benchmark::State& s) { Append(s, nullptr); })->MinTime(0.3)->Repetitions(9);
    benchmark::RegisterBenchmark("record", Record)->MinTime(0.3)->Repetitions(9);
    benchmark::RegisterBenchmark("append, watched", [&](benchmark::State& s) { Append(s, &tracker); })
        ->MinTime(0.3)->Repetitions(9);
    benchmark::RegisterBenchmark("stroke", [](benchmark::State& s) { WholeStrokes(s, false); })
        ->MinTime(0.3)->Repetitions(9);
    benchmark::RegisterBenchmark("stroke, watched", [](benchmark::State& s) { WholeStrokes(s, true); })
        ->MinTime(0.3)->Repetitions(9);
    QuickestRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);

    std::printf("\n");
    bench::PrintHeader();
    const double append = g_results["append"];
    if (g_results.count("record") != 0) {
        PrintRatio("coverage cell of a sample", g_results["record"] / kRecordedStroke, "Session::Move of one sample",
                   append, 0.05, "< 5 % of it");
    }
    if (g_results.count("append, watched") != 0) {
        PrintRatio("move, health watching", g_results["append, watched"], "Session::Move of one sample", append, 1.05,
                   "no copy (< 1.05)");
    }
    if (g_results.count("stroke") != 0 && g_results.count("stroke, watched") != 0) {
        PrintRatio("stroke sample, health watch", g_results["stroke, watched"] / kWholeStroke,
                   "the same unwatched", g_results["stroke"] / kWholeStroke, -1, "for the record");
    }
    PrintHeap();
    return 0;
}
