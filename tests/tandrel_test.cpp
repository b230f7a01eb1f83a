// Tandrel's Graph on small graphs of its own: what it prints, how it flushes, and what it refuses.
#include <climits>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.h"

// Renames the program's main while its source is compiled into this test, so that it does not
// clash with the test runner's own main, and brings Graph in directly. The #undef right after
// keeps the renaming from reaching the tests below.
#define main tandrelMain
#include "Tandrel/main.cpp"
#undef main

namespace {

// Brace lists fill the fields in this order, so {0, 1, 2} joins vertices 0 and 1 with weight 2.
struct Edge {
    int u;
    int v;
    int w;
};

std::string printed(const Graph& graph)
{
    std::stringbuf buffer;
    // Declared after the buffer so that it is destroyed first: std::cout gets its own buffer back
    // before this one goes away, even if printGraph throws.
    const support::Redirect redirect(std::cout, buffer);
    graph.printGraph();
    return buffer.str();
}

// Adds the edges in list order, which the expected texts rely on: neighbours print in the order
// they were added.
Graph build(const int vertices, const std::vector<Edge>& edges)
{
    Graph graph(vertices);
    for (const Edge& edge : edges) {
        graph.addEdge(edge.u, edge.v, edge.w);
    }
    return graph;
}

struct PrintCase {
    const char* name;
    int vertices;
    std::vector<Edge> edges;
    // Compared byte for byte, including the space that ends each row before its line feed.
    std::string expected;
};

// Names each case in test listings instead of a byte dump.
void PrintTo(const PrintCase& c, std::ostream* os)
{
    *os << c.name;
}

// Serves TEST_P only. The plain TESTs that share its name do not derive from it and run once,
// without a parameter.
class TandrelPrint : public testing::TestWithParam<PrintCase> {};

TEST_P(TandrelPrint, Writes)
{
    const PrintCase& c = GetParam();
    EXPECT_EQ(c.expected, printed(build(c.vertices, c.edges)));
}

// Each edge shows up in both endpoints' rows: in InsertionOrderNotSorted, vertex 2 gets 3, then 1,
// then 0, and prints them in that order. A self-loop has one vertex as both endpoints, so {0, 0,
// 7} prints (0, 7) twice.
INSTANTIATE_TEST_SUITE_P(
    Graphs, TandrelPrint,
    testing::Values(
        PrintCase{"NoVertices", 0, {}, ""},
        PrintCase{
            "VertexWithoutNeighbours", 2, {{0, 0, 5}}, "Vértice 0: (0, 5) (0, 5) \nVértice 1: \n"},
        PrintCase{"SelfLoopStoredTwice", 1, {{0, 0, 7}}, "Vértice 0: (0, 7) (0, 7) \n"},
        PrintCase{"RepeatedEdgeWithNewWeight",
                  2,
                  {{0, 1, 1}, {0, 1, 2}, {1, 0, 3}},
                  "Vértice 0: (1, 1) (1, 2) (1, 3) \nVértice 1: (0, 1) (0, 2) (0, 3) \n"},
        PrintCase{"InsertionOrderNotSorted",
                  4,
                  {{2, 3, 1}, {1, 2, 1}, {0, 2, 1}},
                  "Vértice 0: (2, 1) \nVértice 1: (2, 1) \nVértice 2: (3, 1) (1, 1) (0, 1) \n"
                  "Vértice 3: (2, 1) \n"},
        PrintCase{"ZeroNegativeExtremeWeights",
                  2,
                  {{0, 1, 0}, {0, 1, -3}, {1, 0, INT_MIN}, {0, 1, INT_MAX}},
                  "Vértice 0: (1, 0) (1, -3) (1, -2147483648) (1, 2147483647) \n"
                  "Vértice 1: (0, 0) (0, -3) (0, -2147483648) (0, 2147483647) \n"},
        PrintCase{"MultiDigitIndices",
                  12,
                  {{11, 10, 1000}},
                  "Vértice 0: \nVértice 1: \nVértice 2: \nVértice 3: \nVértice 4: \n"
                  "Vértice 5: \nVértice 6: \nVértice 7: \nVértice 8: \nVértice 9: \n"
                  "Vértice 10: (11, 1000) \nVértice 11: (10, 1000) \n"}),
    support::caseName<PrintCase>);

// Two calls in a row print the same text: catches a print that keeps state from one call to the
// next, such as a static counter or a stream setting left changed.
TEST(TandrelPrint, PrintsTheSameTextEachCall)
{
    const Graph graph = build(3, {{0, 1, 2}, {2, 2, -1}});
    std::stringbuf buffer;
    {
        const support::Redirect redirect(std::cout, buffer);
        graph.printGraph();
        graph.printGraph();
    }
    const std::string once =
        "Vértice 0: (1, 2) \nVértice 1: (0, 2) \nVértice 2: (2, -1) (2, -1) \n";
    EXPECT_EQ(once + once, buffer.str());
}

TEST(TandrelPrint, FlushesAfterEveryLine)
{
    const Graph graph = build(3, {{0, 1, 4}, {1, 2, -1}});
    support::FlushRecorder recorder;
    {
        const support::Redirect redirect(std::cout, recorder);
        graph.printGraph();
    }
    // The recorder copies its whole content at each flush, so every entry repeats the rows before
    // it. Three rows must give exactly three flushes; an extra or missing one fails the
    // comparison.
    const std::vector<std::string> expected = {
        "Vértice 0: (1, 4) \n", "Vértice 0: (1, 4) \nVértice 1: (0, 4) (2, -1) \n",
        "Vértice 0: (1, 4) \nVértice 1: (0, 4) (2, -1) \nVértice 2: (1, -1) \n"};
    EXPECT_EQ(recorder.flushes(), expected);
}

TEST(TandrelAddEdge, RejectsOutOfRangeAndChangesNothing)
{
    Graph graph = build(3, {{0, 1, 9}});
    for (const support::BadEdge& c : support::badEdgesForThreeVertices) {
        SCOPED_TRACE("addEdge(" + std::to_string(c.u) + ", " + std::to_string(c.v) + ")");
        support::expectOutOfRange([&graph, &c] { graph.addEdge(c.u, c.v, 1); },
                                  std::string("Graph::addEdge: ") + c.message);
        // Checked after every refused call, since the graph is shared by all cases. For (0, 3), an
        // addEdge that stored the first endpoint before checking the second would leave (3, 1) in
        // row 0.
        EXPECT_EQ("Vértice 0: (1, 9) \nVértice 1: (0, 9) \nVértice 2: \n", printed(graph));
    }
}

TEST(TandrelAddEdge, RejectsAnyIndexWithoutVertices)
{
    Graph graph(0);
    support::expectOutOfRange(
        [&graph] { graph.addEdge(0, 0, 1); },
        "Graph::addEdge: vertex 0 is out of range; the graph has no vertices");
}

TEST(TandrelGraph, RejectsANegativeVertexCount)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {-1, "Graph: vertex count -1 is negative"},
        {-5, "Graph: vertex count -5 is negative"},
        {INT_MIN, "Graph: vertex count -2147483648 is negative"}};
    for (const auto& [count, message] : cases) {
        try {
            // The object needs a name: Graph(count); alone would declare a new variable called
            // count instead of passing the value.
            const Graph graph(count);
            ADD_FAILURE() << "no exception for " << count;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

} // namespace
