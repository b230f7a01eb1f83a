// The timer that both representations use.
#ifndef GRAPHS_MEASURE_TIMING_H
#define GRAPHS_MEASURE_TIMING_H

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <limits>

// Nanoseconds per item of the fastest of `runs` calls of `step`, each over `count` items: the
// fastest run is the one least disturbed by the rest of the machine.
template <class Step> double fastestNs(const int runs, const std::size_t count, Step step)
{
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        step();
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best / static_cast<double>(count);
}

#endif
