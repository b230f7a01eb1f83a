// The graph as Lirvane holds it, built with Lirvane's own addEdge: whatever its Entry is, a
// neighbour's index or, after exercise 4, a (neighbour, weight) pair, which gets weight 1 here.
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "measure.h"
#include "timing.h"

#define main lirvaneMain
#include "Lirvane/main.cpp"
#undef main

#include "check.h"

namespace {

constexpr auto callAddEdge = GRAPHS_CALLER(addEdge);

using Lists = std::vector<std::vector<Entry>>;
constexpr bool weighted = std::is_same_v<Entry, std::pair<int, int>>;
static_assert(weighted || std::is_same_v<Entry, int>,
              "the measurement knows an Entry of int or std::pair<int, int>");

template <class E> int neighbourOf(const E& entry)
{
    if constexpr (std::is_same_v<E, std::pair<int, int>>) {
        return entry.first;
    } else {
        return entry;
    }
}

// The measurement's own lookup, a scan of u's list, without the index check of exercise 1.
bool joined(const Lists& lists, const int u, const int v)
{
    for (const Entry& entry : lists[u]) {
        if (neighbourOf(entry) == v) {
            return true;
        }
    }
    return false;
}

template <class L> void add(L& lists, const int u, const int v)
{
    if constexpr (weighted) {
        callAddEdge(lists, u, v, 1);
    } else {
        callAddEdge(lists, u, v);
    }
}

} // namespace

Measured measureLists(const Workload& work)
{
    Lists lists(work.vertices);
    for (const auto& [u, v] : work.edges) {
        add(lists, u, v);
    }

    // What the lists hold on the heap, as their capacities say, and the outer vector itself.
    std::size_t bytes = sizeof(Lists) + lists.capacity() * sizeof(std::vector<Entry>);
    for (const std::vector<Entry>& list : lists) {
        bytes += list.capacity() * sizeof(Entry);
    }

    Measured measured{bytes, 0, 0, 0, 0};
    measured.lookupNs = fastestNs(work.runs, work.queries.size(), [&] {
        long long count = 0;
        for (const auto& [u, v] : work.queries) {
            count += joined(lists, u, v) ? 1 : 0;
        }
        measured.joinedCount = count;
    });
    measured.visitNs = fastestNs(work.runs, work.visits.size(), [&] {
        long long sum = 0;
        for (const int u : work.visits) {
            for (const Entry& entry : lists[u]) {
                sum += neighbourOf(entry);
            }
        }
        measured.neighbourSum = sum;
    });
    return measured;
}
