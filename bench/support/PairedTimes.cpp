/*
 * Times two functions side by side in each benchmark iteration and reports the medians. measure()
 * collects the pairs in a local object and sets the counters once, after the last iteration.
 */
#include "PairedTimes.h"

#include <QElapsedTimer>

#include <algorithm>

namespace quorvia::bench {

namespace {

double median(std::vector<double> values)
{
    // Sorts a copy, so the stored pairs keep their order. An even count averages the middle two:
    // 3, 1, 2, 10 gives 2.5.
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

void PairedTimes::add(double floorSeconds, double figureSeconds)
{
    m_floor.push_back(floorSeconds);
    m_figure.push_back(figureSeconds);
    m_ratio.push_back(figureSeconds / floorSeconds);
}

void PairedTimes::report(benchmark::State& state, const std::string& unit, double unitsPerSecond) const
{
    state.counters["floor_" + unit] = median(m_floor) * unitsPerSecond;
    state.counters["figure_" + unit] = median(m_figure) * unitsPerSecond;
    // Not the quotient of the two medians above: pairs (1, 2), (2, 2), (4, 12) have ratios 2, 1,
    // 3, so this is 2, while both medians are 2.
    state.counters["ratio"] = median(m_ratio);
}

bool PairedTimes::measure(benchmark::State& state, const std::function<bool()>& floor,
                          const std::function<bool()>& figure, const std::string& unit, double unitsPerSecond,
                          const std::function<void()>& after)
{
    PairedTimes pairs;
    bool floorFirst = true;
    QElapsedTimer timer;
    for (auto _ : state) {
        double seconds[2] = {0, 0}; // floor, figure
        for (int turn = 0; turn < 2; ++turn) {
            // When floorFirst is false, turn 0 gives the figure and turn 1 the floor.
            const bool isFloor = (turn == 0) == floorFirst;
            timer.start();
            if (!(isFloor ? floor() : figure())) {
                state.SkipWithError(isFloor ? "the floor failed" : "the figure failed");
                return false;
            }
            // Read before `after` runs, which keeps that call out of the time.
            seconds[isFloor ? 0 : 1] = timer.nsecsElapsed() / 1e9;
            if (after)
                after();
        }
        floorFirst = !floorFirst;
        pairs.add(seconds[0], seconds[1]);
        // Counts only for a benchmark registered with UseManualTime().
        state.SetIterationTime(seconds[1]);
    }
    pairs.report(state, unit, unitsPerSecond);
    return true;
}

} // namespace quorvia::bench
