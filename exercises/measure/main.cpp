// Exercise 6's measurement: Lirvane's lists against Mordix's matrix, for V from 16 to 4096
// vertices (to 1024 with --quick), doubling, on random graphs with about 2V edges (sparse) and
// about V²/4 (dense). For each it counts the bytes each holds, and times one "are u and v
// joined?" over 2^17 random queries and a visit that hands on all the neighbours of a vertex
// over 2^14 random vertices, each 5 times. It checks that both found the same joined pairs and
// the same neighbours, prints a table with the median, lowest and highest time of each, and
// writes measurements.csv and measurements.md (the charts drawn from that file) into the folder
// given as its argument. Every output starts with where and how it was measured.
//   measure [--quick] [FOLDER]
//   measure --draw FILE.csv      prints the measurements.md that FILE.csv draws
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "graphs.h"
#include "measure.h"
#include "results.h"
#include "run.h"

namespace {

// What the two representations found differently, or "" if nothing.
std::string disagreement(const Workload& work, const Measured& lists, const Measured& matrix)
{
    if (lists.entries != 2 * work.edges.size() || matrix.entries != 2 * work.edges.size()) {
        return "for " + std::to_string(work.edges.size()) + " edges the lists hold " +
               std::to_string(lists.entries) + " entries and the matrix " +
               std::to_string(matrix.entries) + " cells that are not 0, where each should hold " +
               std::to_string(2 * work.edges.size());
    }
    for (std::size_t i = 0; i < work.queries.size(); ++i) {
        if (lists.joined[i] != matrix.joined[i]) {
            const auto [u, v] = work.queries[i];
            return "are " + std::to_string(u) + " and " + std::to_string(v) +
                   " joined? the lists say " + (lists.joined[i] != 0 ? "yes" : "no") +
                   ", the matrix " + (matrix.joined[i] != 0 ? "yes" : "no");
        }
    }
    for (std::size_t i = 0; i < work.visits.size(); ++i) {
        const auto [listsCount, listsDigest] = lists.neighbours[i];
        const auto [matrixCount, matrixDigest] = matrix.neighbours[i];
        if (listsCount != matrixCount || listsDigest != matrixDigest) {
            return "the neighbours of " + std::to_string(work.visits[i]) +
                   ": the lists handed on " + std::to_string(listsCount) + ", the matrix " +
                   std::to_string(matrixCount) +
                   (listsCount == matrixCount ? ", not the same ones" : "");
        }
    }
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--draw") {
        return drawFile("measure", argv[2],
                        [](std::istream& in) { return drawCharts(readCsv(in)); });
    }
    bool quick = false;
    std::string folder = ".";
    if (!readArguments(argc, argv, quick, folder)) {
        std::fprintf(stderr, "usage: measure [--quick] [FOLDER] | measure --draw FILE.csv\n");
        return 2;
    }
    const std::string command = commandLine(argc, argv);
    const auto start = std::chrono::steady_clock::now();
    const int largest = quick ? 1024 : 4096;
    constexpr int runs = 5;
    Random random(20240601);

    Record record;
    record.provenance = machineProvenance();
    record.provenance.insert(
        record.provenance.end(),
        {{"exercises",
          "Lirvane's Entry is `" + entryName() + "`, Mordix's Cell is `" + cellName() + "`"},
         {"work", std::to_string(runs) + " runs of 2^17 queries and 2^14 visits each, V to " +
                      std::to_string(largest)},
         {"command", "`" + command + "`"}});
    printProvenance(record.provenance);
    std::printf("\nbytes as counted; times in ns, the median (lowest-highest) of %d runs\n", runs);
    std::printf("%5s %6s %7s %8s %9s %23s %23s %23s %23s\n", "V", "graph", "E", "lists B",
                "matrix B", "lists lookup", "matrix lookup", "lists visit", "matrix visit");
    for (const bool dense : {false, true}) {
        for (int vertices = 16; vertices <= largest; vertices *= 2) {
            Drawn drawn = drawGraph(vertices, dense, random);
            const Workload work{vertices, std::move(drawn.edges), std::move(drawn.queries),
                                std::move(drawn.visits), runs};
            const Measured lists = measureLists(work);
            const Measured matrix = measureMatrix(work);
            const std::string differs = disagreement(work, lists, matrix);
            if (!differs.empty()) {
                std::fprintf(stderr,
                             "measure: the lists and the matrix disagree on the %s graph of %d "
                             "vertices: %s\n",
                             dense ? "dense" : "sparse", vertices, differs.c_str());
                return 1;
            }
            const Row row{vertices,
                          dense,
                          static_cast<long long>(work.edges.size()),
                          static_cast<long long>(lists.bytes),
                          static_cast<long long>(matrix.bytes),
                          spreadOf(lists.lookupNs),
                          spreadOf(matrix.lookupNs),
                          spreadOf(lists.visitNs),
                          spreadOf(matrix.visitNs)};
            std::printf("%5d %6s %7lld %8lld %9lld", vertices, dense ? "dense" : "sparse",
                        row.edges, row.listsBytes, row.matrixBytes);
            for (const Spread& spread :
                 {row.listsLookup, row.matrixLookup, row.listsVisit, row.matrixVisit}) {
                std::printf(" %23s", timeText(spread).c_str());
            }
            std::printf("\n");
            std::fflush(stdout);
            record.rows.push_back(row);
        }
    }

    const std::string csvPath = folder + "/measurements.csv";
    const std::string chartsPath = folder + "/measurements.md";
    if (!writeResults(
            csvPath, chartsPath, [&](std::ostream& out) { writeCsv(out, record); },
            [](std::istream& in) { return drawCharts(readCsv(in)); })) {
        std::perror("measure: writing the results");
        return 1;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("\nboth representations found the same joined pairs and the same neighbours\n"
                "wrote %s and %s; measured in %.1f s\n",
                csvPath.c_str(), chartsPath.c_str(), took.count());
    return 0;
}
