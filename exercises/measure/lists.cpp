// The graph as Lirvane holds it, built with Lirvane's own addEdge: whatever its Entry is, a
// neighbour's index or, after exercise 4, a (neighbour, weight) pair, which gets weight 1 here.
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "measure.h"
#include "timing.h"
#include "type_name.h"

#define main lirvaneMain
#include "Lirvane/main.cpp"
#undef main

namespace {

using Lists = std::vector<std::vector<Entry>>;
constexpr bool weighted = std::is_same_v<Entry, std::pair<int, int>>;
static_assert(weighted || std::is_same_v<Entry, int>,
              "the measurement knows an Entry of int or std::pair<int, int>");

// A template, so that only the branch that fits Entry is compiled.
template <class E> int neighbourOf(const E& entry)
{
    if constexpr (std::is_same_v<E, std::pair<int, int>>) {
        return entry.first;
    } else {
        return entry;
    }
}

// The call depends on L, so only the one that matches Lirvane's addEdge is compiled.
template <class L> void add(L& lists, const int u, const int v)
{
    if constexpr (weighted) {
        addEdge(lists, u, v, 1);
    } else {
        addEdge(lists, u, v);
    }
}

// The measurement's own lookup, without the index check of exercise 1: u's list, entry by
// entry, until one is v or the list ends.
bool joined(const Lists& lists, const int u, const int v)
{
    for (const Entry& entry : lists[u]) {
        if (neighbourOf(entry) == v) {
            return true;
        }
    }
    return false;
}

// Hands on each neighbour of u, as a traversal would: writes it to out and counts it. Returns
// the count.
std::size_t handOn(const Lists& lists, const int u, int* const out)
{
    std::size_t count = 0;
    for (const Entry& entry : lists[u]) {
        out[count] = neighbourOf(entry);
        ++count;
    }
    return count;
}

} // namespace

std::string entryName()
{
    return typeName<Entry>();
}

Measured measureLists(const Workload& work)
{
    Lists lists(work.vertices);
    for (const auto& [u, v] : work.edges) {
        add(lists, u, v);
    }

    // What the lists hold on the heap, as their capacities say, and the outer vector itself.
    std::size_t bytes = sizeof(Lists) + lists.capacity() * sizeof(std::vector<Entry>);
    std::size_t entries = 0;
    for (const std::vector<Entry>& list : lists) {
        bytes += list.capacity() * sizeof(Entry);
        entries += list.size();
    }

    Measured measured{bytes, entries, {}, {}, std::vector<unsigned char>(work.queries.size()), {}};
    measured.lookupNs = timeRuns(work.runs, work.queries.size(), [&] {
        for (std::size_t i = 0; i < work.queries.size(); ++i) {
            measured.joined[i] =
                joined(lists, work.queries[i].first, work.queries[i].second) ? 1 : 0;
        }
    });

    std::vector<int> out(work.vertices);
    std::vector<std::size_t> counts(work.visits.size());
    measured.visitNs = timeRuns(work.runs, work.visits.size(), [&] {
        for (std::size_t i = 0; i < work.visits.size(); ++i) {
            counts[i] = handOn(lists, work.visits[i], out.data());
        }
    });
    for (std::size_t i = 0; i < work.visits.size(); ++i) {
        const std::size_t count = handOn(lists, work.visits[i], out.data());
        measured.neighbours.emplace_back(counts[i], digest(out.data(), count));
    }
    return measured;
}
