/*
 * Turns the emit and arrival times of one stream into a rate and latency percentiles, and takes
 * medians over repeated figures. Percentile needs sorted input with at least one value; Figures
 * sees to both.
 */
#include "Stats.h"

#include <algorithm>
#include <cmath>

namespace {

double Percentile(std::vector<double> sorted, double p)
{
    // Nearest rank.
    const size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    // For 5 values and p = 50 the rank is ceil(2.5) = 3, so index 2.
    return sorted[std::min(sorted.size(), std::max<size_t>(rank, 1)) - 1];
}

}  // namespace

bool Figures(const std::vector<qint64>& emit_ns, const std::vector<qint64>& arrival_ns, StreamFigures* out)
{
    if (emit_ns.empty() || emit_ns.size() != arrival_ns.size())
        return false;
    std::vector<double> latencies;
    latencies.reserve(emit_ns.size());
    qint64 first = emit_ns.front();
    qint64 last = arrival_ns.front();
    for (size_t i = 0; i < emit_ns.size(); ++i) {
        // Zero marks an envelope whose time was not recorded; one such gap discards the whole
        // stream.
        if (emit_ns[i] <= 0 || arrival_ns[i] <= 0)
            return false;
        first = std::min(first, emit_ns[i]);
        last = std::max(last, arrival_ns[i]);
        latencies.push_back(static_cast<double>(arrival_ns[i] - emit_ns[i]) / 1e6);
    }
    std::sort(latencies.begin(), latencies.end());
    out->per_second = static_cast<double>(emit_ns.size()) / (static_cast<double>(last - first) / 1e9);
    out->median_ms = Percentile(latencies, 50);
    out->p99_ms = Percentile(latencies, 99);
    return true;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // An even count takes the upper middle value: index 2 of 4.
    return values.empty() ? 0 : values[values.size() / 2];
}
