// Google Benchmark's results kept by name, for the figures made of them.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Prints each run as the console does and keeps its seconds per iteration
// under the benchmark's name ("move/1920x1080").
class Recorder : public benchmark::ConsoleReporter {
public:
    explicit Recorder(std::map<std::string, double>& results) : m_results(results) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            m_results[run.run_name.function_name] = run.GetAdjustedRealTime() / 1e9;
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::map<std::string, double>& m_results;
};

}  // namespace bench
