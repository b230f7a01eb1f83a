// Lirvane's free functions on lists of their own, what they refuse, and how main flushes.
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.h"

#define main lirvaneMain
#include "Lirvane/main.cpp"
#undef main

namespace {

using AdjList = std::vector<std::vector<Entry>>;
using support::Edges;

std::string displayed(const AdjList& adjList)
{
    std::stringbuf buffer;
    const support::Redirect redirect(std::cout, buffer);
    displayAdjList(adjList);
    return buffer.str();
}

AdjList build(const std::size_t vertices, const Edges& edges)
{
    AdjList adjList(vertices);
    for (const auto& [u, v] : edges) {
        addEdge(adjList, u, v, 1);
    }
    return adjList;
}

struct DisplayCase {
    const char* name;
    std::size_t vertices;
    Edges edges;
    std::string expected;
};

// Names each case in test listings instead of a byte dump.
void PrintTo(const DisplayCase& c, std::ostream* os)
{
    *os << c.name;
}

class LirvaneDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(LirvaneDisplay, Writes)
{
    const DisplayCase& c = GetParam();
    EXPECT_EQ(c.expected, displayed(build(c.vertices, c.edges)));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, LirvaneDisplay,
    testing::Values(DisplayCase{"NoLists", 0, {}, ""},
                    DisplayCase{"EmptyNeighbourList", 1, {}, "0: \n"},
                    DisplayCase{"SelfLoopAndRepeatedEdge",
                                2,
                                {{0, 0}, {0, 1}, {0, 1}},
                                "0: (0, 1) (0, 1) (1, 1) (1, 1) \n1: (0, 1) (0, 1) \n"},
                    DisplayCase{"InsertionOrderNotNumeric",
                                4,
                                {{2, 3}, {1, 2}, {0, 2}},
                                "0: (2, 1) \n1: (2, 1) \n2: (3, 1) (1, 1) (0, 1) \n3: (2, 1) \n"},
                    DisplayCase{"MultiDigitIndices",
                                12,
                                {{11, 10}, {0, 11}},
                                "0: (11, 1) \n1: \n2: \n3: \n4: \n5: \n6: \n7: \n8: \n"
                                "9: \n10: (11, 1) \n11: (10, 1) (0, 1) \n"}),
    support::caseName<DisplayCase>);

TEST(LirvaneAddEdge, SwappingTheEndpointsGivesTheSameLists)
{
    const Edges edges = {{0, 1}, {2, 1}, {3, 3}, {0, 2}, {1, 0}};
    Edges swapped;
    for (const auto& [u, v] : edges) {
        swapped.emplace_back(v, u);
    }
    EXPECT_EQ(build(4, edges), build(4, swapped));
}

// Two calls in a row write the same text: catches a display that keeps state from one call to the
// next, such as a static counter or a stream setting left changed.
TEST(LirvaneDisplay, WritesTheSameTextEachCall)
{
    const AdjList adjList = build(3, {{0, 1}, {2, 2}});
    std::stringbuf buffer;
    {
        const support::Redirect redirect(std::cout, buffer);
        displayAdjList(adjList);
        displayAdjList(adjList);
    }
    EXPECT_EQ("0: (1, 1) \n1: (0, 1) \n2: (2, 1) (2, 1) \n0: (1, 1) \n1: (0, 1) \n"
              "2: (2, 1) (2, 1) \n",
              buffer.str());
}

TEST(LirvaneDisplay, FlushesAfterEveryLine)
{
    const AdjList adjList = build(3, {{0, 1}, {1, 2}});
    support::FlushRecorder recorder;
    {
        const support::Redirect redirect(std::cout, recorder);
        displayAdjList(adjList);
    }
    const std::vector<std::string> expected = {"0: (1, 1) \n", "0: (1, 1) \n1: (0, 1) (2, 1) \n",
                                               "0: (1, 1) \n1: (0, 1) (2, 1) \n2: (1, 1) \n"};
    EXPECT_EQ(recorder.flushes(), expected);
}

TEST(LirvaneAddEdge, RejectsOutOfRangeAndChangesNothing)
{
    AdjList adjList = build(3, {{0, 1}});
    for (const support::BadEdge& c : support::badEdgesForThreeVertices) {
        SCOPED_TRACE("addEdge(" + std::to_string(c.u) + ", " + std::to_string(c.v) + ")");
        support::expectOutOfRange([&adjList, &c] { addEdge(adjList, c.u, c.v, 1); },
                                  std::string("addEdge: ") + c.message);
        EXPECT_EQ(adjList, AdjList({{{1, 1}}, {{0, 1}}, {}}));
    }
}

TEST(LirvaneAddEdge, RejectsEveryIndexOfEmptyLists)
{
    AdjList adjList;
    support::expectOutOfRange([&adjList] { addEdge(adjList, 0, 0, 1); },
                              "addEdge: vertex 0 is out of range; the lists hold no vertices");
    EXPECT_TRUE(adjList.empty());
}

// The same seeded edge sets that Mordix's tests give its matrix, against the one model of what
// they make: the lists must hold every entry, in the order added.
TEST(LirvaneAddEdge, RandomEdgesMatchTheModel)
{
    constexpr int vertices = 5;
    for (const Edges& edges : support::randomEdgeSets(vertices)) {
        SCOPED_TRACE("edges " + testing::PrintToString(edges));
        const AdjList adjList = build(vertices, edges);
        std::vector<std::vector<int>> neighbours;
        for (const auto& list : adjList) {
            neighbours.emplace_back();
            for (const Entry& entry : list) {
                neighbours.back().push_back(entry.first);
            }
        }
        EXPECT_EQ(neighbours, support::GraphModel(vertices, edges).lists());
    }
}

// The heading reaches a reader on its own, before any list is built into text, and every line of
// the lists follows as it is written.
TEST(LirvaneMain, FlushesTheHeadingAloneAndEveryLine)
{
    support::FlushRecorder out;
    const support::Redirect redirect(std::cout, out);
    EXPECT_EQ(lirvaneMain(), 0);
    const std::vector<std::string> flushes = support::distinct(out.flushes());
    ASSERT_FALSE(flushes.empty());
    EXPECT_EQ(flushes.front(), "Adjacency List Representation:\n");
    EXPECT_EQ(flushes, support::lineByLine(out.str()));
}

} // namespace
