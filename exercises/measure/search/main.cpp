// Exercise 7's measurement: the student's own bfsOrder of Lirvane's lists against that of
// Mordix's matrix, a breadth-first search from vertex 0 of exercise 6's graphs, for V from 16 to
// 4096 vertices (to 1024 with --quick), doubling, with about 2V edges (sparse) and about V²/4
// (dense). For each it counts the entries of the reached vertices' lists and the cells of their
// rows, times the search 5 times, and checks that each order is a breadth-first one of the graph
// from 0. It prints a table with the median, lowest and highest time of each, and writes
// searches.csv and searches.md (the charts drawn from that file) into the folder given as its
// argument. Every output starts with where and how it was measured. Before exercise 7 is done it
// says so, and measures nothing.
//   measure-search [--quick] [FOLDER]
//   measure-search --draw FILE.csv      prints the searches.md that FILE.csv draws
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "graphs.h"
#include "run.h"
#include "search.h"
#include "search_results.h"

namespace {

// What is wrong with `order` as a breadth-first order from 0 of the graph whose neighbours are
// `neighbours`, or "". Whatever the order in which it takes a vertex's neighbours, a breadth-first
// search reaches every neighbour of every vertex it reaches, each vertex once, and each after a
// neighbour of it, the first such neighbour in the order standing no earlier than that of the
// vertex reached before it.
std::string fault(const std::vector<std::vector<int>>& neighbours, const std::vector<int>& order)
{
    if (order.empty() || order[0] != 0) {
        return order.empty() ? "it reached no vertex, not even 0"
                             : "it starts at " + std::to_string(order[0]) + ", not at 0";
    }
    std::vector<int> place(neighbours.size(), -1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int vertex = order[i];
        if (vertex < 0 || vertex >= static_cast<int>(neighbours.size())) {
            return "it reached " + std::to_string(vertex) + ", which is no vertex";
        }
        if (place[vertex] >= 0) {
            return "it reached " + std::to_string(vertex) + " twice";
        }
        place[vertex] = static_cast<int>(i);
    }
    int lastFirst = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int vertex = order[i];
        int first = static_cast<int>(i);
        for (const int neighbour : neighbours[vertex]) {
            if (place[neighbour] < 0) {
                return "it reached " + std::to_string(vertex) + " but not its neighbour " +
                       std::to_string(neighbour);
            }
            first = place[neighbour] < first ? place[neighbour] : first;
        }
        if (i == 0) {
            continue;
        }
        if (first == static_cast<int>(i)) {
            return "it reached " + std::to_string(vertex) + " before any of its neighbours";
        }
        if (first < lastFirst) {
            return "it reached " + std::to_string(vertex) + ", a neighbour of " +
                   std::to_string(order[first]) + ", after " + std::to_string(order[i - 1]) +
                   ", which is not: not breadth first";
        }
        lastFirst = first;
    }
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    unboundMemory();
    if (argc == 3 && std::string(argv[1]) == "--draw") {
        return drawFile("measure-search", argv[2],
                        [](std::istream& in) { return drawSearchCharts(readSearchCsv(in)); });
    }
    bool quick = false;
    std::string folder = ".";
    if (!readArguments(argc, argv, quick, folder)) {
        std::fprintf(stderr, "usage: measure-search [--quick] [FOLDER] | measure-search "
                             "--draw FILE.csv\n");
        return 2;
    }
    if (!listsWritten() || !matrixBuilds.front().written()) {
        std::printf("exercise 7 is not done, so there is nothing to measure yet:\n");
        if (!listsWritten()) {
            std::printf("  Lirvane/main.cpp has no std::vector<int> bfsOrder(const "
                        "std::vector<std::vector<Entry>>& adjList, int start)\n");
        }
        if (!matrixBuilds.front().written()) {
            std::printf("  Mordix/main.cpp has no int bfsOrder(const Cell "
                        "adjMatrix[][vertexCount], int start, int order[])\n");
        }
        const bool both = !listsWritten() && !matrixBuilds.front().written();
        std::printf("write %s as exercises/7-breadth-first.md says, then run this again\n",
                    both ? "them" : "it");
        return 1;
    }
    const std::string command = commandLine(argc, argv);
    const auto start = std::chrono::steady_clock::now();
    const int largest = quick ? 1024 : 4096;
    constexpr int runs = 5;
    // A run times searches of about 2^23 cells of the matrix in all, at least one search.
    constexpr std::size_t cellsPerRun = std::size_t{1} << 23;
    // The seed and the order of exercise 6's measurement, so that it draws the same graphs.
    Random random(20240601);

