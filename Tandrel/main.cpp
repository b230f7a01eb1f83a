// Tandrel: an undirected weighted graph held as adjacency lists.
//
// Every vertex owns a list of (neighbour, weight) pairs. Adding an edge appends one pair to
// each endpoint's list, so every edge is stored twice and the lists keep insertion order.
// The same idea without weights is Lirvane/main.cpp; the matrix form is Mordix/main.cpp.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A vector's sizes and positions are unsigned (std::size_t), hence the casts in this class; every
// count and index is checked not to be negative before it is cast.
class Graph {
    int vertexCount;
    std::vector<std::vector<std::pair<int, int>>> adjList;

    // Rejects an index before any list is touched, so a failed addEdge changes nothing.
    void checkVertex(const int vertex) const
    {
        if (vertex < 0 || vertex >= vertexCount) {
            const std::string valid =
                vertexCount == 0 ? "the graph has no vertices"
                                 : "valid vertices are 0 to " + std::to_string(vertexCount - 1);
            throw std::out_of_range("Graph::addEdge: vertex " + std::to_string(vertex) +
                                    " is out of range; " + valid);
        }
    }

    // Runs before adjList is built: a negative count would otherwise end in a length error.
    static int checkedCount(const int count)
    {
        if (count < 0) {
            throw std::invalid_argument("Graph: vertex count " + std::to_string(count) +
                                        " is negative");
        }
        return count;
    }

public:
    explicit Graph(const int vertices)
        : vertexCount(checkedCount(vertices)),
          adjList(static_cast<std::size_t>(vertexCount))
    {
    }

    // Records the undirected edge u-v of weight w: (v, w) goes to u's list, then (u, w) to v's.
    void addEdge(const int u, const int v, const int w)
    {
        checkVertex(u);
        checkVertex(v);
        adjList[static_cast<std::size_t>(u)].emplace_back(v, w);
        adjList[static_cast<std::size_t>(v)].emplace_back(u, w);
    }

    // One line per vertex, flushed at once so each line reaches the reader as it is written.
    // This file is UTF-8, so the "é" goes out as its two bytes C3 A9.
    void printGraph() const
    {
        for (int i = 0; i < vertexCount; ++i) {
            std::cout << "Vértice " << i << ": ";
            for (const auto& [neighbour, weight] : adjList[static_cast<std::size_t>(i)]) {
                std::cout << '(' << neighbour << ", " << weight << ") ";
            }
            std::cout << std::endl;
        }
    }
};

// main's exit status: 0 once everything written has reached standard output, otherwise 1, after
// one line on standard error that gives the reason (errno, set by the write that failed). A full
// disk or a closed standard output must not pass for success.
int exitStatus(std::ostream& out)
{
    if (out.flush()) {
        return EXIT_SUCCESS;
    }
    const int reason = errno;
    std::cerr << "Tandrel: write error";
    if (reason != 0) {
        std::cerr << ": " << std::strerror(reason);
    }
    std::cerr << '\n';
    return EXIT_FAILURE;
}

int main()
{
    Graph graph(5);
    graph.addEdge(0, 1, 4);
    graph.addEdge(0, 2, 3);
    graph.addEdge(1, 2, 1);
    graph.addEdge(3, 4, 2);
    graph.printGraph();

    return exitStatus(std::cout);
}
