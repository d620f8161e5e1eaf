#pragma once
// Prints the usual benchmark table, then each figure's time over its baseline's from the same run:
// the ratio is what the benchmarks report, since it holds on a noisy machine. With repetitions
// the median is taken, otherwise the single run. A ratio with a goal says whether it met it.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Ratio {
        std::string figure;    // a benchmark's full name, "BM_RootExecute/10"
        std::string baseline;  // the one it is measured against
        std::string note;      // printed after the ratio, e.g. " (goal: within 1.2x)"
        double goal = 0.0;     // the highest ratio that meets the goal; 0 for none
    };

    explicit RatioReporter(std::vector<Ratio> aRatios) : _ratios(std::move(aRatios)) {}

    void ReportRuns(const std::vector<Run>& aRuns) override {
        ConsoleReporter::ReportRuns(aRuns);
        for (const Run& run : aRuns) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median) _medians.insert(name);
            if (median || (run.run_type == Run::RT_Iteration && !_medians.contains(name)))
                _cpuTimes[name] = run.GetAdjustedCPUTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& ratio : _ratios) {
            auto figure = _cpuTimes.find(ratio.figure);
            auto baseline = _cpuTimes.find(ratio.baseline);
            if (figure == _cpuTimes.end() || baseline == _cpuTimes.end() || baseline->second <= 0.0) continue;
            const double value = figure->second / baseline->second;
            const char* verdict = ratio.goal <= 0.0 ? "" : value <= ratio.goal ? " goal met" : " GOAL MISSED";
            std::printf("%s / %s: %.2fx%s%s\n", ratio.figure.c_str(), ratio.baseline.c_str(), value,
                        ratio.note.c_str(), verdict);
        }
    }

private:
    std::vector<Ratio> _ratios;
    std::map<std::string, double> _cpuTimes;
    std::set<std::string> _medians;
};