    SearchRecord record;
    record.provenance = machineProvenance();
    record.provenance.insert(
        record.provenance.end(),
        {{"exercises", "Lirvane's Entry is `" + entryName() + "`, Mordix's Cell is `" +
                           matrixBuilds.front().cellName() + "`"},
         {"work", std::to_string(runs) + " runs of searches from 0 over 2^23 cells each, V to " +
                      std::to_string(largest)},
         {"command", "`" + command + "`"}});
    printProvenance(record.provenance);
    std::printf("\ncounts as read; times in ns per search, the median (lowest-highest) of %d "
                "runs\n",
                runs);
    std::printf("%5s %6s %7s %7s %8s %9s %35s %35s\n", "V", "graph", "E", "reached", "entries",
                "cells", "lists search", "matrix search");
    for (const bool dense : {false, true}) {
        for (const MatrixBuild& build : matrixBuilds) {
            const int vertices = build.vertices;
            if (vertices > largest) {
                break;
            }
            Drawn drawn = drawGraph(vertices, dense, random);
            const std::size_t cells = static_cast<std::size_t>(vertices) * vertices;
            const Graph graph{vertices, std::move(drawn.edges),
                              cells < cellsPerRun ? cellsPerRun / cells : 1, runs};
            std::vector<std::vector<int>> neighbours(vertices);
            for (const auto& [u, v] : graph.edges) {
                neighbours[u].push_back(v);
                neighbours[v].push_back(u);
            }
            const Searched lists = searchLists(graph);
            const Searched matrix = build.search(graph);
            const char* const kind = dense ? "dense" : "sparse";
            for (const auto& [name, searched] :
                 {std::pair<const char*, const Searched&>{"lists'", lists}, {"matrix's", matrix}}) {
                std::string wrong =
                    searched.outOfMemory
                        ? "it used more than " + std::to_string(searchMegabytes) +
                              " MB of memory: a vertex already reached was queued again (the "
                              "exercises' check says more)"
                        : fault(neighbours, searched.order);
                if (wrong.empty() && !searched.same) {
                    wrong = "the searches timed did not all find what the first one did";
                }
                if (!wrong.empty()) {
                    // What the table printed so far comes first, into a pipe or a file too.
                    std::fflush(stdout);
                    std::fprintf(stderr,
                                 "measure-search: the %s bfsOrder from 0 on the %s graph of %d "
                                 "vertices: %s\n",
                                 name, kind, vertices, wrong.c_str());
                    return 1;
                }
            }
            SearchRow row{vertices,
                          dense,
                          static_cast<long long>(graph.edges.size()),
                          static_cast<int>(lists.order.size()),
                          lists.read,
                          matrix.read,
                          spreadOf(lists.searchNs),
                          spreadOf(matrix.searchNs),
                          {},
                          {}};
            setPerVertex(row);
            std::printf("%5d %6s %7lld %7d %8lld %9lld %35s %35s\n", vertices, kind, row.edges,
                        row.reached, row.entries, row.cells, timeText(row.listsSearch).c_str(),
                        timeText(row.matrixSearch).c_str());
            std::fflush(stdout);
            record.rows.push_back(row);
        }
    }

    const std::string csvPath = folder + "/searches.csv";
    const std::string chartsPath = folder + "/searches.md";
    if (!writeResults(
            csvPath, chartsPath, [&](std::ostream& out) { writeSearchCsv(out, record); },
            [](std::istream& in) { return drawSearchCharts(readSearchCsv(in)); })) {
        std::perror("measure-search: writing the results");
        return 1;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("\nboth searches reached every vertex they should, once, breadth first\n"
                "wrote %s and %s; measured in %.1f s\n",
                csvPath.c_str(), chartsPath.c_str(), took.count());
    return 0;
}
