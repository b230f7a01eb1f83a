// The checks of exercises 1 to 4 on Lirvane's lists: hasEdge, degree, removeEdge, and weights in
// the entries. They follow what Lirvane's Entry is: int, or std::pair<int, int> once exercise 4
// is done. Every expected value is written out in the tables at the end.
#include <cstddef>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// A test of the check itself gives a copy of the program instead.
#ifndef GRAPHS_PROGRAM
#define GRAPHS_PROGRAM "Lirvane/main.cpp"
#endif
// The program is included whole, with its main renamed to lirvaneMain during the include, so that
// Entry and its functions are visible here without its main clashing with the one at the end. The
// #undef has to come before that second main, or it would be renamed too.
#define main lirvaneMain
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
constexpr auto callAddEdge = GRAPHS_CALLER(addEdge);
constexpr auto callHasEdge = GRAPHS_CALLER(hasEdge);
constexpr auto callDegree = GRAPHS_CALLER(degree);
constexpr auto callRemoveEdge = GRAPHS_CALLER(removeEdge);

// An edge of a case; its weight counts only where the entries carry one.
struct Edge {
    int u;
    int v;
    // The default lets a row write {0, 1} where weights do not matter. Where entries do carry one,
    // that edge is built with weight 1.
    int w = 1;
};
using Edges = std::vector<Edge>;

// The lists a case expects, as (neighbour, weight); without weights only the neighbours count.
using Want = std::vector<std::vector<std::pair<int, int>>>;

std::string pairText(const int u, const int v)
{
    return std::to_string(u) + ", " + std::to_string(v);
}

// Callers pass the expected answer as `joined`, so the text states the truth about the graph and
// not what the function returned: (2, 2, true) gives "2 has a self-loop", and (0, 3, false) gives
// "0 and 3 are not joined".
std::string joinedText(const int u, const int v, const bool joined)
{
    if (u == v) {
        return std::to_string(u) + (joined ? " has a self-loop" : " has no self-loop");
    }
    return std::to_string(u) + " and " + std::to_string(v) +
           (joined ? " are joined" : " are not joined");
}

// Sends std::cout to a string while it lives.
class CoutCapture {
public:
    // rdbuf with an argument installs the new buffer and returns the previous one, so this one
    // call both redirects and saves. `into` must outlive this object, as std::cout writes to its
    // buffer until the destructor runs.
    explicit CoutCapture(std::ostringstream& into)
        : old(std::cout.rdbuf(into.rdbuf()))
    {
    }
    // A copy would put the old buffer back a second time, perhaps while another capture is still
    // meant to be running.
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;
    ~CoutCapture()
    {
        // This runs even when the captured code throws, so std::cout is not left pointing at the
        // buffer of a destroyed string stream.
        std::cout.rdbuf(old);
    }

private:
    // Not owned: the buffer std::cout had before, kept only to be put back.
    std::streambuf* old;
};

