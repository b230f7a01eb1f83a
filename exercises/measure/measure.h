// What the measurement of exercise 6 hands between its parts: the graph and the work to time,
// and what each representation took. lists.cpp holds the graph as Lirvane does, matrix.cpp as
// Mordix does, each in a file of its own so that each includes its program's source alone.
#ifndef GRAPHS_MEASURE_H
#define GRAPHS_MEASURE_H

#include <cstddef>
#include <utility>
#include <vector>

struct Workload {
    int vertices;
    std::vector<std::pair<int, int>> edges;
    std::vector<std::pair<int, int>> queries; // "are u and v joined?"
    std::vector<int> visits;                  // vertices whose neighbours are visited
    int runs;                                 // each timing is the fastest of this many
};

struct Measured {
    std::size_t bytes;
    double lookupNs;        // one query
    double visitNs;         // one visit of all the neighbours of a vertex
    long long joinedCount;  // how many queries found an edge
    long long neighbourSum; // the sum of the neighbours visited, to compare and to keep
};

Measured measureLists(const Workload& work);
Measured measureMatrix(const Workload& work);

#endif
