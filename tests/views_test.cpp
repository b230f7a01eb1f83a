// The list view and the matrix view of one graph must agree, both as built programs and as
// functions fed the same random edges.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "test_support.h"

// Lirvane first: its main declares a local that would shadow Mordix's file-scope constant.
#define main lirvaneMain
#include "Lirvane/main.cpp"
#undef main
#define main mordixMain
#include "Mordix/main.cpp"
#undef main

namespace {

using NeighbourSets = std::vector<std::set<int>>;

// What a built program printed, and how it ended, as a sentence; empty when it succeeded.
struct ProgramRun {
    std::string name;
    std::string output;
    std::string failure;
};

ProgramRun runProgram(const std::string& name, const std::string& path)
{
    // Its standard error is its own tests' to show.
    std::FILE* pipe = popen(("\"" + path + "\" 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return {name, "", name + " could not be started: " + std::strerror(errno)};
    }
    ProgramRun run{name, readAll(pipe), ""};
    const int status = pclose(pipe);
    if (status == -1) {
        run.failure = name + "'s exit status is unknown: " + std::strerror(errno);
    } else if (WIFSIGNALED(status)) {
        run.failure = name + " was killed by signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) > 128) {
        // The shell that popen runs reports a command killed by signal N as status 128 + N.
        run.failure = name + " was killed by signal " + std::to_string(WEXITSTATUS(status) - 128);
    } else if (WEXITSTATUS(status) != 0) {
        run.failure = name + " exited with status " + std::to_string(WEXITSTATUS(status));
    }
    return run;
}

// Reads a heading line and then one "i: n n ... " line per vertex.
NeighbourSets parseLists(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    NeighbourSets sets;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int vertex = -1;
        char colon = 0;
        fields >> vertex >> colon;
        EXPECT_EQ(vertex, static_cast<int>(sets.size())) << line;
        EXPECT_EQ(colon, ':') << line;
        std::set<int>& neighbours = sets.emplace_back();
        for (int neighbour = 0; fields >> neighbour;) {
            neighbours.insert(neighbour);
        }
        EXPECT_TRUE(fields.eof()) << line;
    }
    return sets;
}

// Reads a heading line and then one row of 0 and 1 cells per line.
NeighbourSets parseMatrix(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    NeighbourSets sets;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::set<int>& neighbours = sets.emplace_back();
        int column = 0;
        for (int cell = 0; cells >> cell; ++column) {
            EXPECT_TRUE(cell == 0 || cell == 1) << line;
            if (cell == 1) {
                neighbours.insert(column);
            }
        }
        EXPECT_TRUE(cells.eof()) << line;
        EXPECT_EQ(column, vertexCount) << line;
    }
    return sets;
}

TEST(Views, TheBuiltProgramsDescribeTheSameGraph)
{
    const ProgramRun lists = runProgram("Lirvane", LIRVANE_PATH);
    const ProgramRun matrix = runProgram("Mordix", MORDIX_PATH);
    for (const ProgramRun* run : {&lists, &matrix}) {
        if (!run->failure.empty()) {
            ADD_FAILURE() << run->failure << ", so the two views cannot be compared; " << run->name
                          << ".output shows how it ended";
        }
    }
    if (!lists.failure.empty() || !matrix.failure.empty()) {
        return;
    }
    const NeighbourSets fromLists = parseLists(lists.output);
    const NeighbourSets fromMatrix = parseMatrix(matrix.output);
    ASSERT_EQ(fromLists.size(), fromMatrix.size())
        << "Lirvane shows " << fromLists.size() << " vertices and Mordix " << fromMatrix.size()
        << ": a vertex count changed in one must change in the other too";
    EXPECT_EQ(fromLists, fromMatrix)
        << "Lirvane and Mordix show one graph: an edge changed in one must change in the other too";
}

TEST(Views, RandomEdgesGiveTheSameGraphInBothViews)
{
    constexpr std::uint32_t seed = 20261222;
    std::mt19937 random(seed); // its sequence is fixed by the standard, so runs are reproducible
    const auto vertex = [&random] { return static_cast<int>(random() % vertexCount); };

    for (int run = 0; run < 300; ++run) {
        const std::size_t edgeCount = random() % 12;
        std::vector<std::vector<int>> adjList(vertexCount);
        int adjMatrix[vertexCount][vertexCount] = {};
        std::vector<std::pair<int, int>> edges;
        for (std::size_t e = 0; e < edgeCount; ++e) {
            const int u = vertex();
            const int v = vertex();
            edges.emplace_back(u, v);
            addEdge(adjList, u, v);
            addEdge(adjMatrix, u, v);
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run) + ", edges " +
                     testing::PrintToString(edges));

        std::size_t entries = 0;
        for (int r = 0; r < vertexCount; ++r) {
            const std::vector<int>& neighbours = adjList[static_cast<std::size_t>(r)];
            entries += neighbours.size();
            std::set<int> row;
            for (int c = 0; c < vertexCount; ++c) {
                if (adjMatrix[r][c] == 1) {
                    row.insert(c);
                }
            }
            EXPECT_EQ(std::set<int>(neighbours.begin(), neighbours.end()), row) << "vertex " << r;
        }
        EXPECT_EQ(entries, 2 * edgeCount);
    }
}

} // namespace
