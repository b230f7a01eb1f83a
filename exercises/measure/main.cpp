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
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(__APPLE__)
#include <sys/sysctl.h>
#endif

#include "measure.h"
#include "results.h"

#ifndef GRAPHS_BUILD_TYPE
#define GRAPHS_BUILD_TYPE "not known"
#endif
#ifndef GRAPHS_BUILD_FLAGS
#define GRAPHS_BUILD_FLAGS ""
#endif
// The command that remakes the results, when the build names one; otherwise the one that ran.
#ifndef GRAPHS_COMMAND
#define GRAPHS_COMMAND ""
#endif

namespace {

// The value of the first line of the file `path` that starts with `name`, after its colon.
std::string fieldOf(const char* const path, const std::string& name)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(':');
        if (line.rfind(name, 0) == 0 && colon != std::string::npos) {
            const std::size_t start = line.find_first_not_of(" \t", colon + 1);
            return start == std::string::npos ? "" : line.substr(start);
        }
    }
    return "";
}

std::string processor()
{
#if defined(__APPLE__)
    char brand[256] = {};
    std::size_t size = sizeof(brand);
    if (sysctlbyname("machdep.cpu.brand_string", brand, &size, nullptr, 0) == 0) {
        return std::string(brand) + " (macOS)";
    }
#endif
    for (const char* const field : {"model name", "Model", "Hardware"}) {
        const std::string name = fieldOf("/proc/cpuinfo", field);
        if (!name.empty()) {
            return name + " (Linux)";
        }
    }
    return "not known on this system";
}

// How many cores a list such as 0-3,8,10-11 names.
int coresIn(const std::string& list)
{
    int count = 0;
    std::istringstream in(list);
    std::string range;
    while (std::getline(in, range, ',')) {
        int first = 0;
        int last = 0;
        char dash = 0;
        std::istringstream part(range);
        part >> first;
        last = part >> dash >> last ? last : first;
        count += last - first + 1;
    }
    return count;
}

// The cores this process may run on, as its affinity mask allows, out of the machine's.
std::string cores()
{
    const std::string machine = std::to_string(std::thread::hardware_concurrency());
    const std::string allowed = fieldOf("/proc/self/status", "Cpus_allowed_list");
    if (!allowed.empty()) {
        return std::to_string(coresIn(allowed)) + " of the " + machine +
               " logical cores, as its affinity mask allows: " + allowed;
    }
#if defined(__APPLE__)
    return "any of the " + machine + " logical cores (macOS has no affinity masks)";
#else
    return machine + " logical cores (this system's affinity mask is not read)";
#endif
}

std::string compiler()
{
    std::string name;
#if defined(__clang__)
#if defined(__apple_build_version__)
    name = "Apple Clang ";
#else
    name = "Clang ";
#endif
    name += std::to_string(__clang_major__) + '.' + std::to_string(__clang_minor__) + '.' +
            std::to_string(__clang_patchlevel__);
#elif defined(__GNUC__)
    name = "GCC " + std::to_string(__GNUC__) + '.' + std::to_string(__GNUC_MINOR__) + '.' +
           std::to_string(__GNUC_PATCHLEVEL__);
#elif defined(_MSC_VER)
    name = "MSVC " + std::to_string(_MSC_FULL_VER);
#else
    name = "a compiler it does not know";
#endif
#if defined(_LIBCPP_VERSION)
    const int version = _LIBCPP_VERSION;
    name += ", libc++ " + std::to_string(version >= 100000 ? version / 10000 : version / 1000);
#elif defined(__GLIBCXX__)
    name += ", libstdc++ " + std::to_string(_GLIBCXX_RELEASE);
#elif defined(_MSVC_STL_VERSION)
    name += ", Microsoft STL " + std::to_string(_MSVC_STL_VERSION);
#endif
    return name;
}

std::string now()
{
    const std::time_t time = std::time(nullptr);
    char text[32] = {};
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M UTC", std::gmtime(&time));
    return text;
}

// Random numbers drawn from std::mt19937's own output, which the standard fixes, rather than
// through the standard library's distributions and std::shuffle, which each library implements
// its own way: so every compiler and library measures the same graphs and the same queries.
class Random {
public:
    explicit Random(const std::uint32_t seed)
        : engine(seed)
    {
    }

    // A whole number from 0 to below `bound`.
    int below(const int bound)
    {
        return static_cast<int>((std::uint64_t{engine()} * static_cast<std::uint64_t>(bound)) >>
                                32U);
    }

    // True with the chance `chance`.
    bool chance(const double chance)
    {
        return static_cast<double>(engine()) < chance * 4294967296.0;
    }

private:
    std::mt19937 engine;
};

