// The cases as data (exercises/cases/*.cases and a teacher's hidden ones): a graph, the calls
// under test and the rule they test in words. A vertex may be written from the graph's size V, as
// V, V-1 or V+1000, so that one case serves every vertexCount.
#ifndef GRAPHS_JUDGE_CASES_H
#define GRAPHS_JUDGE_CASES_H

#include <stdexcept>
#include <string>
#include <vector>

#include "exercises.h"

namespace judge {

using Program = __graphs::table::Program;

// A vertex as a case writes it: a number, or V plus an offset.
struct Vertex {
    bool fromV = false;
    int offset = 0;

    int at(const int vertices) const
    {
        return fromV ? vertices + offset : offset;
    }
};

struct Edge {
    int u;
    int v;
    int w;
};

struct Call {
    std::string name;
    std::vector<int> arguments; // with the vertices of V in place, once resolved
    std::vector<Vertex> written;

    std::string text() const;
};

struct Case {
    int exercise = 0;
    int vertices = -1;        // -1: the program's own vertexCount
    std::vector<Vertex> ends; // each edge's two ends as written, resolved into edges
    std::vector<int> weights;
    std::vector<Edge> edges;
    std::vector<Call> calls;
    std::string rule;
    bool hidden = false;
};

class Malformed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One line of a cases file: for Lirvane "vertices | edges | calls | rule", for Mordix "edges |
// calls | rule". Throws Malformed with what was expected.
Case parseCase(const Program& program, const std::string& line);

// Puts the number of vertices in place of V; returns "" or, when the graph does not fit in
// `vertices`, what it needs in graph terms, so that the case fails rather than be skipped.
std::string resolve(Case& c, int vertices);

// The cases of a file, each with its line; `hidden` marks a teacher's. Throws Malformed.
std::vector<Case> readCases(const Program& program, const std::string& path, bool hidden);

} // namespace judge

#endif
