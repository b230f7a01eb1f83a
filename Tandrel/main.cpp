// Tandrel: an undirected weighted graph held as adjacency lists.
//
// Every vertex owns a list of (neighbour, weight) pairs. Adding an edge appends one pair to each
// endpoint's list, so every edge is stored twice and the lists keep insertion order.

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// What each list holds: (neighbour, weight).
using Entry = std::pair<int, int>;

class Graph {
    int vertexCount;
    std::vector<std::vector<Entry>> adjList;

public:
    explicit Graph(const int vertices)
        : vertexCount(vertices)
    {
        if (vertices < 0) {
            throw std::invalid_argument("Graph: vertex count " + std::to_string(vertices) +
                                        " is negative");
        }
        adjList.resize(vertices);
    }

    // Records the undirected edge u-v of weight w: (v, w) goes to u's list, then (u, w) to v's.
    void addEdge(const int u, const int v, const int w)
    {
        checkVertex(u);
        checkVertex(v);
        adjList[u].emplace_back(v, w);
        adjList[v].emplace_back(u, w);
    }

    // One line per vertex, flushed at once so that each line reaches the reader as it is written.
    // This file is UTF-8, so the "é" goes out as its two bytes C3 A9.
    void printGraph() const
    {
        for (int i = 0; i < vertexCount; ++i) {
            std::cout << "Vértice " << i << ": ";
            for (const auto& [neighbour, weight] : adjList[i]) {
                std::cout << '(' << neighbour << ", " << weight << ") ";
            }
            std::cout << std::endl;
        }
    }

private:
    // Runs before any list is touched, so a rejected edge changes nothing.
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
};

int main()
{
    Graph graph(5);
    graph.addEdge(0, 1, 4);
    graph.addEdge(0, 2, 3);
    graph.addEdge(1, 2, 1);
    graph.addEdge(3, 4, 2);
    graph.printGraph();

    // A full disk or a closed standard output must not pass for success.
    if (!std::cout.flush()) {
        std::perror("Tandrel: write error");
        return 1;
    }
    return 0;
}
