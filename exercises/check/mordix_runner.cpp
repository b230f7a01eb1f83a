// Mordix's runner: it holds Mordix's source with its main renamed, says which of the functions of
// exercises 1 to 3 and 7 are there and what a cell is (exercise 5), and runs one case on a matrix
// built with Mordix's own addEdge, reporting what each call returned and what the cells hold after
// the call, as it returns. A call that refuses stops the process as addEdge does, with exit(1); a
// handler that exit runs then reports the matrix as that call left it, and the end of the report.
// Any read or write outside the matrix stops the call, however its value is used: a column
// outside a row traps, as the build checks each index of a row (-fsanitize=bounds), and a row
// before the first or after the last lies in pages that no access may touch (guard.h). The
// matrix is read-only during hasEdge, degree and bfsOrder, and the order that bfsOrder fills lies
// between such pages too.
// The standard library's checks that the runners' flags turn on watch Lirvane's lists: Mordix's
// matrix is guarded otherwise, and its program holds no container, so here they would only slow
// the compile. Before any header, as they must be.
#undef _GLIBCXX_DEBUG
#undef _LIBCPP_DEBUG
#undef _LIBCPP_ENABLE_ASSERTIONS
#undef _LIBCPP_HARDENING_MODE

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

// The system's headers come before the program, so that a name of the program that one of them
// declares too is an error at the program's own line; all that is above the program goes into
// the runner's precompiled header.
#include "guard.h"
#include "memory.h"
#include "runner.h"

#define main __graphs_mordix_main
#include "Mordix/main.cpp"
#undef main
#include "caller.h"

// The runner's own names sit in a namespace no program may declare, so that a program's helper
// named `check` or a global named `Runner` never meets them.
namespace __graphs::mordix {

// Defined after the program, so that they see its functions.
constexpr auto callHasEdge = GRAPHS_CALLER(hasEdge);
constexpr auto callDegree = GRAPHS_CALLER(degree);
constexpr auto callRemoveEdge = GRAPHS_CALLER(removeEdge);
constexpr auto callBfsOrder = GRAPHS_CALLER(bfsOrder);

// What each place of the order holds before bfsOrder fills it, so that a place written past the
// count it returns shows: a number no search writes by chance.
constexpr int unwritten = -1589683693;
inline constexpr guard::FenceLines orderLines = {"guard order-below\n", nullptr,
                                                 "guard order-above\n"};

constexpr int caseVertices = 4;

// Everything that depends on what a cell is; C is Mordix's Cell.
template <class C> struct Runner {
    static constexpr Found hasEdgeFound =
        __graphs::find<bool, decltype(callHasEdge), const C (*)[vertexCount], int, int>();
    static constexpr Found degreeFound =
        __graphs::find<int, decltype(callDegree), const C (*)[vertexCount], int>();
    static constexpr Found removeEdgeFound =
        __graphs::find<bool, decltype(callRemoveEdge), C (*)[vertexCount], int, int>();
    static constexpr Found bfsOrderFound =
        __graphs::find<int, decltype(callBfsOrder), const C (*)[vertexCount], int, int*>();

    using Row = C[vertexCount];

    // The matrix's pages and the fence around them, made once a case runs; static, so that the
    // handlers at exit and of a signal find them.
    static inline guard::Fence* fence = nullptr;
    static inline Row* cells = nullptr;
    static inline guard::Fence* orderFence = nullptr;
    static inline int* order = nullptr;
    static inline Observations* report = nullptr;
    // In the copy of the process that displays the matrix: its exit reports nothing.
    static inline bool displaying = false;

    static Row* matrix()
    {
        return cells;
    }

    // The guard a signal shows: a trap of the check of a column's index within its row, or a
    // fault on a page outside the matrix or on the matrix while it is read-only. Called in the
    // signal handler.
    static const char* classify(const int number, const void* address)
    {
        if (number == SIGILL || number == SIGTRAP) {
            return "guard column\n";
        }
        if ((number == SIGSEGV || number == SIGBUS) && orderFence != nullptr) {
            if (const char* line = orderFence->where(address)) {
                return line;
            }
        }
        if ((number == SIGSEGV || number == SIGBUS) && fence != nullptr) {
            return fence->where(address);
        }
        return nullptr;
    }

    // The matrix read-only while it lives: hasEdge and degree take it as const.
    class ReadOnly {
    public:
        ReadOnly()
        {
            fence->readOnly(true);
        }
        ReadOnly(const ReadOnly&) = delete;
        ReadOnly& operator=(const ReadOnly&) = delete;
        ~ReadOnly()
        {
            fence->readOnly(false);
        }
    };

    static std::string cellName()
    {
        const std::string name = __graphs::typeName<C>();
        return name.empty() ? "Cell" : name;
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
            const std::string name = __graphs::typeName<C>();
            return {State::failing, "Cell is " + (name.empty() ? "another type" : name) +
                                        ", but this exercise makes it bool"};
        }
    }

    // Each exercise of the table: the status of the function it asks for, or of the cells.
    static void status(Observations& observations)
    {
        observations.write("vertices", std::to_string(vertexCount));
        reportExercises(observations, table::programNamed("mordix"),
                        {hasEdgeFound, degreeFound, removeEdgeFound, bfsOrderFound}, "", cellName(),
                        std::to_string(vertexCount), problem(), boolStatus);
    }

