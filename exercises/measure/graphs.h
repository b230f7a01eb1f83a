// The random graphs that both measurements time, the same on every machine and with every
// compiler: each run draws them from one seed, in the same order.
#ifndef GRAPHS_MEASURE_GRAPHS_H
#define GRAPHS_MEASURE_GRAPHS_H

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

// Random numbers drawn from std::mt19937's own output, which the standard fixes, rather than
// through the standard library's distributions and std::shuffle, which each library implements
// its own way: so every compiler and library measures the same graphs and the same queries.
class Random {
public:
    explicit Random(const std::uint32_t seed)
        : engine(seed)
    {
    }

    // A whole number from 0 to below `bound`.
    int below(const int bound)
    {
        return static_cast<int>((std::uint64_t{engine()} * static_cast<std::uint64_t>(bound)) >>
                                32U);
    }

    // True with the chance `chance`.
    bool chance(const double chance)
    {
        return static_cast<double>(engine()) < chance * 4294967296.0;
    }

private:
    std::mt19937 engine;
};

// Each pair of distinct vertices is an edge with the same chance, so there are no repeats and
// no self-loops; the edges are added in a random order.
inline std::vector<std::pair<int, int>> randomEdges(const int vertices, const bool dense,
                                                    Random& random)
{
    const double chance = dense ? 0.5 : 4.0 / (vertices - 1);
    std::vector<std::pair<int, int>> edges;
    for (int u = 0; u < vertices; ++u) {
        for (int v = u + 1; v < vertices; ++v) {
            if (random.chance(chance)) {
                edges.emplace_back(u, v);
            }
        }
    }
    // Fisher and Yates's shuffle.
    for (std::size_t i = edges.size(); i > 1; --i) {
        std::swap(edges[i - 1], edges[random.below(static_cast<int>(i))]);
    }
    return edges;
}

// Exercise 6's graph of `vertices` and its work, drawn in this order: the edges, then 2^17 random
// (u, v) queries of "are u and v joined?", then 2^14 random vertices whose neighbours are visited.
// Exercise 7's measurement draws the same, so that it searches the same graphs.
struct Drawn {
    std::vector<std::pair<int, int>> edges;
    std::vector<std::pair<int, int>> queries;
    std::vector<int> visits;
};

inline Drawn drawGraph(const int vertices, const bool dense, Random& random)
{
    constexpr std::size_t queryCount = std::size_t{1} << 17;
    constexpr std::size_t visitCount = std::size_t{1} << 14;
    Drawn drawn{randomEdges(vertices, dense, random), {}, {}};
    for (std::size_t i = 0; i < queryCount; ++i) {
        const int u = random.below(vertices);
        drawn.queries.emplace_back(u, random.below(vertices));
    }
    for (std::size_t i = 0; i < visitCount; ++i) {
        drawn.visits.push_back(random.below(vertices));
    }
    return drawn;
}

#endif
