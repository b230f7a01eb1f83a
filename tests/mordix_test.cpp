// Mordix's free functions on matrices of their own, its stop on a bad index, and the program's
// main.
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

using Edges = std::vector<std::pair<int, int>>;

struct Matrix {
    int cells[vertexCount][vertexCount] = {};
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
    StdoutCapture capture;
    displayMatrix(matrix.cells);
    return capture.text();
}

bool isSymmetric(const Matrix& matrix)
{
    for (int r = 0; r < vertexCount; ++r) {
        for (int c = 0; c < vertexCount; ++c) {
            if (matrix.cells[r][c] != matrix.cells[c][r]) {
                return false;
            }
        }
    }
    return true;
}

const std::string zeros = "0 0 0 0 \n0 0 0 0 \n0 0 0 0 \n0 0 0 0 \n";
// Four edges of a graph of the tests' own, and its matrix.
const Edges fourEdges = {{3, 0}, {0, 1}, {1, 2}, {1, 3}};
const std::string fourEdgesMatrix = "0 1 0 1 \n1 0 1 1 \n0 1 0 0 \n1 1 0 0 \n";

struct DisplayCase {
    const char* name;
    Edges edges;
    std::string expected;
};

// Names each case in test listings instead of a byte dump.
void PrintTo(const DisplayCase& c, std::ostream* os)
{
    *os << c.name;
}

class MordixDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(MordixDisplay, WritesTheSymmetricMatrixRowByRow)
{
    const DisplayCase& c = GetParam();
    const Matrix matrix = build(c.edges);
    EXPECT_EQ(displayed(matrix), c.expected);
    EXPECT_TRUE(isSymmetric(matrix));
}

INSTANTIATE_TEST_SUITE_P(
    Matrices, MordixDisplay,
    testing::Values(
        DisplayCase{"NoEdges", {}, zeros},
        DisplayCase{"SelfLoopSetsOnlyItsDiagonalCell",
                    {{2, 2}},
                    "0 0 0 0 \n0 0 0 0 \n0 0 1 0 \n0 0 0 0 \n"},
        DisplayCase{"OneEdgeSetsBothCells", {{3, 0}}, "0 0 0 1 \n0 0 0 0 \n0 0 0 0 \n1 0 0 0 \n"},
        DisplayCase{"RepeatedEdgeInEitherOrderChangesNothing",
                    {{1, 3}, {3, 1}, {1, 3}},
                    "0 0 0 0 \n0 0 0 1 \n0 0 0 0 \n0 1 0 0 \n"},
        DisplayCase{"FourEdges", fourEdges, fourEdgesMatrix},
        DisplayCase{"FourEdgesReversedAndRepeated",
                    {{3, 1}, {1, 3}, {2, 1}, {1, 0}, {0, 1}, {0, 3}, {3, 0}},
                    fourEdgesMatrix}),
    caseName<DisplayCase>);

TEST(MordixAddEdge, InsertionOrderDoesNotMatter)
{
    Edges edges = fourEdges;
    std::sort(edges.begin(), edges.end());
    do {
        SCOPED_TRACE(testing::PrintToString(edges));
        EXPECT_EQ(displayed(build(edges)), fourEdgesMatrix);
    } while (std::next_permutation(edges.begin(), edges.end()));
}

TEST(MordixDisplay, IsRepeatableAndChangesNothing)
{
    const Matrix matrix = build({{0, 3}, {1, 1}});
    StdoutCapture capture;
    displayMatrix(matrix.cells);
    displayMatrix(matrix.cells);
    const std::string once = "0 0 0 1 \n0 1 0 0 \n0 0 0 0 \n1 0 0 0 \n";
    EXPECT_EQ(capture.text(), once + once);
}

// The matrix sits between two guard rows, so a write just outside it changes a guard cell.
constexpr int guard = 7;
int guarded[vertexCount + 2][vertexCount];

void fillGuarded()
{
    for (auto& row : guarded) {
        std::fill(std::begin(row), std::end(row), 0);
    }
    std::fill(std::begin(guarded[0]), std::end(guarded[0]), guard);
    std::fill(std::begin(guarded[vertexCount + 1]), std::end(guarded[vertexCount + 1]), guard);
}

// Runs as the stopped program exits and says whether any cell, guard or matrix, was written.
void reportCells()
{
    int changed = 0;
    for (int r = 0; r < vertexCount + 2; ++r) {
        const int expected = (r == 0 || r == vertexCount + 1) ? guard : 0;
        for (const int cell : guarded[r]) {
            changed += cell != expected ? 1 : 0;
        }
    }
    std::fprintf(stderr, "%s\n", changed == 0 ? "cells untouched" : "cells changed");
}

TEST(MordixAddEdgeDeathTest, StopsOnAnIndexOutsideTheMatrixBeforeTouchingAnyCell)
{
    const Edges bad = {{4, 0},       {0, 4},       {-1, 0},      {0, -1}, {INT_MAX, 0},
                       {0, INT_MAX}, {INT_MIN, 0}, {0, INT_MIN}, {4, 4},  {-1, 3}};
    for (const auto& [u, v] : bad) {
        const std::string message = "Mordix: addEdge(" + std::to_string(u) + ", " +
                                    std::to_string(v) +
                                    "): vertex index out of range; valid 0 to 3\n";
        SCOPED_TRACE(message);
        fillGuarded();
        EXPECT_EXIT(
            {
                std::atexit(reportCells);
                addEdge(guarded + 1, u, v);
            },
            testing::ExitedWithCode(1), "^" + literally(message + "cells untouched\n") + "$");
    }
}

TEST(MordixMain, PrintsTheHeadingAndTheMatrixAndSucceeds)
{
    StdoutCapture capture;
    EXPECT_EQ(mordixMain(), 0);
    EXPECT_EQ(capture.text(), readFile(EXPECTED_OUTPUT)) << refreshHint;
}

} // namespace
