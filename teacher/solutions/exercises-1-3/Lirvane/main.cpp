// Lirvane: an undirected graph held as a list of neighbour lists.
//
// Element k of the outer list holds the neighbours of vertex k. Adding an edge appends each
// endpoint to the other's list, so every edge is stored twice and the lists keep insertion order.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

// What each list holds: a neighbour's vertex index.
using Entry = int;

// Throws std::out_of_range, named after `function`, unless `vertex` is one of the lists' vertices.
void checkVertex(const std::vector<std::vector<Entry>>& adjList, const int vertex,
                 const std::string& function)
{
    if (vertex < 0 || vertex >= static_cast<int>(adjList.size())) {
        const std::string valid =
            adjList.empty() ? "the lists hold no vertices"
                            : "valid vertices are 0 to " + std::to_string(adjList.size() - 1);
        throw std::out_of_range(function + ": vertex " + std::to_string(vertex) +
                                " is out of range; " + valid);
    }
}

// Records the undirected edge u-v: v goes to the end of u's list, then u to the end of v's. Both
// ends are checked first, so a rejected edge changes nothing.
void addEdge(std::vector<std::vector<Entry>>& adjList, const int u, const int v)
{
    checkVertex(adjList, u, "addEdge");
    checkVertex(adjList, v, "addEdge");
    adjList[u].push_back(v);
    adjList[v].push_back(u);
}

// Whether u and v are joined: v is in u's list. Both are checked first, u before v.
bool hasEdge(const std::vector<std::vector<Entry>>& adjList, const int u, const int v)
{
    checkVertex(adjList, u, "hasEdge");
    checkVertex(adjList, v, "hasEdge");
    return std::find(adjList[u].begin(), adjList[u].end(), v) != adjList[u].end();
}

// How many edge ends meet at u: the length of its list, where a self-loop stands twice.
int degree(const std::vector<std::vector<Entry>>& adjList, const int u)
{
    checkVertex(adjList, u, "degree");
    return static_cast<int>(adjList[u].size());
}

// Removes the first v in u's list and the first u in v's list, which for a self-loop are the two
// u's in u's list; returns whether there was such an edge. A bad index changes nothing.
bool removeEdge(std::vector<std::vector<Entry>>& adjList, const int u, const int v)
{
    checkVertex(adjList, u, "removeEdge");
    checkVertex(adjList, v, "removeEdge");
    std::vector<Entry>& fromU = adjList[u];
    const auto inU = std::find(fromU.begin(), fromU.end(), v);
    if (inU == fromU.end()) {
        return false;
    }
    fromU.erase(inU);
    std::vector<Entry>& fromV = adjList[v];
    fromV.erase(std::find(fromV.begin(), fromV.end(), u));
    return true;
}

// The vertices in the order a breadth-first search from `start` first reaches them, taking each
// vertex's neighbours in list order. A vertex is marked as it joins the queue, so that it joins it
// once however many lists hold it. A bad start is refused as addEdge refuses a bad vertex.
std::vector<int> bfsOrder(const std::vector<std::vector<Entry>>& adjList, const int start)
{
    checkVertex(adjList, start, "bfsOrder");
    std::vector<bool> reached(adjList.size(), false);
    // The order is the queue too: the lists of the vertices before `next` have been read.
    std::vector<int> order{start};
    reached[start] = true;
    for (std::size_t next = 0; next < order.size(); ++next) {
        for (const Entry& entry : adjList[order[next]]) {
            const int neighbour = entry;
            if (!reached[neighbour]) {
                reached[neighbour] = true;
                order.push_back(neighbour);
            }
        }
    }
    return order;
}

// One line per vertex, flushed at once so that each line reaches the reader as it is written.
void displayAdjList(const std::vector<std::vector<Entry>>& adjList)
{
    int vertex = 0;
    for (const std::vector<Entry>& neighbours : adjList) {
        std::cout << vertex++ << ": ";
        for (const Entry neighbour : neighbours) {
            std::cout << neighbour << ' ';
        }
        std::cout << std::endl;
    }
}

int main()
{
    const int vertexCount = 4;
    static_assert(vertexCount >= 0, "vertexCount cannot be negative: it counts the lists");
    std::vector<std::vector<Entry>> adjList(vertexCount);
    addEdge(adjList, 0, 1);
    addEdge(adjList, 0, 2);
    addEdge(adjList, 1, 2);
    addEdge(adjList, 2, 3);

    std::cout << "Adjacency List Representation:" << std::endl;
    displayAdjList(adjList);

    // A full disk or a closed standard output must not pass for success.
    if (!std::cout.flush()) {
        std::perror("Lirvane: write error");
        return 1;
    }
    return 0;
}
