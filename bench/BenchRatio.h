#pragma once

// Every benchmark measures its subject and a baseline in the same run and prints, as its last
// line, "<topic> ratio <subject over baseline>". This runs the registered benchmarks with a plain
// console report (no colour codes, so the last line starts with the topic) and prints that line.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// How each side's figure is taken from its runs. The machines are shared and noisy: repeated
// runs can keep the fastest or the median.
enum class Pick { last, fastest, median };

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(Pick pickRule, std::string subjectPrefix, std::string baselinePrefix)
        : ConsoleReporter(OO_Tabular),
          pick(pickRule),
          subject(std::move(subjectPrefix)),
          baseline(std::move(baselinePrefix)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool isMedian =
                run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (pick == Pick::median ? !isMedian : run.run_type != Run::RT_Iteration) continue;
            const std::string& name = run.benchmark_name();
            if (name.rfind(subject, 0) == 0) Take(subjectSeconds, run.GetAdjustedRealTime());
            if (name.rfind(baseline, 0) == 0) Take(baselineSeconds, run.GetAdjustedRealTime());
        }
    }

    double subjectSeconds = 0.0;
    double baselineSeconds = 0.0;

private:
    void Take(double& figure, double value) const {
        if (pick != Pick::fastest || figure == 0.0 || value < figure) figure = value;
    }
    Pick pick;
    std::string subject;
    std::string baseline;
};

// Registers `passes` passes of each side in turns, each pass one iteration timed in real time:
// the machine is shared, so a busy spell slows both sides, and Pick::fastest compares the fastest
// pass of each.
using Side = void (*)(benchmark::State&);
inline void RegisterPassesInTurn(int passes,
                                 std::initializer_list<std::pair<const char*, Side>> sides) {
    for (int pass = 0; pass < passes; ++pass) {
        for (const auto& [name, side] : sides) {
            benchmark::RegisterBenchmark(
                (std::string(name) + "/pass:" + std::to_string(pass)).c_str(), side)
                ->Iterations(1)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

// Runs every registered benchmark, then prints "<topic> ratio <x>" with
// x = subject / (baseline × baselineScale), the runs named by their name prefixes.
inline int RunAndPrintRatio(int argc, char** argv, const char* topic, const char* subjectPrefix,
                            const char* baselinePrefix, Pick pick = Pick::last,
                            double baselineScale = 1.0) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(pick, subjectPrefix, baselinePrefix);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.baselineSeconds > 0.0) {
        std::printf("%s ratio %.2f\n", topic,
                    reporter.subjectSeconds / (reporter.baselineSeconds * baselineScale));
    } else {
        std::printf("%s ratio unavailable: the baseline did not run\n", topic);
    }
    return 0;
}

}  // namespace bench
