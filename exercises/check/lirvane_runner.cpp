// Lirvane's runner: it holds Lirvane's source with its main renamed, says which of the functions
// of exercises 1 to 4 and 7 are there, and runs one case on lists built with Lirvane's own addEdge,
// reporting what each call returned or threw and what the lists hold after the last call. The
// standard library's own checks are on, so an index past a list's end stops the call, even inside
// the list's capacity, where the memory is the program's own, and so does an iterator where the
// library checks them: library-checks.cmake chooses them, before any header, by the library and
// its version.
//
// Everything above the program, the headers a program of the exercises most often includes among
// them, goes into the runner's precompiled header, so that a compile after an edit reads none of
// it again: with the library's checks, those headers are most of a compile.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <queue>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The system's headers come before the program, so that a name of the program that one of them
// declares too is an error at the program's own line.
#include "guard.h"
#include "memory.h"
#include "runner.h"

#define main __graphs_lirvane_main
#include "Lirvane/main.cpp"
#undef main
#include "caller.h"

// The runner's own names sit in a namespace no program may declare, so that a program's helper
// named `check` or a global named `Runner` never meets them.
namespace __graphs::lirvane {

// What the standard library checks in the lists, as library-checks.cmake chose: iterators (and
// indices), indices, or none.
#ifndef GRAPHS_LIBRARY_CHECKS
#define GRAPHS_LIBRARY_CHECKS none
#endif
#define GRAPHS_WORD(word) #word
#define GRAPHS_WORD_OF(macro) GRAPHS_WORD(macro)
constexpr const char* libraryChecks = GRAPHS_WORD_OF(GRAPHS_LIBRARY_CHECKS);

// Defined after the program, so that they see its functions.
constexpr auto callAddEdge = GRAPHS_CALLER(addEdge);
constexpr auto callHasEdge = GRAPHS_CALLER(hasEdge);
constexpr auto callDegree = GRAPHS_CALLER(degree);
constexpr auto callRemoveEdge = GRAPHS_CALLER(removeEdge);
constexpr auto callBfsOrder = GRAPHS_CALLER(bfsOrder);

// The most of an order that is reported: a right one holds each vertex once.
constexpr std::size_t orderShown = 4096;

// Sends std::cout to a string while it lives.
class CoutCapture {
public:
    explicit CoutCapture(std::ostringstream& into)
        : old(std::cout.rdbuf(into.rdbuf()))
    {
    }
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;
    ~CoutCapture()
    {
        std::cout.rdbuf(old);
    }

private:
    std::streambuf* old;
};

// Everything that depends on what an entry is; E is Lirvane's Entry.
template <class E> struct Runner {
    using Lists = std::vector<std::vector<E>>;
    static constexpr bool plain = std::is_same_v<E, int>;
    static constexpr bool weighted = std::is_same_v<E, std::pair<int, int>>;

    static constexpr Found addEdgePlain =
        __graphs::find<void, decltype(callAddEdge), Lists&, int, int>();
    static constexpr Found addEdgeWeighted =
        __graphs::find<void, decltype(callAddEdge), Lists&, int, int, int>();
    static constexpr Found hasEdgeFound =
        __graphs::find<bool, decltype(callHasEdge), const Lists&, int, int>();
    static constexpr Found degreeFound =
        __graphs::find<int, decltype(callDegree), const Lists&, int>();
    static constexpr Found removeEdgeFound =
        __graphs::find<bool, decltype(callRemoveEdge), Lists&, int, int>();
    static constexpr Found bfsOrderFound =
        __graphs::find<std::vector<int>, decltype(callBfsOrder), const Lists&, int>();

    static std::string listsType()
    {
        const std::string name = __graphs::typeName<E>();
        return "std::vector<std::vector<" + (name.empty() ? "Entry" : name) + ">>";
    }

    static std::string addEdgeDeclaration()
    {
        return "void addEdge(" + listsType() + (weighted ? "&, int, int, int)" : "&, int, int)");
    }

    // Why no case can run though the function asked for is there, or "".
    static std::string problem()
    {
        if constexpr (plain) {
            if (addEdgePlain == Found::callable) {
                return "";
            }
        } else if constexpr (weighted) {
            if (addEdgeWeighted == Found::callable) {
                return "";
            }
        } else {
            const std::string name = __graphs::typeName<E>();
            return "Entry is " + (name.empty() ? "a type these checks do not know" : name) +
                   "; they know int and std::pair<int, int>";
        }
        return "these checks build lists with addEdge, which is not callable as " +
               addEdgeDeclaration();
    }

    static Status weightsStatus()
    {
        const std::string asked =
            "void addEdge(std::vector<std::vector<std::pair<int, int>>>&, int, int, int)";
        if constexpr (plain) {
            if (addEdgeWeighted == Found::callable) {
                return {State::failing, "addEdge takes a weight, but Entry is still int: make it "
                                        "std::pair<int, int>"};
            }
            return {State::notStarted, "write using Entry = std::pair<int, int>; and " + asked};
        } else if constexpr (weighted) {
            if (addEdgeWeighted != Found::callable) {
                return {State::failing, "addEdge found, but not callable as " + asked};
            }
            return {State::ready, ""};
        } else {
            return {State::failing, problem()};
        }
    }

    // Each exercise of the table: the status of the function it asks for, or of the weights.
    static void status(Observations& observations)
    {
        observations.write("weighted", weighted ? "1" : "0");
        observations.write("library-checks", libraryChecks);
        const std::string entry = __graphs::typeName<E>();
        reportExercises(observations, table::programNamed("lirvane"),
                        {hasEdgeFound, degreeFound, removeEdgeFound, bfsOrderFound},
                        entry.empty() ? "Entry" : entry, "", "", problem(), weightsStatus);
    }

    // The calls to the program's functions, made only for a case of a ready exercise.
    static void add(Lists& lists, const int u, const int v, const int w)
    {
        if constexpr (weighted && addEdgeWeighted == Found::callable) {
            callAddEdge(lists, u, v, w);
        } else if constexpr (plain && addEdgePlain == Found::callable) {
            callAddEdge(lists, u, v);
        }
    }

    static std::string entryText(const E& entry)
    {
        if constexpr (weighted) {
            return std::to_string(entry.first) + ":" + std::to_string(entry.second);
        } else {
            return std::to_string(entry);
        }
    }

    // What one call returned, as the judge reads it: for bfsOrder, how many vertices, with the
    // order itself reported apart.
    static std::string call(Lists& lists, const __graphs::Call& asked, Observations& observations)
    {
        const auto truth = [](const bool answer) { return answer ? "true" : "false"; };
        if (asked.name == "hasEdge") {
            if constexpr (hasEdgeFound == Found::callable) {
                const Lists& constant = lists;
                return truth(callHasEdge(constant, asked.at(0), asked.at(1)));
            }
        } else if (asked.name == "degree") {
            if constexpr (degreeFound == Found::callable) {
                const Lists& constant = lists;
                return std::to_string(callDegree(constant, asked.at(0)));
            }
        } else if (asked.name == "removeEdge") {
            if constexpr (removeEdgeFound == Found::callable) {
                return truth(callRemoveEdge(lists, asked.at(0), asked.at(1)));
            }
        } else if (asked.name == "bfsOrder") {
            if constexpr (bfsOrderFound == Found::callable) {
                const Lists& constant = lists;
                const std::vector<int> order = callBfsOrder(constant, asked.at(0));
                std::string text;
                for (std::size_t i = 0; i < order.size() && i < orderShown; ++i) {
                    text += (i == 0 ? "" : " ") + std::to_string(order[i]);
                }
                observations.write("order", text);
                return std::to_string(order.size());
            }
        } else if (asked.name == "addEdge") {
            add(lists, asked.at(0), asked.at(1), asked.at(2));
            return "nothing";
        }
        return "nothing";
    }

    static std::string printed(const Lists& lists)
    {
        std::ostringstream out;
        const CoutCapture capture(out);
        displayAdjList(lists);
        return out.str();
    }

    // The count, then each list after a bar: "0" for no lists, "1|" for one empty list.
    static void reportLists(const Lists& lists, Observations& observations)
    {
        std::string text;
        for (const std::vector<E>& list : lists) {
            std::string entries;
            for (const E& entry : list) {
                entries += (entries.empty() ? "" : " ") + entryText(entry);
            }
            text += "|" + entries;
        }
        observations.write("lists", std::to_string(lists.size()) + text);
    }

    // Each call is reported as it returns, with the lists after it, so that a call that only
    // reads and still changes them shows.
    static void run(const Case& read, Observations& observations)
    {
        guard::install();
        Lists lists(static_cast<typename Lists::size_type>(read.vertices));
        for (const Edge& edge : read.edges) {
            add(lists, edge.u, edge.v, edge.w);
        }
        reportLists(lists, observations);
        for (const Call& asked : read.calls) {
            observations.write("call", asked.name);
            bool threw = true;
            try {
                if (asked.name == "displayAdjList") {
                    observations.write("printed", printed(lists));
                } else {
                    observations.write("returned", call(lists, asked, observations));
                }
                threw = false;
            } catch (const std::out_of_range& e) {
                observations.write("out_of_range", e.what());
            } catch (const std::exception& e) {
                observations.write("exception", e.what());
            } catch (...) {
                observations.write("thrown");
            }
            reportLists(lists, observations);
            // A handler no longer the runner's could have hidden a stop of the library's checks.
            const std::string handler = guard::handlerLine();
            if (!handler.empty() || memory::exceeded) {
                observations.write("guard", memory::exceeded ? "memory" : handler);
                break;
            }
            if (threw) {
                break;
            }
        }
    }
};

int main(const int argc, char** argv)
{
    return runnerMain(
        argc, argv, [](Observations& observations) { Runner<Entry>::status(observations); },
        [](const Case& read, Observations& observations) {
            if constexpr (Runner<Entry>::plain || Runner<Entry>::weighted) {
                Runner<Entry>::run(read, observations);
            }
        });
}

} // namespace __graphs::lirvane

int main(int argc, char** argv)
{
    return __graphs::lirvane::main(argc, argv);
}
