#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace quorvia::bench {

/// The console report, followed by each figure set against its floor measured in the same run.
/// Figures are named by function and arguments, without options (e.g. "BM_Startup/100000").
class RatioReporter : public benchmark::ConsoleReporter {
public:
    enum class Goal {
        TimeAtMost,       // figure's time / floor's time must stay at or below the goal
        ThroughputAtLeast // floor's time / figure's time must reach the goal
    };

    void compare(std::string label, std::string figure, std::string floor, Goal goal, double bound);
    /// The same, for a benchmark that measures its figure and its floor side by side and
    /// reports their ratio (figure's time over floor's time) as the counter `ratioCounter`.
    void compareRatio(std::string label, std::string benchmark, std::string ratioCounter, Goal goal,
                      double bound);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Comparison {
        std::string label, figure, floor; // floor empty: figure names a ratio counter
        Goal goal;
        double bound;
    };
    std::vector<Comparison> m_comparisons;
    std::map<std::string, double> m_seconds;  // real time per iteration
    std::map<std::string, double> m_counters; // by "name:counter"
};

/// Runs the benchmarks named on the command line with `reporter`.
void runWith(RatioReporter& reporter, int& argc, char** argv);

} // namespace quorvia::bench
