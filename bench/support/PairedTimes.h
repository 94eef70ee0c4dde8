#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace quorvia::bench {

/// Times of a floor and a figure measured in pairs, one right after the other, so that both see
/// the same state of a shared machine: on this kind of machine the speed of a process, and the
/// time a disk takes to flush, drift by a quarter or more within seconds. The ratio is the median
/// of the pairs' ratios (a burst elsewhere moves a median little, a mean much).
class PairedTimes {
public:
    /// Runs `floor` and `figure` once in each iteration of the state, the one first in a pair
    /// taking turns, sets each iteration's time to the figure's, and reports the pairs. `after`,
    /// when given, runs untimed after each of them. False, with the state skipped, when either
    /// fails.
    static bool measure(benchmark::State& state, const std::function<bool()>& floor,
                        const std::function<bool()>& figure, const std::string& unit, double unitsPerSecond,
                        const std::function<void()>& after = {});

private:
    void add(double floorSeconds, double figureSeconds);
    /// Sets the counters `floor_<unit>`, `figure_<unit>` (medians) and `ratio` (figure over floor).
    void report(benchmark::State& state, const std::string& unit, double unitsPerSecond) const;

    std::vector<double> m_floor, m_figure, m_ratio;
};

} // namespace quorvia::bench
