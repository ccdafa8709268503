#pragma once

#include <QtGlobal>

#include <vector>

// What one client achieved on one stream.
struct StreamFigures {
    double per_second = 0;  // envelopes from the first emit to the last arrival
    double median_ms = 0;   // emit to arrival
    double p99_ms = 0;
};

// From per-envelope emit and arrival times (ns, same clock); nothing when a
// time is missing.
bool Figures(const std::vector<qint64>& emit_ns, const std::vector<qint64>& arrival_ns, StreamFigures* out);

double Median(std::vector<double> values);
