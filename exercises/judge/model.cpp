// The model of the graph (see model.h).
#include "model.h"

#include <algorithm>

#include "wording.h"

namespace judge {

// Keeps one graph in two forms, adjacency lists and a matrix of 0 and 1, and answers named calls
// from the form that `lists` picks. An edge is written to both forms by add, and apply refuses a
// vertex out of range before it hands the call on. The other methods index without a check, so
// whoever calls them directly must pass vertices from 0 to count - 1.
Model::Model(const Program& program, const int vertices, const bool weighted)
    : lists(program.lists),
      weights(weighted),
      count(vertices),
      adjacency(static_cast<std::size_t>(vertices)),
      cells(static_cast<std::size_t>(vertices),
            std::vector<int>(static_cast<std::size_t>(vertices), 0))
{
}

void Model::add(const int u, const int v, const int w)
{
    // A self-loop puts two entries in the one list but sets a single cell: add(2, 2, w) makes list
    // 2 longer by two.
    adjacency[u].emplace_back(v, w);
    adjacency[v].emplace_back(u, w);
    cells[u][v] = 1;
    cells[v][u] = 1;
}

Outcome Model::apply(const Call& call)
{
    Outcome out;
    const std::vector<int>& a = call.arguments;
    // The third argument of addEdge is a weight, not a vertex, so it is left out of the range
    // check.
    const int checked = call.name == "addEdge" ? 2 : static_cast<int>(a.size());
    for (int i = 0; i < checked; ++i) {
        if (bad(a[i])) {
            out.refused = true;
            out.words =
                lists ? call.name + ": vertex " + std::to_string(a[i]) + " is out of range; " +
                            (count == 0 ? "the lists hold no vertices"
                                        : "valid vertices are 0 to " + std::to_string(count - 1))
                      : "Mordix: " + call.text() + ": vertex index out of range; valid 0 to " +
                            std::to_string(count - 1) + "\n";
            return out;
        }
    }
    if (call.name == "hasEdge") {
        out.value = joined(a[0], a[1]) ? 1 : 0;
    } else if (call.name == "degree") {
        // The two forms count differently: with edge 0-1 added twice, vertex 0 has degree 2 by its
        // list and 1 by its row.
        out.value = lists ? static_cast<int>(adjacency[a[0]].size())
                          : static_cast<int>(std::count(cells[a[0]].begin(), cells[a[0]].end(), 1));
    } else if (call.name == "removeEdge") {
        out.value = remove(a[0], a[1]) ? 1 : 0;
    } else if (call.name == "addEdge") {
        // Without lists the third argument is not read, so the call need not carry one.
        add(a[0], a[1], lists ? a[2] : 1);
    } else if (call.name == "bfsOrder") {
        out.order = search(a[0]);
    } else {
        out.printed = display();
    }
    return out;
}

bool Model::joined(const int u, const int v) const
{
    return lists ? find(u, v) != adjacency[u].end() : cells[u][v] == 1;
}

std::vector<int> Model::neighbours(const int u) const
{
    std::vector<int> out;
    if (lists) {
        for (const auto& entry : adjacency[u]) {
            out.push_back(entry.first);
        }
    } else {
        for (int v = 0; v < count; ++v) {
            if (cells[u][v] == 1) {
                out.push_back(v);
            }
        }
    }
    return out;
}

std::vector<int> Model::search(const int start) const
{
    // The queue, read from its front, is the order; a vertex is marked as it joins it.
    std::vector<int> queue = {start};
    std::vector<bool> marked(static_cast<std::size_t>(count), false);
    marked[start] = true;
    // An index, not an iterator, since push_back may move the queue's storage while it is being
    // read.
    for (std::size_t front = 0; front != queue.size(); ++front) {
        for (const int v : neighbours(queue[front])) {
            if (!marked[v]) {
                marked[v] = true;
                queue.push_back(v);
            }
        }
    }
    return queue;
}

std::vector<int> Model::distances(const int start) const
{
    std::vector<int> distance(static_cast<std::size_t>(count), -1);
    // In search order each vertex but the start was queued by an earlier one, so distance[v] is
    // set before it is read. Edges 0-1, 0-2 and 1-3 from 0 give 0, 1, 1, 2.
    for (const int v : search(start)) {
        if (v == start) {
            distance[v] = 0;
        }
        for (const int w : neighbours(v)) {
            if (distance[w] < 0) {
                distance[w] = distance[v] + 1;
            }
        }
    }
    return distance;
}

bool Model::bad(const int vertex) const
{
    return vertex < 0 || vertex >= count;
}

Model::List::const_iterator Model::find(const int u, const int v) const
{
    return std::find_if(adjacency[u].begin(), adjacency[u].end(),
                        [v](const std::pair<int, int>& entry) { return entry.first == v; });
}

// The lists lose the first v in u's list and the first u in v's, which for a self-loop are the
// two u's in u's list; the matrix clears its one or two cells, as it keeps no repeat.
bool Model::remove(const int u, const int v)
{
    // Asked before anything changes: the matrix answers from the cell cleared below, and erase
    // must not be given end().
    const bool there = joined(u, v);
    if (there && lists) {
        adjacency[u].erase(find(u, v));
        // Searched only after the first erase, which invalidates iterators into the list when u
        // equals v.
        adjacency[v].erase(find(v, u));
    }
    cells[u][v] = 0;
    cells[v][u] = 0;
    return there;
}

std::string Model::display() const
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (lists) {
            out += std::to_string(i) + ": ";
            for (const auto& [neighbour, weight] : adjacency[i]) {
                out += weights ? "(" + pairText(neighbour, weight) + ") "
                               : std::to_string(neighbour) + " ";
            }
        } else {
            for (int j = 0; j < count; ++j) {
                out += std::to_string(cells[i][j]) + " ";
            }
        }
        out += "\n";
    }
    return out;
}

} // namespace judge
