// What the measurement of exercise 7 hands between its parts: a graph, and what one
// representation's own bfsOrder did on it. lists.cpp holds the graph as Lirvane does; each
// matrix-<V>.cpp, which the build writes from Mordix/main.cpp with vertexCount set to V, as Mordix
// does.
#ifndef GRAPHS_MEASURE_SEARCH_H
#define GRAPHS_MEASURE_SEARCH_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct Graph {
    int vertices;
    std::vector<std::pair<int, int>> edges;
    std::size_t searches; // how many searches a run times
    int runs;             // how many runs are timed
};

struct Searched {
    std::vector<int> order;       // what bfsOrder from vertex 0 returned, or filled in
    long long read;               // the entries, or cells, of the reached vertices' lists or rows
    std::vector<double> searchNs; // a run's time of one search, for each run
    bool same;                    // whether the timed searches found what the first one did
    bool outOfMemory;             // whether the first search ran out of the memory it may use
};

// The memory the first search of each graph may take, beyond what is held before it: a search
// that queues what it reached again grows without end, and would take the machine's memory.
constexpr int searchMegabytes = 256;
// Lifts the bound on memory that a program holding memory.h starts with: the graphs themselves
// take a few hundred MB. Called first.
void unboundMemory();

// Whether Lirvane/main.cpp has exercise 7's bfsOrder, and the lists' search of `graph`; the type
// of an entry, as written.
bool listsWritten();
std::string entryName();
Searched searchLists(const Graph& graph);

// The same of Mordix/main.cpp, built once for each measured V.
struct MatrixBuild {
    int vertices;
    bool (*written)();
    Searched (*search)(const Graph& graph);
    std::string (*cellName)();
};
extern const std::vector<MatrixBuild> matrixBuilds;

// What a call finds when the program has no bfsOrder of the exercise's form: a function that is
// not a template wins over this one, and a bfsOrder in Mordix's namespace hides it.
struct NotWritten {};
template <class... Arguments> NotWritten bfsOrder(const Arguments&...);

#endif