// Everything that depends on what an entry is; E is Lirvane's Entry.
template <class E> struct Checks {
    using Lists = std::vector<std::vector<E>>;
    // Both flags are false for an Entry of another type. They are compile-time constants because
    // the if constexpr branches below depend on them: in a template the branch not taken is not
    // instantiated, so entry.first is not compiled for an int.
    static constexpr bool plain = std::is_same_v<E, int>;
    static constexpr bool weighted = std::is_same_v<E, std::pair<int, int>>;

    // These values are worked out at compile time, so the wrappers below can leave out a call that
    // would not compile, and the exercise gets a status instead of breaking the build. Both forms
    // of addEdge are looked up, as weightsStatus must notice the weighted form while Entry is
    // still int.
    static constexpr Found addEdgePlain =
        check::find<void, decltype(callAddEdge), Lists&, int, int>();
    static constexpr Found addEdgeWeighted =
        check::find<void, decltype(callAddEdge), Lists&, int, int, int>();
    // hasEdge and degree are looked up with const lists, since they only answer a question;
    // removeEdge is looked up with lists it may change.
    static constexpr Found hasEdgeFound =
        check::find<bool, decltype(callHasEdge), const Lists&, int, int>();
    static constexpr Found degreeFound =
        check::find<int, decltype(callDegree), const Lists&, int>();
    static constexpr Found removeEdgeFound =
        check::find<bool, decltype(callRemoveEdge), Lists&, int, int>();

    // Spells the type of the lists for messages; when typeName gives an empty name, the element
    // type reads "Entry".
    static std::string listsType()
    {
        const std::string name = check::typeName<E>();
        return "std::vector<std::vector<" + (name.empty() ? "Entry" : name) + ">>";
    }

    static std::string addEdgeDeclaration()
    {
        return "void addEdge(" + listsType() + (weighted ? "&, int, int, int)" : "&, int, int)");
    }

    // Why no case can run though the function asked for is there, or "".
    static std::string problem()
    {
        // Every case builds its graph with addEdge, so the form that fits Entry must be callable:
        // two ints after the lists for int, three for pairs. If it is not, control falls through
        // to the last return, whose declaration shows the expected form.
        if constexpr (plain) {
            if (addEdgePlain == Found::callable) {
                return "";
            }
        } else if constexpr (weighted) {
            if (addEdgeWeighted == Found::callable) {
                return "";
            }
        } else {
            const std::string name = check::typeName<E>();
            return "Entry is " + (name.empty() ? "a type these checks do not know" : name) +
                   "; they know int and std::pair<int, int>";
        }
        return "these checks build lists with addEdge, which is not callable as " +
               addEdgeDeclaration();
    }

    // Exercise 4 changes a type and a function together, so both are judged. An int Entry with the
    // old addEdge is not started; an int Entry with a weighted addEdge, or pairs without one, is
    // half done and counts as failing; pairs with a weighted addEdge are ready. Another Entry
    // fails with the text of problem().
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

    // The numbers must agree with the ones the case builders below put first in each Case: 1 for
    // hasEdge, 2 for degree, 3 for removeEdge and 4 for weights. Weights has no new function to
    // look for, so its status comes from weightsStatus.
    static std::vector<check::Exercise> exercises()
    {
        const std::string lists = listsType();
        return {
            {1, "hasEdge",
             check::statusOf(hasEdgeFound, "hasEdge",
                             "bool hasEdge(const " + lists + "&, int, int)", problem())},
            {2, "degree",
             check::statusOf(degreeFound, "degree", "int degree(const " + lists + "&, int)",
                             problem())},
            {3, "removeEdge",
             check::statusOf(removeEdgeFound, "removeEdge",
                             "bool removeEdge(" + lists + "&, int, int)", problem())},
            {4, "weights", weightsStatus()},
        };
    }

    // The calls to the student's functions, made only in the cases of a ready exercise.
    static void add(Lists& lists, const Edge& edge)
    {
        // When neither form fits, the body is empty and build would return lists without entries.
        // That only keeps the template compiling; problem() is what reports this state.
        if constexpr (weighted && addEdgeWeighted == Found::callable) {
            callAddEdge(lists, edge.u, edge.v, edge.w);
        } else if constexpr (plain && addEdgePlain == Found::callable) {
            callAddEdge(lists, edge.u, edge.v);
        }
    }

    static bool askHasEdge(const Lists& lists, const int u, const int v)
    {
        if constexpr (hasEdgeFound == Found::callable) {
            return callHasEdge(lists, u, v);
        } else {
            // A filler for the compiler when hasEdge cannot be called, not an answer about the
            // graph. The same holds for the -1 and the false in the next two wrappers.
            return false;
        }
    }

    static int askDegree(const Lists& lists, const int u)
    {
        if constexpr (degreeFound == Found::callable) {
            return callDegree(lists, u);
        } else {
            return -1;
        }
    }

    static bool askRemoveEdge(Lists& lists, const int u, const int v)
    {
        if constexpr (removeEdgeFound == Found::callable) {
            return callRemoveEdge(lists, u, v);
        } else {
            return false;
        }
    }

    // Adds the edges in the order given, which matters because the expected lists are compared
    // entry by entry, in order. `vertices` must not be negative, as it becomes a vector's size; 0
    // gives no lists at all, which some refusal rows use.
    static Lists build(const int vertices, const Edges& edges)
    {
        Lists lists(vertices);
        for (const Edge& edge : edges) {
            add(lists, edge);
        }
        return lists;
    }

    static int neighbourOf(const E& entry)
    {
        if constexpr (weighted) {
            return entry.first;
        } else {
            return entry;
        }
    }

    static int weightOf(const E& entry)
    {
        if constexpr (weighted) {
            return entry.second;
        } else {
            // This 0 is neither shown nor compared: entryText drops the weight of a plain entry,
            // and sameList looks at weights only when `weighted` is true.
            return 0;
        }
    }

    // Neighbour 2 with weight 3 reads "(2, 3)" with weights and "2" without.
    static std::string entryText(const int neighbour, const int weight)
    {
        return weighted ? "(" + pairText(neighbour, weight) + ")" : std::to_string(neighbour);
    }

    static std::string listText(const std::vector<E>& list)
    {
        std::string text;
        for (const E& entry : list) {
            // An entry's text is never empty, so an empty `text` means this is the first entry and
            // needs no space before it. Entries 1 and 2 of a plain list give "1 2".
            text += (text.empty() ? "" : " ") + entryText(neighbourOf(entry), weightOf(entry));
        }
        return text.empty() ? "nothing" : text;
    }

    // Uses the same format as listText, so the two halves of a message can be compared by eye. The
    // rows always give weights, and entryText leaves them out for plain entries.
    static std::string wantText(const std::vector<std::pair<int, int>>& list)
    {
        std::string text;
        for (const auto& [neighbour, weight] : list) {
            text += (text.empty() ? "" : " ") + entryText(neighbour, weight);
        }
        return text.empty() ? "nothing" : text;
    }

    // Order counts, so the right neighbours in another order are a difference. For int entries the
    // expected {{1, 4}, {2, 3}} matches the list 1 2, as the weights are skipped.
    static bool sameList(const std::vector<E>& got, const std::vector<std::pair<int, int>>& want)
    {
        // Must come before the loop, which indexes `want` by the size of `got`.
        if (got.size() != want.size()) {
            return false;
        }
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (neighbourOf(got[i]) != want[i].first ||
                (weighted && weightOf(got[i]) != want[i].second)) {
                return false;
            }
        }
        return true;
    }

    // "edges 0-1, 0-2", with their weights where they count, or "no edges".
    static std::string edgesText(const Edges& edges, const bool withWeights)
    {
        if (edges.empty()) {
            return "no edges";
        }
        std::string text = "edges ";
        for (const Edge& edge : edges) {
            // The first edge is recognised by its address and not its value, since edges may
            // repeat: {{0, 1}, {0, 1}} must read "edges 0-1, 0-1". This needs `edge` to be a
            // reference into the vector.
            text += (&edge == edges.data() ? "" : ", ") + std::to_string(edge.u) + "-" +
                    std::to_string(edge.v);
            // `withWeights` is what the caller wants and `weighted` is whether entries have any;
            // both must hold, so plain lists are never described with weights they do not store.
            if (weighted && withWeights) {
                text += " of weight " + std::to_string(edge.w);
            }
        }
        return text;
    }

    // Reads "on 4 vertices with the edges 0-1, 0-2", or "on 3 vertices with no edges", where "the"
    // would not fit.
    static std::string on(const int vertices, const Edges& edges, const bool withWeights)
    {
        return "on " + std::to_string(vertices) + " vertices with " +
               (edges.empty() ? "" : "the ") + edgesText(edges, withWeights);
    }

    // Reports the first list that differs from `want`, with why it should read so: `why`, or
    // for a call that changes only the lists of u and v (`touched`), why another one should not
    // have changed.
    static void compareLists(Report& report, const std::string& after, const Lists& lists,
                             const Want& want, const std::string& why, const std::string& graph,
                             const std::pair<int, int>* touched = nullptr)
    {
        // A different number of lists ends the comparison here, because the loop below indexes
        // `lists` by the size of `want`.
        if (lists.size() != want.size()) {
            report.wrong(after + ", there are " + std::to_string(lists.size()) +
                         " lists, but there should be " + std::to_string(want.size()) + " (" +
                         graph + ")");
            return;
        }
        for (std::size_t vertex = 0; vertex < want.size(); ++vertex) {
            if (!sameList(lists[vertex], want[vertex])) {
                // After removeEdge(0, 2), a difference in list 1 or 3 gets the text about
                // untouched lists, while one in list 0 or 2 gets `why`. Without `touched`, as in
                // weightsCase, `why` is used for every vertex.
                const bool untouched = touched != nullptr &&
                                       static_cast<int>(vertex) != touched->first &&
                                       static_cast<int>(vertex) != touched->second;
                report.wrong(after + ", vertex " + std::to_string(vertex) + "'s list holds " +
                             listText(lists[vertex]) + ", but it should hold " +
                             wantText(want[vertex]) + ": " +
                             (untouched ? "only the lists of " + std::to_string(touched->first) +
                                              " and " + std::to_string(touched->second) +
                                              " change, so this one is as addEdge built it"
                                        : why) +
                             " (" + graph + ")");
                return;
            }
        }
    }

    // A call that must be refused as addEdge refuses a bad vertex: std::out_of_range with
    // `message`, and the lists unchanged.
    static void refusal(Report& report, const std::string& call, const int vertices,
                        const Edges& edges, const int bad, const std::string& message,
                        const std::function<void(Lists&)>& attempt)
    {
        report.describe(call + " " + on(vertices, edges, false));
        Lists lists = build(vertices, edges);
        // The attempt works on `lists` itself, so a copy is needed to tell afterwards whether
        // anything changed.
        const Lists before = lists;
        const std::string asked = "std::out_of_range(" + inQuotes(message) + ")";
        try {
            attempt(lists);
            report.wrong(call + " returned, but " + std::to_string(bad) +
                         " is not a vertex: refuse it as addEdge does, with " + asked);
            return;
        } catch (const std::out_of_range& e) {
            // `message` is a std::string, so this compares the texts and not two pointers, and the
            // wording must match exactly, function name included. This handler has to stand before
            // the one for std::exception, which is a base class of std::out_of_range and would
            // otherwise take these too.
            if (e.what() != message) {
                report.wrong(call + " threw std::out_of_range(" + inQuotes(e.what()) +
                             "), but it should throw " + asked + ", as addEdge words it");
                return;
            }
        } catch (const std::exception& e) {
            report.wrong(call + " threw an exception other than std::out_of_range, " +
                         inQuotes(e.what()) + ": it should throw " + asked);
            return;
        }
        // Reached only after the right exception with the right text. An addEdge(0, 4, 7) that
        // appended to 0's list and only then found 4 out of range would get this far and be
        // reported here.
        if (lists != before) {
            report.wrong(call + " was refused, but changed the lists: a refused call changes "
                                "nothing, so check every vertex before touching a list");
        }
    }

    static Case hasEdgeCase(const int vertices, const Edges& edges, const int u, const int v,
                            const bool joined)
    {
        // The lambda runs after this function has returned, so it captures by value: `edges` is a
        // reference to an argument that may be gone by then, and [=] copies the vector it refers
        // to. The other case builders rely on the same thing.
        return {1, [=](Report& report) {
                    const std::string call = "hasEdge(" + pairText(u, v) + ")";
                    report.describe(call + " " + on(vertices, edges, false));
                    const Lists lists = build(vertices, edges);
                    const bool answer = askHasEdge(lists, u, v);
                    if (answer != joined) {
                        report.wrong(call + " returned " + (answer ? "true" : "false") + ", but " +
                                     joinedText(u, v, joined) + " (" + edgesText(edges, false) +
                                     ")");
                    }
                }};
    }

    // `bad` is the vertex the message must name. When both are out of range it is the first
    // argument: the row for hasEdge(5, 4) on 4 vertices expects vertex 5, so u has to be checked
    // before v.
    static Case hasEdgeRefusal(const int vertices, const Edges& edges, const int u, const int v,
                               const int bad, const std::string& message)
    {
        return {1, [=](Report& report) {
                    refusal(report, "hasEdge(" + pairText(u, v) + ")", vertices, edges, bad,
                            message, [u, v](Lists& lists) { askHasEdge(lists, u, v); });
                }};
    }

    // `why` explains the less obvious counts and may be empty, in which case the message ends
    // after the edges.
    static Case degreeCase(const int vertices, const Edges& edges, const int u, const int expected,
                           const std::string& why)
    {
        return {2, [=](Report& report) {
                    const std::string call = "degree(" + std::to_string(u) + ")";
                    report.describe(call + " " + on(vertices, edges, false));
                    const Lists lists = build(vertices, edges);
                    const int answer = askDegree(lists, u);
                    if (answer != expected) {
                        report.wrong(call + " returned " + std::to_string(answer) +
                                     ", but it should be " + std::to_string(expected) + " (" +
                                     edgesText(edges, false) + ")" +
                                     (why.empty() ? "" : ": " + why));
                    }
                }};
    }

    // There is one argument, so u is both the vertex asked about and the bad one.
    static Case degreeRefusal(const int vertices, const Edges& edges, const int u,
                              const std::string& message)
    {
        return {2, [=](Report& report) {
                    refusal(report, "degree(" + std::to_string(u) + ")", vertices, edges, u,
                            message, [u](Lists& lists) { askDegree(lists, u); });
                }};
    }

    // `there` says whether the edge is in the graph, which is also what removeEdge should return.
    // `after` holds every list as it should be afterwards, including those that must stay as they
    // were.
    static Case removeCase(const int vertices, const Edges& edges, const int u, const int v,
                           const bool there, const Want& after, const std::string& why)
    {
        return {3, [=](Report& report) {
                    const std::string call = "removeEdge(" + pairText(u, v) + ")";
                    report.describe(call + " " + on(vertices, edges, true));
                    Lists lists = build(vertices, edges);
                    const bool answer = askRemoveEdge(lists, u, v);
                    // A wrong answer ends the case, so the lists are compared only once the
                    // returned value is right.
                    if (answer != there) {
                        report.wrong(call + " returned " + (answer ? "true" : "false") + ", but " +
                                     joinedText(u, v, there) + " (" + edgesText(edges, false) +
                                     ")");
                        return;
                    }
                    // For a self-loop both members name the same vertex, so every other list
                    // counts as untouched.
                    const std::pair<int, int> touched(u, v);
                    compareLists(report, "after " + call, lists, after, why, edgesText(edges, true),
                                 &touched);
                }};
    }

    static Case removeRefusal(const int vertices, const Edges& edges, const int u, const int v,
                              const int bad, const std::string& message)
    {
        return {3, [=](Report& report) {
                    refusal(report, "removeEdge(" + pairText(u, v) + ")", vertices, edges, bad,
                            message, [u, v](Lists& lists) { askRemoveEdge(lists, u, v); });
                }};
    }

    // Exercise 4: the lists that addEdge with weights builds, and what displayAdjList prints.
    static Case weightsCase(const int vertices, const Edges& edges, const Want& lists,
                            const std::string& printed)
    {
        return {4, [=](Report& report) {
                    report.describe("addEdge with weights " + on(vertices, edges, true));
                    // The lists are checked before the printing, so a mistake in addEdge is
                    // described as such and not only as a difference in the printed text.
                    const Lists built = build(vertices, edges);
                    const std::string graph = edgesText(edges, true);
                    compareLists(report, "after the addEdge calls", built, lists,
                                 "addEdge(u, v, w) appends (v, w) to u's list, then (u, w) to "
                                 "v's",
                                 graph);
                    std::ostringstream out;
                    {
                        // The inner block ends the capture before the text is read and before a
                        // difference in it is reported, so that nothing but displayAdjList's
                        // output lands in `out`.
                        const CoutCapture capture(out);
                        // This is compiled for int entries too, because table() holds the rows of
                        // all four exercises; displayAdjList must therefore accept const lists of
                        // either kind.
                        displayAdjList(built);
                    }
                    // The whole text must match, including the space after the last entry of a
                    // line: vertex 0 with one entry prints "0: (1, -2) ", and a vertex with an
                    // empty list prints "2: ".
                    const std::string difference = check::firstDifference(out.str(), printed);
                    if (!difference.empty()) {
                        report.wrong("displayAdjList printed a text whose " + difference +
                                     ": each entry is (neighbour, weight) and a space, as "
                                     "Tandrel prints it (" +
                                     graph + ")");
                    }
                }};
    }

    // The good edges are built first and `bad` is added by the attempt, so the comparison in
    // refusal shows whether the rejected edge left something behind.
    static Case weightsRefusal(const int vertices, const Edges& edges, const Edge& bad,
                               const int badVertex, const std::string& message)
    {
        return {4, [=](Report& report) {
                    refusal(report,
                            "addEdge(" + pairText(bad.u, bad.v) + ", " + std::to_string(bad.w) +
                                ")",
                            vertices, edges, badVertex, message,
                            [bad](Lists& lists) { add(lists, bad); });
                }};
    }

    // Builds the rows for every exercise, whatever its status; making a row calls none of the
    // program's functions, since those calls stand inside the lambdas.
    static std::vector<Case> table()
    {
        // Lirvane's graph as shipped, with the weights of Tandrel's first four edges.
        const Edges shipped = {{0, 1, 4}, {0, 2, 3}, {1, 2, 1}, {2, 3, 2}};
        // Follows from adding `shipped` in order. For vertex 2, edge 0-2 appends (0, 3), then 1-2
        // appends (1, 1), then 2-3 appends (3, 2).
        const Want shippedLists = {
            {{1, 4}, {2, 3}}, {{0, 4}, {2, 1}}, {{0, 3}, {1, 1}, {3, 2}}, {{2, 2}}};
        // Vertex 2 has a self-loop and vertex 1 has only a neighbour, so hasEdge(1, 1) must be
        // false although 1's list is not empty.
        const Edges loop = {{0, 1}, {2, 2}};
        // The two edges 0-1 differ in weight to show which one was removed. 0's list starts as (1,
        // 5) (2, 3) (1, 7), and removing the first 1 leaves (2, 3) (1, 7). Without weights the
        // order still tells: 1 2 1 becomes 2 1, not 1 2.
        const Edges repeat = {{0, 1, 5}, {0, 2, 3}, {0, 1, 7}};
        // 1's list starts as (1, 9) (1, 9) (0, 4). Removing 1-1 must take both copies and leave
        // (0, 4); removing only one would leave a list that is too long.
        const Edges selfLoop = {{1, 1, 9}, {0, 1, 4}};
        // Fits only rows with 4 vertices, as the 3 is written out; a row with another number of
        // vertices needs its own text.
        const std::string range = " is out of range; valid vertices are 0 to 3";
        // For rows with 0 vertices, where there is no valid range to name and even vertex 0 is
        // refused.
        const std::string none = " is out of range; the lists hold no vertices";
        return {
            hasEdgeCase(4, shipped, 0, 1, true),
            hasEdgeCase(4, shipped, 1, 0, true),
            hasEdgeCase(4, shipped, 0, 3, false),
            hasEdgeCase(4, shipped, 3, 2, true),
            hasEdgeCase(4, shipped, 3, 3, false),
            hasEdgeCase(3, loop, 2, 2, true),
            hasEdgeCase(3, loop, 1, 1, false),
            hasEdgeCase(3, {}, 0, 1, false),
            hasEdgeRefusal(4, shipped, 0, 4, 4, "hasEdge: vertex 4" + range),
            hasEdgeRefusal(4, shipped, -1, 2, -1, "hasEdge: vertex -1" + range),
            hasEdgeRefusal(4, shipped, 5, 4, 5, "hasEdge: vertex 5" + range),
            hasEdgeRefusal(0, {}, 0, 0, 0, "hasEdge: vertex 0" + none),

            degreeCase(4, shipped, 2, 3, ""),
            degreeCase(4, shipped, 3, 1, ""),
            degreeCase(3, {{1, 2}}, 0, 0, "a vertex on no edge has degree 0"),
            degreeCase(3, {{0, 1}, {0, 1}}, 0, 2, "a repeated edge counts again"),
            degreeCase(3, {{1, 1}}, 1, 2, "a self-loop counts 2, as it stands twice in the list"),
            degreeRefusal(4, shipped, 4, "degree: vertex 4" + range),
            degreeRefusal(4, shipped, -1, "degree: vertex -1" + range),
            degreeRefusal(0, {}, 0, "degree: vertex 0" + none),

            removeCase(4, shipped, 0, 2, true,
                       {{{1, 4}}, {{0, 4}, {2, 1}}, {{1, 1}, {3, 2}}, {{2, 2}}},
                       "remove 2 from 0's list and 0 from 2's list"),
            removeCase(4, shipped, 2, 0, true,
                       {{{1, 4}}, {{0, 4}, {2, 1}}, {{1, 1}, {3, 2}}, {{2, 2}}},
                       "remove 0 from 2's list and 2 from 0's list"),
            removeCase(4, shipped, 0, 3, false, shippedLists, "an absent edge changes nothing"),
            removeCase(3, repeat, 0, 1, true, {{{2, 3}, {1, 7}}, {{0, 7}}, {{0, 3}}},
                       "remove the first 1 in 0's list and the first 0 in 1's list"),
            removeCase(2, selfLoop, 1, 1, true, {{{1, 4}}, {{0, 4}}},
                       "a self-loop stands twice in its vertex's list: remove both"),
            removeCase(2, selfLoop, 0, 0, false, {{{1, 4}}, {{1, 9}, {1, 9}, {0, 4}}},
                       "an absent edge changes nothing"),
            removeRefusal(4, shipped, 0, 4, 4, "removeEdge: vertex 4" + range),
            removeRefusal(4, shipped, -1, 0, -1, "removeEdge: vertex -1" + range),

            weightsCase(3, {{0, 1, -2}}, {{{1, -2}}, {{0, -2}}, {}},
                        "0: (1, -2) \n1: (0, -2) \n2: \n"),
            weightsCase(5, {{0, 1, 4}, {0, 2, 3}, {1, 2, 1}, {3, 4, 2}},
                        {{{1, 4}, {2, 3}}, {{0, 4}, {2, 1}}, {{0, 3}, {1, 1}}, {{4, 2}}, {{3, 2}}},
                        "0: (1, 4) (2, 3) \n1: (0, 4) (2, 1) \n2: (0, 3) (1, 1) \n3: (4, 2) \n"
                        "4: (3, 2) \n"),
            weightsCase(2, {{1, 1, 9}, {0, 1, 4}, {0, 1, 5}},
                        {{{1, 4}, {1, 5}}, {{1, 9}, {1, 9}, {0, 4}, {0, 5}}},
                        "0: (1, 4) (1, 5) \n1: (1, 9) (1, 9) (0, 4) (0, 5) \n"),
            weightsRefusal(4, shipped, {0, 4, 7}, 4, "addEdge: vertex 4" + range),
            weightsRefusal(4, shipped, {-1, 0, 2}, -1, "addEdge: vertex -1" + range),

        // A teacher's hidden cases, rows like those above: see TEACHING.md.
#ifdef GRAPHS_HIDDEN_CASES
#include GRAPHS_HIDDEN_CASES
#endif
        };
    }

    static std::vector<Case> cases()
    {
        // The test must be if constexpr: it keeps table() from being instantiated for an unknown
        // Entry, whose entries neighbourOf might not be able to turn into an int. The exercises
        // still get their statuses, so the reason is reported even with no cases.
        if constexpr (plain || weighted) {
            return table();
        } else {
            return {};
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Entry comes from the included program, so this line is where the checks take the form that
    // fits it, with or without weights.
    return check::checkMain(argc, argv, Checks<Entry>::exercises(), Checks<Entry>::cases());
}
