// Lirvane: an undirected graph held as a list of neighbour lists.
//
// Element k of the outer list holds the neighbours of vertex k. Adding an edge appends each
// endpoint to the other's list, so every edge is stored twice and the lists keep insertion order.
// Mordix/main.cpp holds this graph as a matrix; Tandrel/main.cpp adds weights to the lists.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

// A vector's sizes and positions are unsigned (std::size_t), hence the casts in this file; every
// index is checked not to be negative before it is cast.

// Rejects an index before any list is touched, so a failed addEdge changes nothing.
void checkVertex(const std::vector<std::vector<int>>& adjList, const int vertex)
{
    if (vertex < 0 || static_cast<std::size_t>(vertex) >= adjList.size()) {
        const std::string valid =
            adjList.empty() ? "the lists hold no vertices"
                            : "valid vertices are 0 to " + std::to_string(adjList.size() - 1);
        throw std::out_of_range("addEdge: vertex " + std::to_string(vertex) + " is out of range; " +
                                valid);
    }
}

// Records the undirected edge u-v: v goes to the end of u's list, then u to the end of v's.
void addEdge(std::vector<std::vector<int>>& adjList, const int u, const int v)
{
    checkVertex(adjList, u);
    checkVertex(adjList, v);
    adjList[static_cast<std::size_t>(u)].push_back(v);
    adjList[static_cast<std::size_t>(v)].push_back(u);
}

// One line per vertex, flushed at once so each line reaches the reader as it is written.
void displayAdjList(const std::vector<std::vector<int>>& adjList)
{
    for (int i = 0; static_cast<std::size_t>(i) < adjList.size(); ++i) {
        std::cout << i << ": ";
        for (const int neighbour : adjList[static_cast<std::size_t>(i)]) {
            std::cout << neighbour << ' ';
        }
        std::cout << std::endl;
    }
}

// main's exit status: 0 once everything written has reached standard output, otherwise 1, after
// one line on standard error that gives the reason (errno, set by the write that failed). A full
// disk or a closed standard output must not pass for success.
int exitStatus(std::ostream& out)
{
    if (out.flush()) {
        return EXIT_SUCCESS;
    }
    const int reason = errno;
    std::cerr << "Lirvane: write error";
    if (reason != 0) {
        std::cerr << ": " << std::strerror(reason);
    }
    std::cerr << '\n';
    return EXIT_FAILURE;
}

int main()
{
    const int vertexCount = 4;
    static_assert(vertexCount >= 0, "vertexCount cannot be negative: it counts the lists");
    std::vector<std::vector<int>> adjList(static_cast<std::size_t>(vertexCount));
    addEdge(adjList, 0, 1);
    addEdge(adjList, 0, 2);
    addEdge(adjList, 1, 2);
    addEdge(adjList, 2, 3);

    std::cout << "Adjacency List Representation:" << std::endl;
    displayAdjList(adjList);

    return exitStatus(std::cout);
}
