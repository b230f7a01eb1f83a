// The checks of exercises 1, 2, 3 and 5 on Mordix's matrix: hasEdge, degree, removeEdge, and
// cells of type bool. They follow what Mordix's Cell is, and its vertexCount: the cases use the
// vertices 0 to 3, and 4 is out of range only where vertexCount is 4, so the bad index is
// vertexCount itself. Every expected value is written out in the table at the end.
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// A test of the check itself gives a copy of the program instead.
#ifndef GRAPHS_PROGRAM
#define GRAPHS_PROGRAM "Mordix/main.cpp"
#endif
// Mordix's own main becomes an ordinary function named mordixMain while its source is pulled in,
// which leaves the name main free for the one at the end. The macro is dropped right after the
// include, or that last main would be renamed as well.
#define main mordixMain
#include GRAPHS_PROGRAM
#undef main

#include "check.h"

namespace {

using check::Case;
using check::Found;
using check::inQuotes;
using check::Report;
using check::State;
using check::Status;

// Defined after the program, so that they see its functions.
constexpr auto callHasEdge = GRAPHS_CALLER(hasEdge);
constexpr auto callDegree = GRAPHS_CALLER(degree);
constexpr auto callRemoveEdge = GRAPHS_CALLER(removeEdge);

// One addEdge call of a case, with the arguments in this order. A list of edges is replayed as
// written, so {{0, 1}, {0, 1}} really calls addEdge twice.
struct Edge {
    int u;
    int v;
};
using Edges = std::vector<Edge>;

// The top left 4 x 4 cells a case expects, 1 for joined; every other cell must hold 0.
using Grid = std::vector<std::vector<int>>;

// The side of every Grid and the number of rows given to printedCase. compareCells and printedCase
// index those tables only below this bound, and problem() turns down a smaller vertexCount.
constexpr int caseVertices = 4;

std::string pairText(const int u, const int v)
{
    return std::to_string(u) + ", " + std::to_string(v);
}

// The truth as the case states it, not what the function answered: (0, 3, false) gives "0 and 3
// are not joined", and (2, 2, true) gives "2 has a self-loop".
std::string joinedText(const int u, const int v, const bool joined)
{
    if (u == v) {
        return std::to_string(u) + (joined ? " has a self-loop" : " has no self-loop");
    }
    return std::to_string(u) + " and " + std::to_string(v) +
           (joined ? " are joined" : " are not joined");
}

// "edges 0-1, 0-2", or "no edges".
std::string edgesText(const Edges& edges)
{
    if (edges.empty()) {
        return "no edges";
    }
    std::string text = "edges ";
    for (const Edge& edge : edges) {
        // The first edge is known by its address, not its value, so a repeat still gets its comma:
        // {{0, 1}, {0, 1}} gives "edges 0-1, 0-1". This needs the loop variable to stay a
        // reference into the vector.
        text += (&edge == edges.data() ? "" : ", ") + std::to_string(edge.u) + "-" +
                std::to_string(edge.v);
    }
    return text;
}

// The article goes in only when there are edges: "with the edges 0-1", but "with no edges".
std::string withEdges(const Edges& edges)
{
    return std::string("with ") + (edges.empty() ? "" : "the ") + edgesText(edges);
}

// What addEdge writes when it refuses, for another function's call.
std::string refusalLine(const std::string& call)
{
    // The upper bound follows vertexCount: with 4 vertices, hasEdge(0, 4) gives "Mordix:
    // hasEdge(0, 4): vertex index out of range; valid 0 to 3".
    return "Mordix: " + call + ": vertex index out of range; valid 0 to " +
           std::to_string(vertexCount - 1);
}

// The first of u and v that is not a vertex.
int badOf(const int u, const int v)
{
    // v is returned without being tested, so at least one of the two must be out of range. With 4
    // vertices, (0, 4) gives 4, (4, 0) gives 4 and (-1, 2) gives -1.
    return u < 0 || u >= vertexCount ? u : v;
}

// Everything that depends on what a cell is; C is Mordix's Cell.
template <class C> struct Checks {
    // A parameter written as const C[][vertexCount] is really a pointer to rows of vertexCount
    // cells, so that pointer type is what is asked for here. The const matches a function that
    // only reads the matrix.
    static constexpr Found hasEdgeFound =
        check::find<bool, decltype(callHasEdge), const C (*)[vertexCount], int, int>();
    static constexpr Found degreeFound =
        check::find<int, decltype(callDegree), const C (*)[vertexCount], int>();
    // No const here, unlike the two above: removeEdge has to write to the cells.
    static constexpr Found removeEdgeFound =
        check::find<bool, decltype(callRemoveEdge), C (*)[vertexCount], int, int>();

    // An array cannot be returned or passed by value, so it is wrapped in a struct that build can
    // own through a pointer. The braces set each cell to zero, so a matrix starts with no edges.
    struct Matrix {
        C cells[vertexCount][vertexCount] = {};
    };

    static std::string cellName()
    {
        const std::string name = check::typeName<C>();
        return name.empty() ? "Cell" : name;
    }

    // Builds the type shown in the declarations that exercises() quotes; for int cells and 4
    // vertices the constant form is "const int[][4]".
    static std::string matrixType(const bool constant)
    {
        return (constant ? "const " : "") + cellName() + "[][" + std::to_string(vertexCount) + "]";
    }

    // Says why the cases cannot run, or gives an empty string when they can. The three function
    // exercises hand it to statusOf, and boolStatus uses it for bool cells.
    static std::string problem()
    {
        // The same test as in cases(), which then has no case to offer, so this text is what
        // explains it.
        if (!std::is_arithmetic_v<C>) {
            return "Cell is a type these checks do not know; they know int and bool";
        }
        if (vertexCount < caseVertices) {
            return "these checks need at least 4 vertices, and vertexCount is " +
                   std::to_string(vertexCount);
        }
        return "";
    }

    // The cell type alone decides most of this: int means the exercise is not begun, bool means it
    // is done, and any other type is a failure.
    static Status boolStatus()
    {
        if constexpr (std::is_same_v<C, int>) {
            return {State::notStarted, "write using Cell = bool;"};
        } else if constexpr (std::is_same_v<C, bool>) {
            // bool is an arithmetic type, so only a vertexCount below 4 can still give a reason
            // here.
            const std::string why = problem();
            return why.empty() ? Status{State::ready, ""} : Status{State::failing, why};
        } else {
            const std::string name = check::typeName<C>();
            return {State::failing, "Cell is " + (name.empty() ? "another type" : name) +
                                        ", but this exercise makes it bool"};
        }
    }

    // The numbers are the ones that the cases below carry as their first member, so a new exercise
    // needs the same number in both places.
    static std::vector<check::Exercise> exercises()
    {
        return {
            {1, "hasEdge",
             check::statusOf(hasEdgeFound, "hasEdge",
                             "bool hasEdge(" + matrixType(true) + ", int, int)", problem())},
            {2, "degree",
             check::statusOf(degreeFound, "degree", "int degree(" + matrixType(true) + ", int)",
                             problem())},
            {3, "removeEdge",
             check::statusOf(removeEdgeFound, "removeEdge",
                             "bool removeEdge(" + matrixType(false) + ", int, int)", problem())},
            {5, "bool cells", boolStatus()},
        };
    }

    // The calls to the student's functions, made only in the cases of a ready exercise.
    static bool askHasEdge(const Matrix& matrix, const int u, const int v)
    {
        // The condition depends on C, so when hasEdge is not callable the call is discarded
        // uninstantiated and the checks still compile. The other branch only gives the function
        // something to return.
        if constexpr (hasEdgeFound == Found::callable) {
            return callHasEdge(matrix.cells, u, v);
        } else {
            return false;
        }
    }

    static int askDegree(const Matrix& matrix, const int u)
    {
        if constexpr (degreeFound == Found::callable) {
            return callDegree(matrix.cells, u);
        } else {
            // No vertex has a negative degree, so this value can never pass for a right answer.
            return -1;
        }
    }

    static bool askRemoveEdge(Matrix& matrix, const int u, const int v)
    {
        // Changes the caller's matrix in place, which lets removeCase call it twice on one matrix
        // and then look at the cells.
        if constexpr (removeEdgeFound == Found::callable) {
            return callRemoveEdge(matrix.cells, u, v);
        } else {
            return false;
        }
    }

    // On the heap: the matrix may be as large as Mordix allows its own.
    static std::unique_ptr<Matrix> build(const Edges& edges)
    {
        // The edges go in through the program's own addEdge, in order, so a case on another
        // function also depends on addEdge storing them properly.
        auto matrix = std::make_unique<Matrix>();
        for (const Edge& edge : edges) {
            addEdge(matrix->cells, edge.u, edge.v);
        }
        return matrix;
    }

    static std::string cellText(const C cell)
    {
        // std::to_string would turn a bool into an int and print 1 or 0, so bool cells are spelled
        // out.
        if constexpr (std::is_same_v<C, bool>) {
            return cell ? "true" : "false";
        } else {
            return std::to_string(cell);
        }
    }

    // Reports the first cell that differs from `grid`, with why it should hold what it should.
    static void compareCells(Report& report, const std::string& after, const Matrix& matrix,
                             const Grid& grid, const std::string& why)
    {
        // The walk covers the whole matrix, not just the 4 x 4 corner, so a write to a far cell is
        // noticed too.
        for (int i = 0; i < vertexCount; ++i) {
            for (int j = 0; j < vertexCount; ++j) {
                // Keeps grid[i][j] within its 4 x 4 table. With 6 vertices, cell [5][2] is outside
                // it and is expected to hold 0.
                const bool inGrid = i < caseVertices && j < caseVertices;
                const C want = static_cast<C>(inGrid ? grid[i][j] : 0);
                if (matrix.cells[i][j] != want) {
                    report.wrong(after + ", cell [" + std::to_string(i) + "][" + std::to_string(j) +
                                 "] holds " + cellText(matrix.cells[i][j]) +
                                 ", but it should hold " + cellText(want) + ": " + why);
                    // One wrong cell is enough; going on would report the same mistake again, for
                    // instance at the mirrored cell.
                    return;
                }
            }
        }
    }

    // A call that must stop the program as addEdge stops it for a bad index.
    static void refusal(Report& report, const std::string& call, const Edges& edges, const int bad,
                        const std::function<void(Matrix&)>& attempt)
    {
        // The order matters: the edges are added before expectStop, so the stop is expected only
        // once the matrix is ready, and expectStop precedes the attempt because a function that
        // refuses properly never comes back. Reaching the line after the attempt is therefore
        // itself the failure.
        report.describe(call + " " + withEdges(edges));
        const auto matrix = build(edges);
        const std::string line = refusalLine(call);
        report.expectStop(1, line);
        attempt(*matrix);
        report.wrong(call + " returned, but " + std::to_string(bad) +
                     " is not a vertex: it should stop the program as addEdge does, writing " +
                     inQuotes(line) + " on standard error, with exit status 1");
    }

    static Case hasEdgeCase(const Edges& edges, const int u, const int v, const bool joined)
    {
        // The lambda runs after this function has returned, so it captures copies; references to
        // the edges would dangle.
        return {1, [=](Report& report) {
                    const std::string call = "hasEdge(" + pairText(u, v) + ")";
                    report.describe(call + " " + withEdges(edges));
                    // The matrix is a temporary that lives until the end of this statement, long
                    // enough for the call.
                    const bool answer = askHasEdge(*build(edges), u, v);
                    if (answer != joined) {
                        report.wrong(call + " returned " + (answer ? "true" : "false") + ", but " +
                                     joinedText(u, v, joined) + " (" + edgesText(edges) + ")");
                    }
                }};
    }

    static Case hasEdgeRefusal(const Edges& edges, const int u, const int v)
    {
        // The answer is dropped: what counts is whether the call returns at all.
        return {1, [=](Report& report) {
                    refusal(report, "hasEdge(" + pairText(u, v) + ")", edges, badOf(u, v),
                            [u, v](Matrix& matrix) { askHasEdge(matrix, u, v); });
                }};
    }

    static Case degreeCase(const Edges& edges, const int u, const int expected,
                           const std::string& why)
    {
        return {2, [=](Report& report) {
                    const std::string call = "degree(" + std::to_string(u) + ")";
                    report.describe(call + " " + withEdges(edges));
                    const int answer = askDegree(*build(edges), u);
                    if (answer != expected) {
                        // The reason is optional, and its colon is written only when there is one.
                        report.wrong(call + " returned " + std::to_string(answer) +
                                     ", but it should be " + std::to_string(expected) + " (" +
                                     edgesText(edges) + ")" + (why.empty() ? "" : ": " + why));
                    }
                }};
    }

    static Case degreeRefusal(const Edges& edges, const int u)
    {
        return {2, [=](Report& report) {
                    refusal(report, "degree(" + std::to_string(u) + ")", edges, u,
                            [u](Matrix& matrix) { askDegree(matrix, u); });
                }};
    }

    // removeEdge(u, v) `times` times: each but the first finds the edge gone.
    static Case removeCase(const Edges& edges, const int u, const int v, const bool there,
                           const int times, const Grid& after, const std::string& why)
    {
        return {3, [=](Report& report) {
                    const std::string call = "removeEdge(" + pairText(u, v) + ")";
                    report.describe(call + (times > 1 ? " twice " : " ") + withEdges(edges));
                    const auto matrix = build(edges);
                    for (int time = 1; time <= times; ++time) {
                        // With there true and times 2, the answers must be true and then false;
                        // with there false, each must be false.
                        const bool expected = there && time == 1;
                        const bool answer = askRemoveEdge(*matrix, u, v);
                        if (answer != expected) {
                            report.wrong((time > 1 ? "a second " : "") + call + " returned " +
                                         (answer ? "true" : "false") + ", but " +
                                         joinedText(u, v, expected) + " (" + edgesText(edges) +
                                         (time > 1 ? ", then " + call : "") + ")" +
                                         (time > 1 ? ": " + why : ""));
                            // After a wrong answer the cells are left uncompared, so the case
                            // reports one mistake.
                            return;
                        }
                    }
                    // A right answer is not enough: this catches a removeEdge that clears only one
                    // of the two mirrored cells or touches another edge.
                    compareCells(report, "after " + call, *matrix, after, why);
                }};
    }

    static Case removeRefusal(const Edges& edges, const int u, const int v)
    {
        return {3, [=](Report& report) {
                    refusal(report, "removeEdge(" + pairText(u, v) + ")", edges, badOf(u, v),
                            [u, v](Matrix& matrix) { askRemoveEdge(matrix, u, v); });
                }};
    }

    // Exercise 5: what addEdge stores in cells of the new type.
    static Case storedCase(const Edges& edges, const Grid& cells, const std::string& why)
    {
        return {5, [=](Report& report) {
                    std::string calls;
                    for (const Edge& edge : edges) {
                        calls += (calls.empty() ? "" : ", ") + std::string("addEdge(") +
                                 pairText(edge.u, edge.v) + ")";
                    }
                    report.describe("the cells after " + calls);
                    compareCells(report, "after " + calls, *build(edges), cells, why);
                }};
    }

    // Exercise 5: what displayMatrix prints. `rows` are the first 4 rows of a 4 x 4 matrix; a
    // larger one has 0 in every other cell.
    static Case printedCase(const Edges& edges, const std::vector<std::string>& rows)
    {
        return {5, [=](Report& report) {
                    report.describe("displayMatrix " + withEdges(edges));
                    std::string expected;
                    for (int i = 0; i < vertexCount; ++i) {
                        expected += i < caseVertices ? rows[i] : "";
                        // Completes a row to vertexCount cells. With 6 vertices, "0 1 1 0 " gains
                        // "0 0 ", while row 5, which has no given text, starts from column 0 and
                        // becomes six zeros. The trailing space is part of the expected text.
                        for (int j = i < caseVertices ? caseVertices : 0; j < vertexCount; ++j) {
                            expected += "0 ";
                        }
                        expected += '\n';
                    }
                    const auto matrix = build(edges);
                    // Text still buffered belongs to the old stdout and must leave before the
                    // stream is moved to the capture file.
                    std::fflush(stdout);
                    // From here on stdout is the capture file, and this case does not point it
                    // back.
                    if (std::freopen(report.capturePath().c_str(), "w", stdout) == nullptr) {
                        report.wrong("the check could not open " + report.capturePath());
                        return;
                    }
                    displayMatrix(matrix->cells);
                    // The file is read back by its path next, so text still in the buffer would
                    // look like output that was never printed.
                    std::fflush(stdout);
                    const std::string difference =
                        check::firstDifference(check::readFile(report.capturePath()), expected);
                    if (!difference.empty()) {
                        report.wrong("displayMatrix printed a text whose " + difference +
                                     ": each cell is 0 or 1 and a space, as with int cells (" +
                                     edgesText(edges) + ")");
                    }
                }};
    }

    static std::vector<Case> table()
    {
        const Edges shipped = {{0, 1}, {0, 2}, {1, 2}, {2, 3}};
        // Symmetric, as each edge sets two cells: row 2 is 1 1 0 1, so vertex 2 has the degree 3
        // expected below, and row 3 has a single 1.
        const Grid shippedCells = {{0, 1, 1, 0}, {1, 0, 1, 0}, {1, 1, 0, 1}, {0, 0, 1, 0}};
        // Vertex 2 has a self-loop and vertex 1 has none, so the two hasEdge cases on it need
        // different answers; removing the loop must leave 0-1 alone.
        const Edges loop = {{0, 1}, {2, 2}};
        return {
            hasEdgeCase(shipped, 0, 1, true),
            hasEdgeCase(shipped, 1, 0, true),
            hasEdgeCase(shipped, 0, 3, false),
            hasEdgeCase(shipped, 3, 2, true),
            hasEdgeCase(shipped, 3, 3, false),
            hasEdgeCase(loop, 2, 2, true),
            hasEdgeCase(loop, 1, 1, false),
            hasEdgeCase({}, 0, 1, false),
            hasEdgeRefusal(shipped, 0, vertexCount),
            hasEdgeRefusal(shipped, -1, 2),

            degreeCase(shipped, 2, 3, ""),
            degreeCase(shipped, 3, 1, ""),
            degreeCase({{1, 2}}, 0, 0, "a vertex on no edge has degree 0"),
            degreeCase({{0, 1}, {0, 1}}, 0, 1, "the matrix keeps no repeat"),
            degreeCase({{1, 1}}, 1, 1, "a self-loop sets one cell, so it counts 1"),
            degreeRefusal(shipped, vertexCount),
            degreeRefusal(shipped, -1),

            removeCase(shipped, 0, 2, true, 1,
                       {{0, 1, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}, {0, 0, 1, 0}},
                       "clear [0][2] and [2][0]"),
            removeCase(shipped, 2, 0, true, 1,
                       {{0, 1, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}, {0, 0, 1, 0}},
                       "clear [2][0] and [0][2]"),
            removeCase(shipped, 0, 3, false, 1, shippedCells, "an absent edge changes nothing"),
            removeCase(loop, 2, 2, true, 1,
                       {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                       "a self-loop is the one cell [2][2]"),
            removeCase({{0, 1}, {0, 1}}, 0, 1, true, 2,
                       {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                       "the matrix keeps no repeat, so one removeEdge removes the edge"),
            removeRefusal(shipped, 0, vertexCount),
            removeRefusal(shipped, vertexCount, 0),

            storedCase({{0, 1}, {0, 1}, {2, 2}},
                       {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}},
                       "addEdge sets [u][v] and [v][u], a repeat changes nothing, and a "
                       "self-loop sets one cell"),
            printedCase(shipped, {"0 1 1 0 ", "1 0 1 0 ", "1 1 0 1 ", "0 0 1 0 "}),
            printedCase({{3, 3}}, {"0 0 0 0 ", "0 0 0 0 ", "0 0 0 0 ", "0 0 0 1 "}),

        // A teacher's hidden cases, rows like those above: see TEACHING.md.
#ifdef GRAPHS_HIDDEN_CASES
#include GRAPHS_HIDDEN_CASES
#endif
        };
    }

    static std::vector<Case> cases()
    {
        // Decided at compile time, because table() instantiates code such as cellText, whose
        // std::to_string call need not compile for other cell types.
        if constexpr (std::is_arithmetic_v<C>) {
            return table();
        } else {
            return {};
        }
    }
};

} // namespace

// Cell comes from the included program, so changing it there switches the statuses and the cases
// together.
int main(int argc, char** argv)
{
    return check::checkMain(argc, argv, Checks<Cell>::exercises(), Checks<Cell>::cases());
}
