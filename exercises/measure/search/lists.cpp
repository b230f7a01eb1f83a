// The graph as Lirvane holds it, built with Lirvane's own addEdge (weight 1 once exercise 4 is
// done), searched with Lirvane's own bfsOrder.
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "exercises/check/memory.h"
#include "search.h"
#include "timing.h"
#include "type_name.h"

#define main lirvaneMain
#include "Lirvane/main.cpp"
#undef main

namespace {

using Lists = std::vector<std::vector<Entry>>;

// A template, so that a call only an Entry of the other type fits is not compiled.
template <class L> void add(L& lists, const int u, const int v)
{
    if constexpr (std::is_same_v<Entry, int>) {
        addEdge(lists, u, v);
    } else {
        addEdge(lists, u, v, 1);
    }
}

// The lists' search, a template so that only a bfsOrder that exists is called.
template <class L> Searched search(const Graph& graph)
{
    L lists(graph.vertices);
    for (const auto& [u, v] : graph.edges) {
        add(lists, u, v);
    }
    Searched searched{{}, 0, {}, true, false};
    namespace memory = __graphs::memory;
    memory::exceeded = false;
    memory::cap = memory::held + (static_cast<std::size_t>(searchMegabytes) << 20);
    try {
        searched.order = bfsOrder(lists, 0);
    } catch (const std::bad_alloc&) {
        memory::exceeded = true;
    }
    unboundMemory();
    if (memory::exceeded) {
        searched.outOfMemory = true;
        return searched;
    }
    for (const int vertex : searched.order) {
        searched.read += static_cast<long long>(lists[vertex].size());
    }
    std::vector<int> last;
    searched.searchNs = timeRuns(graph.runs, graph.searches, [&] {
        for (std::size_t i = 0; i < graph.searches; ++i) {
            // Each result is kept until the next search's, so that no search can be left out.
            last = bfsOrder(lists, 0);
        }
    });
    searched.same = last == searched.order;
    return searched;
}

} // namespace

void unboundMemory()
{
    __graphs::memory::cap = static_cast<std::size_t>(-1);
}

std::string entryName()
{
    return typeName<Entry>();
}

bool listsWritten()
{
    return !std::is_same_v<decltype(bfsOrder(std::declval<const Lists&>(), 0)), NotWritten>;
}

Searched searchLists(const Graph& graph)
{
    if constexpr (std::is_same_v<decltype(bfsOrder(std::declval<const Lists&>(), 0)), NotWritten>) {
        return Searched{};
    } else {
        return search<Lists>(graph);
    }
}
