// The timer and the digest that both representations use.
#ifndef GRAPHS_MEASURE_TIMING_H
#define GRAPHS_MEASURE_TIMING_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

// Nanoseconds per item of each of `runs` calls of `step`, each over `count` items. One call
// before them is not timed: it brings into the caches what the runs after it find there, so
// that the first run is not the only one that starts from memory the caches have not seen.
template <class Step>
std::vector<double> timeRuns(const int runs, const std::size_t count, Step step)
{
    step();
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        step();
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        times.push_back(took.count() / static_cast<double>(count));
    }
    return times;
}

// A digest of the vertices out[0] to out[count - 1] that does not depend on their order: the sum
// of a scrambled copy of each (the finalizer of the SplitMix64 generator).
inline std::uint64_t digest(const int* const out, const std::size_t count)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t x = static_cast<std::uint64_t>(out[i]) + 0x9e3779b97f4a7c15U;
        x = (x ^ (x >> 30U)) * 0xbf58476d1ce4e5b9U;
        x = (x ^ (x >> 27U)) * 0x94d049bb133111ebU;
        sum += x ^ (x >> 31U);
    }
    return sum;
}

#endif
