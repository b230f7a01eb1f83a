// Mordix's free functions on matrices of their own and its stop on a bad index: for whatever size
// the program gives its matrix, and written out for the 4 x 4 as shipped.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.h"

#define main mordixMain
#include "Mordix/main.cpp"
#undef main

namespace {

using support::Edges;

struct Matrix {
    Cell cells[vertexCount][vertexCount] = {};
};

Matrix build(const Edges& edges)
{
    Matrix matrix;
    for (const auto& [u, v] : edges) {
        addEdge(matrix.cells, u, v);
    }
    return matrix;
}

std::string displayed(const Matrix& matrix)
{
    support::StdoutCapture capture;
    displayMatrix(matrix.cells);
    return capture.text();
}

// The cases follow the program's own vertexCount: they use its last vertex and the vertices 0, 1
// and 2, which coincide where the matrix has fewer than three.
constexpr int last = vertexCount - 1;
constexpr int one = vertexCount > 1 ? 1 : 0;
constexpr int two = vertexCount > 2 ? 2 : one;

// The cases written out in full hold for the 4 x 4 matrix as shipped only; on another size they are
// skipped, and their names end in AsShipped so that a plain test listing shows it.
#define SKIP_UNLESS_AS_SHIPPED()                                                                   \
    if (vertexCount != 4) {                                                                        \
        GTEST_SKIP() << "written for the 4 x 4 matrix as shipped; vertexCount is " << vertexCount; \
    }

// What displayMatrix writes for a matrix whose only 1 cells are those of `joined`: a row of "0 " or
// "1 " cells per vertex, each row ended by a line feed.
std::string rowsWithOnes(const Edges& joined)
{
    std::string text;
    for (int r = 0; r < vertexCount; ++r) {
        for (int c = 0; c < vertexCount; ++c) {
            const bool isJoined =
                std::any_of(joined.begin(), joined.end(), [r, c](const std::pair<int, int>& e) {
                    return (e.first == r && e.second == c) || (e.first == c && e.second == r);
                });
            text += isJoined ? "1 " : "0 ";
        }
        text += '\n';
    }
    return text;
}

// Four edges of a graph of the tests' own.
const Edges fourEdges = {{last, 0}, {0, one}, {one, two}, {one, last}};

// A case whose expected text is written out holds for the 4 x 4 matrix as shipped only.
struct DisplayCase {
    const char* name;
    Edges edges;
    std::string expected;
    bool writtenForFourByFour = false;
};

// Names each case in test listings instead of a byte dump.
void PrintTo(const DisplayCase& c, std::ostream* os)
{
    *os << c.name;
}

class MordixDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(MordixDisplay, Writes)
{
    const DisplayCase& c = GetParam();
    if (c.writtenForFourByFour) {
        SKIP_UNLESS_AS_SHIPPED();
    }
    EXPECT_EQ(c.expected, displayed(build(c.edges)));
}

INSTANTIATE_TEST_SUITE_P(
    Matrices, MordixDisplay,
    testing::Values(
        DisplayCase{"NoEdges", {}, rowsWithOnes({})},
        DisplayCase{"SelfLoopSetsOneCell", {{two, two}}, rowsWithOnes({{two, two}})},
        DisplayCase{"OneEdgeSetsBothCells", {{last, 0}}, rowsWithOnes({{last, 0}})},
        DisplayCase{"RepeatedEdgeEitherWay",
                    {{one, last}, {last, one}, {one, last}},
                    rowsWithOnes({{one, last}})},
        DisplayCase{"FourEdges", fourEdges, rowsWithOnes(fourEdges)},
        DisplayCase{
            "FourEdgesShuffledRepeated",
            {{last, one}, {one, last}, {two, one}, {one, 0}, {0, one}, {0, last}, {last, 0}},
            rowsWithOnes(fourEdges)}),
    support::caseName<DisplayCase>);

INSTANTIATE_TEST_SUITE_P(
    AsShipped, MordixDisplay,
    testing::Values(
        DisplayCase{"NoEdges", {}, "0 0 0 0 \n0 0 0 0 \n0 0 0 0 \n0 0 0 0 \n", true},
        DisplayCase{
            "SelfLoopSetsOneCell", {{2, 2}}, "0 0 0 0 \n0 0 0 0 \n0 0 1 0 \n0 0 0 0 \n", true},
        DisplayCase{
            "OneEdgeSetsBothCells", {{0, 1}}, "0 1 0 0 \n1 0 0 0 \n0 0 0 0 \n0 0 0 0 \n", true},
        DisplayCase{"RepeatedEdgeEitherWay",
                    {{1, 3}, {3, 1}, {1, 3}},
                    "0 0 0 0 \n0 0 0 1 \n0 0 0 0 \n0 1 0 0 \n",
                    true},
        DisplayCase{"FourEdges",
                    {{3, 0}, {0, 1}, {1, 2}, {1, 3}},
                    "0 1 0 1 \n1 0 1 1 \n0 1 0 0 \n1 1 0 0 \n",
                    true},
        DisplayCase{"FourEdgesShuffledRepeated",
                    {{3, 1}, {1, 3}, {2, 1}, {1, 0}, {0, 1}, {0, 3}, {3, 0}},
                    "0 1 0 1 \n1 0 1 1 \n0 1 0 0 \n1 1 0 0 \n",
                    true}),
    support::caseName<DisplayCase>);

// Expects every order of `edges` to give the matrix that displayMatrix writes as `expected`.
void expectEveryOrderWrites(Edges edges, const std::string& expected)
{
    std::sort(edges.begin(), edges.end());
    do {
        SCOPED_TRACE(testing::PrintToString(edges));
        EXPECT_EQ(expected, displayed(build(edges)));
    } while (std::next_permutation(edges.begin(), edges.end()));
}

TEST(MordixAddEdge, InsertionOrderDoesNotMatter)
{
    expectEveryOrderWrites(fourEdges, rowsWithOnes(fourEdges));
}

TEST(MordixAddEdge, InsertionOrderDoesNotMatterAsShipped)
{
    SKIP_UNLESS_AS_SHIPPED();
    expectEveryOrderWrites({{3, 0}, {0, 1}, {1, 2}, {1, 3}},
                           "0 1 0 1 \n1 0 1 1 \n0 1 0 0 \n1 1 0 0 \n");
}

// What two calls of displayMatrix in a row write. Two calls write the same text: that catches a
// display that keeps state from one call to the next, such as a static counter.
std::string displayedTwice(const Edges& edges)
{
    const Matrix matrix = build(edges);
    support::StdoutCapture capture;
    displayMatrix(matrix.cells);
    displayMatrix(matrix.cells);
    return capture.text();
}

TEST(MordixDisplay, WritesTheSameTextEachCall)
{
    const Edges edges = {{0, last}, {one, one}};
    EXPECT_EQ(rowsWithOnes(edges) + rowsWithOnes(edges), displayedTwice(edges));
}

TEST(MordixDisplay, WritesTheSameTextEachCallAsShipped)
{
    SKIP_UNLESS_AS_SHIPPED();
    const std::string once = "0 0 0 1 \n0 1 0 0 \n0 0 0 0 \n1 0 0 0 \n";
    EXPECT_EQ(once + once, displayedTwice({{0, 3}, {1, 1}}));
}

// The matrix sits between two guard rows, so a write just outside it changes a guard cell. All
// cells start as Cell{} and must stay so: addEdge writes only 1s, whatever type Cell is.
Cell guarded[vertexCount + 2][vertexCount];

void clearGuarded()
{
    for (auto& row : guarded) {
        std::fill(std::begin(row), std::end(row), Cell{});
    }
}

// Runs as the stopped program exits and says whether any cell, guard or matrix, was written.
void reportCells()
{
    bool changed = false;
    for (const auto& row : guarded) {
        for (const Cell cell : row) {
            changed = changed || cell != Cell{};
        }
    }
    std::fprintf(stderr, "%s\n", changed ? "cells changed" : "cells untouched");
}

// Expects addEdge(u, v) to stop the program with exit status 1 and exactly `message` on stderr,
// before it writes any cell of the guarded matrix.
void expectStopsBeforeTouchingAnyCell(const int u, const int v, const std::string& message)
{
    SCOPED_TRACE(message);
    clearGuarded();
    EXPECT_EXIT(
        {
            std::atexit(reportCells);
            addEdge(guarded + 1, u, v);
        },
        testing::ExitedWithCode(1), testing::Eq(message + "cells untouched\n"));
}

TEST(MordixAddEdgeDeathTest, StopsBeforeTouchingAnyCell)
{
    const Edges bad = {{vertexCount, 0}, {0, vertexCount}, {-1, 0},
                       {0, -1},          {INT_MAX, 0},     {0, INT_MAX},
                       {INT_MIN, 0},     {0, INT_MIN},     {vertexCount, vertexCount},
                       {-1, last}};
    for (const auto& [u, v] : bad) {
        expectStopsBeforeTouchingAnyCell(
            u, v,
            "Mordix: addEdge(" + std::to_string(u) + ", " + std::to_string(v) +
                "): vertex index out of range; valid 0 to " + std::to_string(last) + "\n");
    }
}

TEST(MordixAddEdgeDeathTest, StopsBeforeTouchingAnyCellAsShipped)
{
    SKIP_UNLESS_AS_SHIPPED();
    expectStopsBeforeTouchingAnyCell(
        4, 0, "Mordix: addEdge(4, 0): vertex index out of range; valid 0 to 3\n");
    expectStopsBeforeTouchingAnyCell(
        2, -1, "Mordix: addEdge(2, -1): vertex index out of range; valid 0 to 3\n");
    expectStopsBeforeTouchingAnyCell(
        INT_MIN, 4, "Mordix: addEdge(-2147483648, 4): vertex index out of range; valid 0 to 3\n");
}

// The same seeded edge sets that Lirvane's tests give its lists, against the one model of what
// they make: a cell is 1 exactly where its two vertices are joined.
TEST(MordixAddEdge, RandomEdgesMatchTheModel)
{
    for (const Edges& edges : support::randomEdgeSets(vertexCount)) {
        SCOPED_TRACE("edges " + testing::PrintToString(edges));
        const Matrix matrix = build(edges);
        const support::GraphModel model(vertexCount, edges);
        for (int r = 0; r < vertexCount; ++r) {
            for (int c = 0; c < vertexCount; ++c) {
                EXPECT_EQ(matrix.cells[r][c], Cell{model.joined(r, c)})
                    << "row " << r << ", column " << c;
            }
        }
    }
}

} // namespace