// Each pair of distinct vertices is an edge with the same chance, so there are no repeats and
// no self-loops; the edges are added in a random order.
std::vector<std::pair<int, int>> randomEdges(const int vertices, const bool dense, Random& random)
{
    const double chance = dense ? 0.5 : 4.0 / (vertices - 1);
    std::vector<std::pair<int, int>> edges;
    for (int u = 0; u < vertices; ++u) {
        for (int v = u + 1; v < vertices; ++v) {
            if (random.chance(chance)) {
                edges.emplace_back(u, v);
            }
        }
    }
    // Fisher and Yates's shuffle.
    for (std::size_t i = edges.size(); i > 1; --i) {
        std::swap(edges[i - 1], edges[random.below(static_cast<int>(i))]);
    }
    return edges;
}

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

// A time of the table: its median, then its lowest and highest in brackets.
std::string timeText(const Spread& spread)
{
    char text[64] = {};
    std::snprintf(text, sizeof(text), "%.1f (%.1f-%.1f)", spread.median, spread.lowest,
                  spread.highest);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--draw") {
        std::ifstream in(argv[2]);
        if (!in) {
            std::fprintf(stderr, "measure: cannot read %s\n", argv[2]);
            return 1;
        }
        try {
            std::fputs(drawCharts(readCsv(in)).c_str(), stdout);
        } catch (const std::runtime_error& error) {
            std::fprintf(stderr, "measure: %s: %s\n", argv[2], error.what());
            return 1;
        }
        return 0;
    }
    bool quick = false;
    std::string folder = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--quick") {
            quick = true;
        } else if (argument.rfind('-', 0) == 0 || i + 1 < argc) {
            std::fprintf(stderr, "usage: measure [--quick] [FOLDER] | measure --draw FILE.csv\n");
            return 2;
        } else {
            folder = argument;
        }
    }
    std::string command = GRAPHS_COMMAND;
    if (command.empty()) {
        command = argv[0];
        for (int i = 1; i < argc; ++i) {
            command += std::string(" ") + argv[i];
        }
    }
    const auto start = std::chrono::steady_clock::now();
    const int largest = quick ? 1024 : 4096;
    constexpr std::size_t queryCount = std::size_t{1} << 17;
    constexpr std::size_t visitCount = std::size_t{1} << 14;
    constexpr int runs = 5;
    Random random(20240601);

    Record record;
    record.provenance = {
        {"processor", processor()},
        {"cores", cores()},
        {"compiler", compiler()},
        {"build", std::string(GRAPHS_BUILD_TYPE) + ", flags `" + GRAPHS_BUILD_FLAGS + "`"},
        {"date", now()},
        {"exercises",
         "Lirvane's Entry is `" + entryName() + "`, Mordix's Cell is `" + cellName() + "`"},
        {"work", std::to_string(runs) + " runs of 2^17 queries and 2^14 visits each, V to " +
                     std::to_string(largest)},
        {"command", "`" + command + "`"},
    };
    for (const auto& [name, value] : record.provenance) {
        std::printf("%s: %s\n", name.c_str(), value.c_str());
    }
    std::printf("\nbytes as counted; times in ns, the median (lowest-highest) of %d runs\n", runs);
    std::printf("%5s %6s %7s %8s %9s %23s %23s %23s %23s\n", "V", "graph", "E", "lists B",
                "matrix B", "lists lookup", "matrix lookup", "lists visit", "matrix visit");
    for (const bool dense : {false, true}) {
        for (int vertices = 16; vertices <= largest; vertices *= 2) {
            Workload work{vertices, randomEdges(vertices, dense, random), {}, {}, runs};
            for (std::size_t i = 0; i < queryCount; ++i) {
                const int u = random.below(vertices);
                work.queries.emplace_back(u, random.below(vertices));
            }
            for (std::size_t i = 0; i < visitCount; ++i) {
                work.visits.push_back(random.below(vertices));
            }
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

    // The charts are drawn from the file as written, as they are from a recorded one.
    const std::string csvPath = folder + "/measurements.csv";
    const std::string chartsPath = folder + "/measurements.md";
    {
        std::ofstream csv(csvPath);
        writeCsv(csv, record);
        csv.close();
        std::ifstream written(csvPath);
        std::ofstream charts(chartsPath);
        if (csv) {
            charts << drawCharts(readCsv(written));
        }
        charts.close();
        if (!csv || !charts) {
            std::perror("measure: writing the results");
            return 1;
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("\nboth representations found the same joined pairs and the same neighbours\n"
                "wrote %s and %s; measured in %.1f s\n",
                csvPath.c_str(), chartsPath.c_str(), took.count());
    return 0;
}
