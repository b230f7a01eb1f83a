// What a runner reported, read as untrusted input: the runner holds a hand-in's code, so every
// count, number and line is bounded here, and whatever does not fit becomes a problem in graph
// terms ("the runner reported -5 vertices") that fails that case or line, never the judge.
#ifndef GRAPHS_JUDGE_OBSERVATIONS_H
#define GRAPHS_JUDGE_OBSERVATIONS_H

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cases.h"
#include "processes.h"

namespace judge {

// The largest graph a runner may report: Mordix's matrix is at most 512 by 512 (its stack limit).
constexpr int mostVertices = 1024;
// The most places of an order a runner reports.
constexpr std::size_t mostPlaces = 4096;

// Where one exercise stands, as the runner's status says it.
struct Standing {
    std::string state; // ready, not-started, failing
    std::string text;
};

struct Status {
    bool weighted = false;
    int vertices = -1; // Mordix's vertexCount; -1 when not reported
    std::map<int, Standing> exercises;
    std::string checks;  // the sentence on which checks the standard library gave, or ""
    std::string problem; // why the status cannot be taken, or ""
};

// The status a runner wrote for `program`, with `cut` when it was longer than was read.
Status parseStatus(const Program& program, const std::string& text, bool cut);

struct Graph {
    bool reported = false;
    std::vector<std::vector<std::pair<int, int>>> lists;
    std::vector<std::vector<int>> matrix;
};

// What a runner observed of one call.
struct Seen {
    std::string name;
    bool came = false; // the call returned or threw
    std::string returned;
    std::string thrown; // out_of_range, exception, thrown
    std::string what;
    bool printed = false;
    std::string text;
    std::string guard; // what a runner's guard stopped in the call, or ""
    // What bfsOrder left in its order: each place a number, or none where it wrote nothing.
    bool ordered = false;
    std::vector<std::optional<long long>> order;
    Graph after; // the lists or the matrix after the call, or at exit during it
};

struct Observed {
    Graph built; // the lists or the matrix as the program's addEdge built them, before any call
    std::vector<Seen> calls;
    bool end = false;
    std::size_t afterEnd = 0; // bytes after the end mark
    std::string problem;      // why the report cannot be taken, or ""
};

// A case's report, with `cut` when it was longer than was read; `lists` for Lirvane's form.
Observed parseObserved(const std::string& text, bool cut, bool lists);

} // namespace judge

#endif
