// What the measurement of exercise 6 hands between its parts: the graph and the work to time,
// and what each representation took and found. lists.cpp holds the graph as Lirvane does,
// matrix.cpp as Mordix does, each in a file of its own so that each includes its program's
// source alone.
#ifndef GRAPHS_MEASURE_H
#define GRAPHS_MEASURE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Workload {
    int vertices;
    std::vector<std::pair<int, int>> edges;
    std::vector<std::pair<int, int>> queries; // "are u and v joined?"
    std::vector<int> visits;                  // vertices whose neighbours are visited
    int runs;                                 // how many times each is timed
};

struct Measured {
    std::size_t bytes;
    std::size_t entries;          // the entries of the lists, or the cells of the matrix holding 1
    std::vector<double> lookupNs; // a run's time of one query, for each run
    std::vector<double> visitNs;  // a run's time of one visit of all of a vertex's neighbours
    std::vector<unsigned char> joined; // the answer to each query, 1 for joined
    // For each visit, how many neighbours it handed on and a digest of which ones, the same
    // whatever their order.
    std::vector<std::pair<std::size_t, std::uint64_t>> neighbours;
};

Measured measureLists(const Workload& work);
Measured measureMatrix(const Workload& work);

// The types the programs give an entry of the lists and a cell of the matrix, as written.
std::string entryName();
std::string cellName();

#endif