    // A digit a cell, as cells mostly are, without a string made for each: the runner is built
    // at -O0 with the library's checks, and a matrix of 300 rows is written after every call.
    static void reportMatrix()
    {
        std::string text;
        text.reserve(2 * static_cast<std::size_t>(vertexCount) * vertexCount);
        for (int i = 0; i < vertexCount; ++i) {
            if (i > 0) {
                text += '|';
            }
            for (int j = 0; j < vertexCount; ++j) {
                if (j > 0) {
                    text += ' ';
                }
                const int cell = static_cast<int>(matrix()[i][j]);
                if (cell >= 0 && cell <= 9) {
                    text += static_cast<char>('0' + cell);
                } else {
                    text += std::to_string(cell);
                }
            }
        }
        report->write("matrix", text);
    }

    // At an exit during a call: the matrix as the call left it, and the end of the report. After
    // the report's end, or in the copy that displays the matrix, nothing.
    static void atExit()
    {
        if (report->finished() || displaying) {
            return;
        }
        reportMatrix();
        report->write("end");
    }

    static std::string call(const Call& asked)
    {
        const auto truth = [](const bool answer) { return answer ? "true" : "false"; };
        const Row* constant = matrix();
        if (asked.name == "hasEdge") {
            if constexpr (hasEdgeFound == Found::callable) {
                const ReadOnly only;
                return truth(callHasEdge(constant, asked.at(0), asked.at(1)));
            }
        } else if (asked.name == "degree") {
            if constexpr (degreeFound == Found::callable) {
                const ReadOnly only;
                return std::to_string(callDegree(constant, asked.at(0)));
            }
        } else if (asked.name == "removeEdge") {
            if constexpr (removeEdgeFound == Found::callable) {
                return truth(callRemoveEdge(matrix(), asked.at(0), asked.at(1)));
            }
        } else if (asked.name == "bfsOrder") {
            if constexpr (bfsOrderFound == Found::callable) {
                return search(constant, asked.at(0));
            }
        } else if (asked.name == "addEdge") {
            addEdge(matrix(), asked.at(0), asked.at(1));
        }
        return "nothing";
    }

    // How many vertices bfsOrder reached, with every place of the order reported apart: "-" for
    // one it left as it was.
    static std::string search(const Row* constant, const int start)
    {
        for (int i = 0; i < vertexCount; ++i) {
            order[i] = unwritten;
        }
        int reached = 0;
        {
            const ReadOnly only;
            reached = callBfsOrder(constant, start, order);
        }
        std::string text;
        for (int i = 0; i < vertexCount; ++i) {
            text += (i == 0 ? "" : " ") + (order[i] == unwritten ? "-" : std::to_string(order[i]));
        }
        report->write("order", text);
        return std::to_string(reached);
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
            displaying = true;
#if defined(__linux__)
            prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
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

    static const Row* constantMatrix()
    {
        return matrix();
    }

    static void run(const Case& read, Observations& observations)
    {
        static guard::Fence pages(sizeof(Row) * vertexCount, sizeof(Row));
        if (!pages.made()) {
            std::perror("the runner could not map the matrix's pages");
            return;
        }
        static guard::Fence orderPages(sizeof(int) * vertexCount, sizeof(int), orderLines);
        if (!orderPages.made()) {
            std::perror("the runner could not map the order's pages");
            return;
        }
        fence = &pages;
        orderFence = &orderPages;
        report = &observations;
        guard::Rehearsal rehearsal;
        const bool rehearsing = rehearsal.start(observations.descriptor());
        cells = static_cast<Row*>(pages.place(rehearsing));
        order = static_cast<int*>(orderPages.place(rehearsing));
        if (!rehearsing) {
            guard::reportTo = observations.descriptor();
        }
        guard::classifier = classify;
        guard::install();
        for (const Edge& edge : read.edges) {
            addEdge(matrix(), edge.u, edge.v);
        }
        std::atexit(atExit);
        if (rehearsing) {
            rehearsal.done();
            for (const Call& asked : read.calls) {
                if (!rehearsal.awaitTurn()) {
                    break;
                }
                if (asked.name == "displayMatrix") {
                    displayMatrix(constantMatrix());
                } else {
                    call(asked);
                }
                rehearsal.done();
            }
            std::_Exit(0);
        }
        reportMatrix();
        int signal = 0;
        rehearsal.rehearse(signal);
        for (const Call& asked : read.calls) {
            observations.write("call", asked.name);
            const std::string touched = rehearsal.rehearse(signal);
            if (!touched.empty()) {
                observations.write("guard", touched);
                guard::endWith(signal);
            }
            if (asked.name == "displayMatrix") {
                display(observations);
            } else {
                observations.write("returned", call(asked));
            }
            reportMatrix();
            const std::string handler = guard::handlerLine();
            if (!handler.empty() || memory::exceeded) {
                observations.write("guard", memory::exceeded ? "memory" : handler);
                break;
            }
        }
    }
};

int main(const int argc, char** argv)
{
    return runnerMain(
        argc, argv, [](Observations& observations) { Runner<Cell>::status(observations); },
        [](const Case& read, Observations& observations) {
            if constexpr (std::is_arithmetic_v<Cell>) {
                Runner<Cell>::run(read, observations);
            }
        });
}

} // namespace __graphs::mordix

int main(int argc, char** argv)
{
    return __graphs::mordix::main(argc, argv);
}
