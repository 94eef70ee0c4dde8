#include "PairedTimes.h"

#include <algorithm>

namespace quorvia::bench {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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
    state.counters["ratio"] = median(m_ratio);
}

} // namespace quorvia::bench
