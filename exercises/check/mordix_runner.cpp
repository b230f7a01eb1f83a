// Mordix's runner: it holds Mordix's source with its main renamed, says which of the functions of
// exercises 1 to 3 are there and what a cell is (exercise 5), and runs one case on a matrix built
// with Mordix's own addEdge, reporting what each call returned and what the cells hold after the
// call, as it returns. A call that refuses stops the process as addEdge does, with exit(1); a
// handler that exit runs then reports the matrix as that call left it, and the end of the report.
// The matrix lies between guard rows that read as joined, so that a read outside it gives a wrong
// answer, and they are checked after every call and at exit, so that a write outside it shows.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

#define main mordixMain
#include "Mordix/main.cpp"
#undef main

#include "runner.h"

namespace {

using check::Found;
using check::Observations;
using check::State;
using check::Status;

// Defined after the program, so that they see its functions.
constexpr auto callHasEdge = GRAPHS_CALLER(hasEdge);
constexpr auto callDegree = GRAPHS_CALLER(degree);
constexpr auto callRemoveEdge = GRAPHS_CALLER(removeEdge);

constexpr int caseVertices = 4;
constexpr int guardRows = 2;

// Everything that depends on what a cell is; C is Mordix's Cell.
template <class C> struct Runner {
    static constexpr Found hasEdgeFound =
        check::find<bool, decltype(callHasEdge), const C (*)[vertexCount], int, int>();
    static constexpr Found degreeFound =
        check::find<int, decltype(callDegree), const C (*)[vertexCount], int>();
    static constexpr Found removeEdgeFound =
        check::find<bool, decltype(callRemoveEdge), C (*)[vertexCount], int, int>();

    // The matrix is rows[guardRows] to rows[guardRows + vertexCount - 1]; static, as the matrix
    // may be as large as Mordix allows its own, and so that the handler at exit finds it.
    struct Guarded {
        C rows[vertexCount + 2 * guardRows][vertexCount];
    };
    static inline Guarded grid{};
    static inline Observations* report = nullptr;

    static C (*matrix())[vertexCount]
    {
        return &grid.rows[guardRows];
    }

    static bool isGuard(const int row)
    {
        return row < guardRows || row >= guardRows + vertexCount;
    }

    static bool guardsHold()
    {
        for (int row = 0; row < vertexCount + 2 * guardRows; ++row) {
            for (int column = 0; isGuard(row) && column < vertexCount; ++column) {
                if (grid.rows[row][column] != static_cast<C>(1)) {
                    return false;
                }
            }
        }
        return true;
    }

    static std::string cellName()
    {
        const std::string name = check::typeName<C>();
        return name.empty() ? "Cell" : name;
    }

    static std::string matrixType(const bool constant)
    {
        return (constant ? "const " : "") + cellName() + "[][" + std::to_string(vertexCount) + "]";
    }

    static std::string problem()
    {
        if (!std::is_arithmetic_v<C>) {
            return "Cell is a type these checks do not know; they know int and bool";
        }
        if (vertexCount < caseVertices) {
            return "these checks need at least 4 vertices, and vertexCount is " +
                   std::to_string(vertexCount);
        }
        return "";
    }

    static Status boolStatus()
    {
        if constexpr (std::is_same_v<C, int>) {
            return {State::notStarted, "write using Cell = bool;"};
        } else if constexpr (std::is_same_v<C, bool>) {
            const std::string why = problem();
            return why.empty() ? Status{State::ready, ""} : Status{State::failing, why};
        } else {
            const std::string name = check::typeName<C>();
            return {State::failing, "Cell is " + (name.empty() ? "another type" : name) +
                                        ", but this exercise makes it bool"};
        }
    }

    static void status(Observations& observations)
    {
        observations.write("vertices", std::to_string(vertexCount));
        observations.status(1, check::statusOf(hasEdgeFound, "hasEdge",
                                               "bool hasEdge(" + matrixType(true) + ", int, int)",
                                               problem()));
        observations.status(2, check::statusOf(degreeFound, "degree",
                                               "int degree(" + matrixType(true) + ", int)",
                                               problem()));
        observations.status(
            3, check::statusOf(removeEdgeFound, "removeEdge",
                               "bool removeEdge(" + matrixType(false) + ", int, int)", problem()));
        observations.status(5, boolStatus());
    }

    // Reported after every call and at exit.
    static void reportGuards()
    {
        if (!guardsHold()) {
            report->write("outside");
        }
    }

    static void reportMatrix()
    {
        std::string text;
        for (int i = 0; i < vertexCount; ++i) {
            text += i == 0 ? "" : "|";
            for (int j = 0; j < vertexCount; ++j) {
                text += (j == 0 ? "" : " ") + std::to_string(static_cast<int>(matrix()[i][j]));
            }
        }
        report->write("matrix", text);
    }

    // At an exit during a call: the matrix as the call left it, and the end of the report. After
    // the report's end, nothing.
    static void atExit()
    {
        if (report->finished()) {
            return;
        }
        reportGuards();
        reportMatrix();
        report->write("end");
    }

    static std::string call(const check::Call& asked)
    {
        const auto truth = [](const bool answer) { return answer ? "true" : "false"; };
        const C(*constant)[vertexCount] = matrix();
        if (asked.name == "hasEdge") {
            if constexpr (hasEdgeFound == Found::callable) {
                return truth(callHasEdge(constant, asked.at(0), asked.at(1)));
            }
        } else if (asked.name == "degree") {
            if constexpr (degreeFound == Found::callable) {
                return std::to_string(callDegree(constant, asked.at(0)));
            }
        } else if (asked.name == "removeEdge") {
            if constexpr (removeEdgeFound == Found::callable) {
                return truth(callRemoveEdge(matrix(), asked.at(0), asked.at(1)));
            }
        } else if (asked.name == "addEdge") {
            addEdge(matrix(), asked.at(0), asked.at(1));
        }
        return "nothing";
    }

    // What displayMatrix prints, as it prints with printf: in a copy of the process whose standard
    // output is a pipe, read here to its end. A copy that crashes or exits ends this process so.
    static void display(Observations& observations)
    {
        std::fflush(stdout);
        int ends[2];
        if (pipe(ends) != 0) {
            observations.write("printed-nowhere", "no pipe");
            return;
        }
        const pid_t copy = fork();
        if (copy == 0) {
            close(ends[0]);
            dup2(ends[1], 1);
            close(ends[1]);
            displayMatrix(constantMatrix());
            std::fflush(stdout);
            _exit(0);
        }
        close(ends[1]);
        std::string printed;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(ends[0], buffer, sizeof buffer)) > 0) {
            if (printed.size() < (4u << 20)) {
                printed.append(buffer, static_cast<std::size_t>(got));
            }
        }
        close(ends[0]);
        int status = 0;
        waitpid(copy, &status, 0);
        if (WIFSIGNALED(status)) {
            std::signal(WTERMSIG(status), SIG_DFL);
            std::raise(WTERMSIG(status));
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            std::exit(WEXITSTATUS(status));
        }
        observations.write("printed", printed);
    }

    static const C (*constantMatrix())[vertexCount]
    {
        return matrix();
    }

    static void run(const check::Case& read, Observations& observations)
    {
        for (int row = 0; row < vertexCount + 2 * guardRows; ++row) {
            for (int column = 0; column < vertexCount; ++column) {
                grid.rows[row][column] = static_cast<C>(isGuard(row) ? 1 : 0);
            }
        }
        report = &observations;
        for (const check::Edge& edge : read.edges) {
            addEdge(matrix(), edge.u, edge.v);
        }
        std::atexit(atExit);
        reportMatrix();
        for (const check::Call& asked : read.calls) {
            observations.write("call", asked.name);
            if (asked.name == "displayMatrix") {
                display(observations);
            } else {
                observations.write("returned", call(asked));
            }
            reportGuards();
            reportMatrix();
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    return check::runnerMain(
        argc, argv, [](Observations& observations) { Runner<Cell>::status(observations); },
        [](const check::Case& read, Observations& observations) {
            if constexpr (std::is_arithmetic_v<Cell>) {
                Runner<Cell>::run(read, observations);
            }
        });
}
