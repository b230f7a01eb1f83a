// Exercise 6's measurement: Lirvane's lists against Mordix's matrix, for V from 16 to 4096
// vertices, doubling, on random graphs with about 2V edges (sparse) and about V²/4 (dense).
// For each it measures the bytes each holds, the time of one "are u and v joined?" over 2^17
// random queries, and the time of a visit to all the neighbours of a vertex over 2^14 random
// vertices. It prints a table, and writes measurements.csv and measurements.md (two Mermaid
// charts) into the folder given as its argument.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "measure.h"

namespace {

struct Row {
    int vertices;
    bool dense;
    std::size_t edges;
    Measured lists;
    Measured matrix;
};

// Each pair of distinct vertices is an edge with the same chance, so there are no repeats and
// no self-loops; the edges are added in a random order.
std::vector<std::pair<int, int>> randomEdges(const int vertices, const bool dense,
                                             std::mt19937& random)
{
    const double chance = dense ? 0.5 : 4.0 / (vertices - 1);
    std::bernoulli_distribution isEdge(chance);
    std::vector<std::pair<int, int>> edges;
    for (int u = 0; u < vertices; ++u) {
        for (int v = u + 1; v < vertices; ++v) {
            if (isEdge(random)) {
                edges.emplace_back(u, v);
            }
        }
    }
    std::shuffle(edges.begin(), edges.end(), random);
    return edges;
}

std::string densityName(const bool dense)
{
    return dense ? "dense" : "sparse";
}

// A series of a chart: one value a row, for the rows of one density.
std::string series(const std::vector<Row>& rows, const bool dense, double (*value)(const Row&))
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << '[';
    const char* separator = "";
    for (const Row& row : rows) {
        if (row.dense == dense) {
            text << separator << value(row);
            separator = ", ";
        }
    }
    text << ']';
    return text.str();
}

std::string chart(const std::vector<Row>& rows, const std::string& title,
                  double (*lists)(const Row&), double (*matrix)(const Row&))
{
    std::string axis;
    for (const Row& row : rows) {
        if (!row.dense) {
            axis += (axis.empty() ? "" : ", ") + std::to_string(row.vertices);
        }
    }
    // Blue and teal for the lists, orange and purple for the matrix: each keeps a contrast of
    // at least 3.7:1 on a white page and on a dark one (#0d1117).
    return "```mermaid\n"
           "---\n"
           "config:\n"
           "  xyChart:\n"
           "    showLegend: true\n"
           "  themeVariables:\n"
           "    xyChart:\n"
           "      plotColorPalette: \"#2f7ed8, #d9480f, #0a9396, #ae3ec9\"\n"
           "---\n"
           "xychart-beta\n"
           "    title \"" +
           title +
           "\"\n"
           "    x-axis \"vertices V, doubling\" [" +
           axis +
           "]\n"
           "    y-axis \"ns\"\n"
           "    line \"lists, E ≈ 2V\" " +
           series(rows, false, lists) +
           "\n"
           "    line \"matrix, E ≈ 2V\" " +
           series(rows, false, matrix) +
           "\n"
           "    line \"lists, E ≈ V²/4\" " +
           series(rows, true, lists) +
           "\n"
           "    line \"matrix, E ≈ V²/4\" " +
           series(rows, true, matrix) + "\n```\n";
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : ".";
    const auto start = std::chrono::steady_clock::now();
    constexpr std::size_t queryCount = std::size_t{1} << 17;
    constexpr std::size_t visitCount = std::size_t{1} << 14;
    constexpr int runs = 5;
    std::mt19937 random(20240601);

    std::printf("%6s %7s %9s %12s %13s %12s %13s %12s %13s\n", "V", "graph", "E", "lists bytes",
                "matrix bytes", "lists lookup", "matrix lookup", "lists visit", "matrix visit");
    std::vector<Row> rows;
    for (const bool dense : {false, true}) {
        for (int vertices = 16; vertices <= 4096; vertices *= 2) {
            Workload work{vertices, randomEdges(vertices, dense, random), {}, {}, runs};
            std::uniform_int_distribution<int> vertex(0, vertices - 1);
            for (std::size_t i = 0; i < queryCount; ++i) {
                work.queries.emplace_back(vertex(random), vertex(random));
            }
            for (std::size_t i = 0; i < visitCount; ++i) {
                work.visits.push_back(vertex(random));
            }
            const Row row{vertices, dense, work.edges.size(), measureLists(work),
                          measureMatrix(work)};
            if (row.lists.joinedCount != row.matrix.joinedCount ||
                row.lists.neighbourSum != row.matrix.neighbourSum) {
                std::fprintf(stderr,
                             "measure: the lists and the matrix disagree on the %s graph of %d "
                             "vertices: %lld and %lld queries joined, neighbour sums %lld and "
                             "%lld\n",
                             densityName(dense).c_str(), vertices, row.lists.joinedCount,
                             row.matrix.joinedCount, row.lists.neighbourSum,
                             row.matrix.neighbourSum);
                return 1;
            }
            std::printf("%6d %7s %9zu %12zu %13zu %9.1f ns %10.1f ns %9.1f ns %10.1f ns\n",
                        vertices, densityName(dense).c_str(), row.edges, row.lists.bytes,
                        row.matrix.bytes, row.lists.lookupNs, row.matrix.lookupNs,
                        row.lists.visitNs, row.matrix.visitNs);
            std::fflush(stdout);
            rows.push_back(row);
        }
    }

    const std::string csvPath = folder + "/measurements.csv";
    std::ofstream csv(csvPath);
    csv << "vertices,graph,edges,lists_bytes,matrix_bytes,lists_lookup_ns,matrix_lookup_ns,"
           "lists_visit_ns,matrix_visit_ns\n";
    for (const Row& row : rows) {
        csv << row.vertices << ',' << densityName(row.dense) << ',' << row.edges << ','
            << row.lists.bytes << ',' << row.matrix.bytes << ',' << row.lists.lookupNs << ','
            << row.matrix.lookupNs << ',' << row.lists.visitNs << ',' << row.matrix.visitNs << '\n';
    }

    const std::string chartsPath = folder + "/measurements.md";
    std::ofstream charts(chartsPath);
    charts << "Measured on " GRAPHS_MACHINE ", built by " GRAPHS_COMPILER
              " as Release, with `" GRAPHS_COMMAND "`. Each time is the fastest of "
           << runs
           << " runs. The vertex axis doubles at each step, so its even spacing reads as a log "
              "scale. Lists in blue (E ≈ 2V) and teal (E ≈ V²/4), the matrix in orange "
              "(E ≈ 2V) and purple (E ≈ V²/4).\n\n"
           << chart(
                  rows, "Are u and v joined? ns per query",
                  [](const Row& row) { return row.lists.lookupNs; },
                  [](const Row& row) { return row.matrix.lookupNs; })
           << '\n'
           << chart(
                  rows, "Visit every neighbour of u: ns per vertex",
                  [](const Row& row) { return row.lists.visitNs; },
                  [](const Row& row) { return row.matrix.visitNs; });

    csv.close();
    charts.close();
    if (!csv || !charts) {
        std::perror("measure: writing the results");
        return 1;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("\nwrote %s and %s; measured in %.1f s\n", csvPath.c_str(), chartsPath.c_str(),
                took.count());
    return 0;
}
