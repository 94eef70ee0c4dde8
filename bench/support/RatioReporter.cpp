/*
 * Records the time and counters of each plain run while the console report is printed, then prints
 * every registered comparison as met, not met or not measured. Comparisons find their runs by
 * name, so they must be registered before the benchmarks are run, and a misspelt name shows up as
 * "not measured".
 */
#include "RatioReporter.h"

#include <cstdio>

namespace quorvia::bench {

void RatioReporter::compare(std::string label, std::string figure, std::string floor, Goal goal, double bound)
{
    m_comparisons.push_back({std::move(label), std::move(figure), std::move(floor), goal, bound});
}

void RatioReporter::compareRatio(std::string label, std::string benchmark, std::string ratioCounter,
                                 Goal goal, double bound)
{
    // The key has the form ReportRuns() stores counters under, "name:counter"; the empty floor
    // tells Finalize() to look there.
    m_comparisons.push_back({std::move(label), benchmark + ':' + ratioCounter, {}, goal, bound});
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        // Only plain runs: aggregates (mean, median…) would overwrite the figure with a statistic.
        if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0)
            continue;
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty())
            name += '/' + run.run_name.args;
        // Total time over iterations: 2 s in 4 iterations is stored as 0.5. A repeated run of the
        // same name replaces the earlier value.
        m_seconds[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
        for (const auto& [counter, value] : run.counters)
            m_counters[name + ':' + counter] = value;
    }
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    if (m_comparisons.empty())
        return;
    std::printf("\nAgainst the floor measured in this run:\n");
    for (const Comparison& c : m_comparisons) {
        const bool time = c.goal == Goal::TimeAtMost;
        double ratio = 0;
        if (c.floor.empty()) {
            const auto measured = m_counters.find(c.figure);
            // The counter is figure over floor, so a throughput goal takes its inverse: 0.5
            // becomes 2 times the floor's throughput.
            if (measured != m_counters.end() && measured->second > 0)
                ratio = time ? measured->second : 1 / measured->second;
        } else {
            const auto figure = m_seconds.find(c.figure);
            const auto floor = m_seconds.find(c.floor);
            if (figure != m_seconds.end() && floor != m_seconds.end() && figure->second > 0)
                ratio = time ? figure->second / floor->second : floor->second / figure->second;
        }
        // Zero is left over from the start when a name was not found.
        if (ratio <= 0) {
            std::printf("  %-58s not measured\n", c.label.c_str());
            continue;
        }
        // Compares the unrounded ratio: 1.204 against a bound of 1.2 prints as 1.20 and is not
        // met.
        const bool met = time ? ratio <= c.bound : ratio >= c.bound;
        std::printf("  %-58s %5.2f x %s (goal %s %.2f): %s\n", c.label.c_str(), ratio,
                    time ? "the floor's time" : "the floor's throughput", time ? "<=" : ">=", c.bound,
                    met ? "met" : "NOT met");
    }
    std::fflush(stdout);
}

void runWith(RatioReporter& reporter, int& argc, char** argv)
{
    // Takes the library's own flags out of argc and argv, hence the reference to argc.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

} // namespace quorvia::bench
