// The comparison of one case with the model (see judgement.h).
#include "judgement.h"

#include <algorithm>

#include "model.h"
#include "wording.h"

namespace judge {

namespace {

std::string edgesText(const Case& c, const bool weighted)
{
    if (c.edges.empty()) {
        return "no edges";
    }
    std::string text = "edges ";
    for (const Edge& edge : c.edges) {
        text += (&edge == c.edges.data() ? "" : ", ") + std::to_string(edge.u) + "-" +
                std::to_string(edge.v) + (weighted ? " of weight " + std::to_string(edge.w) : "");
    }
    return text;
}

std::string listText(const std::vector<std::pair<int, int>>& list, const bool weighted)
{
    std::string text;
    for (const auto& [neighbour, weight] : list) {
        text += (text.empty() ? "" : " ") +
                (weighted ? "(" + pairText(neighbour, weight) + ")" : std::to_string(neighbour));
    }
    return text.empty() ? "nothing" : text;
}

// The standard library's own checks stop the process with their words, or, in libc++'s fast
// hardening mode, with a trap and no words.
bool libraryStopped(const Ran& ran)
{
    return libraryWords(ran.err) ||
           (ran.how == Ran::How::signalled && (ran.signal == 4 || ran.signal == 5));
}

class Judgement {
public:
    Judgement(const Program& of, const Case& judged, const bool withWeights,
              const std::string& rebuilt)
        : program(of),
          c(judged),
          weighted(withWeights),
          size(rebuilt),
          graph(edgesText(judged, withWeights && of.lists))
    {
    }

    std::vector<Part> judge(const Observed& seen, const Ending& ending)
    {
        Model model(program, c.vertices, weighted);
        for (const Edge& edge : c.edges) {
            model.add(edge.u, edge.v, edge.w);
        }
        answer = Part{};
        const bool refusal = refusalCase(model);
        wording = Part{};
        wording.part = "wording";
        bool refused = false;
        std::size_t last = 0;
        if (!seen.problem.empty()) {
            fail(seen.problem, seen.problem);
        }
        for (std::size_t k = 0; k < c.calls.size() && answer.pass(); ++k) {
            const Call& call = c.calls[k];
            last = k;
            const Outcome want = model.apply(call);
            if (k >= seen.calls.size()) {
                ended(k, want, ending,
                      k == 0 ? "addEdge, building the graph for " : "the program, before ");
                break;
            }
            const Seen& got = seen.calls[k];
            // A guard stopped the call: that is its fault, whatever else the report says.
            if (const std::string touched = guardText(got.guard, c.vertices); !touched.empty()) {
                fail(named(k) + " " + touched +
                         (want.refused
                              ? ": " + badOf(call) + " is not a vertex, so " + refuseText(want) +
                                    ", before touching " + (program.lists ? "a list" : "a cell")
                              : ""),
                     call.name + " " + touched);
                break;
            }
            if (!got.came) {
                refused = ended(k, want, ending, "");
                if (refused) {
                    compareGraph(k, model, seen, true);
                }
                break;
            }
            if (want.refused) {
                refused = thrownOrReturned(k, want, got);
                if (refused) {
                    compareGraph(k, model, seen, true);
                }
                break;
            }
            if (!got.thrown.empty()) {
                fail(named(k) + " threw " + thrownText(got) + ", but it should " +
                         answerText(call, want),
                     call.name + " refused a call it should answer");
                break;
            }
            compareAnswer(k, want, got);
            compareGraph(k, model, seen, false);
        }
        // The library's check stopped a read or write outside the lists, and the program went on.
        if (answer.pass() && program.lists && libraryWords(ending.ran.err)) {
            fail(named(last) + " " + caughtText, c.calls[last].name + " " + caughtText);
        }
        if (answer.pass() && !refused) {
            const Ran& ran = ending.ran;
            if (!seen.end || ran.how != Ran::How::exited || ran.code != 0) {
                fail("the program ended after " + named(last) + ", " + endingText(ending),
                     "the program ended after " + c.calls[last].name);
            }
        }
        if (answer.pass() && seen.afterEnd > 0) {
            fail("the runner's report goes on for " + std::to_string(seen.afterEnd) +
                     " bytes after its end, after the last call had returned: a handler at exit "
                     "or a late write reported what no call returned",
                 "the report went on after its end");
        }
        std::vector<Part> parts = {answer};
        if (refusal) {
            if (!answer.pass() && wording.pass()) {
                wording.outcome = "fail";
                wording.detail = c.calls[last].text() + " did not refuse as addEdge refuses, so "
                                                        "its words were not checked";
                wording.hiddenDetail = c.calls[last].name + " did not refuse as addEdge refuses";
            }
            parts.push_back(wording);
        }
        for (Part& part : parts) {
            if (!part.pass()) {
                part.detail += " (" + graphText() + "): " + c.rule;
                part.hiddenDetail = "a hidden case: " + part.hiddenDetail + ": " + c.rule;
            }
        }
        return parts;
    }

private:
    // Whether the last call is one the model refuses: then the case has a wording part.
    bool refusalCase(Model model) const
    {
        bool refusedLast = false;
        for (const Call& call : c.calls) {
            refusedLast = model.apply(call).refused;
        }
        return refusedLast;
    }

    std::string graphText() const
    {
        return (size.empty() ? "" : size + ", ") +
               (program.lists ? std::to_string(c.vertices) + " vertices, " + graph : graph);
    }

    // The k-th call as the lines name it: with its place when the case makes several.
    std::string named(const std::size_t k) const
    {
        return c.calls.size() > 1 ? placeText(k) + ", " + c.calls[k].text() + ","
                                  : c.calls[k].text();
    }

    void fail(const std::string& detail, const std::string& hiddenDetail)
    {
        if (answer.pass()) {
            answer.outcome = "fail";
            answer.detail = detail;
            answer.hiddenDetail = hiddenDetail;
        }
    }

    static std::string endingText(const Ending& ending)
    {
        const Ran& ran = ending.ran;
        switch (ran.how) {
        case Ran::How::timeLimit:
            return "which did not return within " + std::to_string(ending.timeLimit) + " s";
        case Ran::How::exited:
            return "with exit status " + std::to_string(ran.code) + " after writing " +
                   spoken(ran.err) + " on standard error";
        case Ran::How::signalled:
            return "which crashed (" + signalName(ran.signal) + ")";
        default:
            return "which could not be run (" + ran.reason + ")";
        }
    }

    std::string badOf(const Call& call) const
    {
        for (const int a : call.arguments) {
            if (a < 0 || a >= c.vertices) {
                return std::to_string(a);
            }
        }
        return "?";
    }

    std::string refuseText(const Outcome& want) const
    {
        return program.lists ? "refuse it as addEdge does, with std::out_of_range(" +
                                   inQuotes(want.words) + ")"
                             : "stop the program as addEdge does, writing " + spoken(want.words) +
                                   " on standard error, with exit status 1";
    }

    // The process ended in the middle of the k-th call, or before it, in what `when` names;
    // returns whether that was the refusal asked for.
    bool ended(const std::size_t k, const Outcome& want, const Ending& ending,
               const std::string& when)
    {
        const Call& call = c.calls[k];
        const Ran& ran = ending.ran;
        const std::string text = when + (when.empty() ? named(k) : call.text());
        if (ran.how == Ran::How::timeLimit) {
            fail(text + " did not return within " + std::to_string(ending.timeLimit) + " s",
                 call.name + " did not return within the time limit");
            return false;
        }
        if (ran.how == Ran::How::exited) {
            if (want.refused && !program.lists && ran.code == 1 && when.empty()) {
                if (ran.err != want.words) {
                    wording.outcome = "fail";
                    const std::string where = endDifference(ran.err, want.words);
                    wording.detail =
                        call.text() + " refuses, but in other words than addEdge's: it wrote " +
                        spoken(ran.err) +
                        " on standard error, where addEdge would "
                        "write " +
                        spoken(want.words) + (where.empty() ? "" : "; it wrote " + where);
                    wording.hiddenDetail =
                        call.name + " refuses, but in other words than addEdge's";
                }
                return true;
            }
            fail(text + " ended the program with exit status " + std::to_string(ran.code) +
                     " after writing " + spoken(ran.err) + " on standard error" +
                     (want.refused ? ", but " + badOf(call) + " is not a vertex: it should " +
                                         refuseText(want)
                                   : ""),
                 call.name + " ended the program" +
                     (want.refused ? ", but not as addEdge refuses" : ""));
            return false;
        }
        if (libraryStopped(ran)) {
            fail(text + " read or wrote outside the lists" +
                     (want.refused ? ": " + badOf(call) + " is not a vertex, so " +
                                         refuseText(want) + " before touching a list"
                                   : ""),
                 call.name + " read or wrote outside the lists");
            return false;
        }
        if (ran.how == Ran::How::signalled) {
            fail(text + " crashed (" + signalName(ran.signal) + ")" +
                     (want.refused ? ", but it should " + refuseText(want) : ""),
                 call.name + " crashed");
            return false;
        }
        fail(text + " could not be run (" + ran.reason + ")", call.name + " could not be run");
        return false;
    }

    static std::string thrownText(const Seen& got)
    {
        if (got.thrown == "out_of_range") {
            return "std::out_of_range(" + inQuotes(got.what) + ")";
        }
        if (got.thrown == "exception") {
            return "an exception other than std::out_of_range, " + inQuotes(got.what);
        }
        return "something that is not a std::exception";
    }

    // A call the model refuses came back from a program that does not stop: returns whether it
    // refused as asked.
    bool thrownOrReturned(const std::size_t k, const Outcome& want, const Seen& got)
    {
        const Call& call = c.calls[k];
        const std::string bad = badOf(call);
        if (program.lists && got.thrown == "out_of_range") {
            if (got.what != want.words) {
                wording.outcome = "fail";
                const std::string where = endDifference(got.what, want.words);
                wording.detail = call.text() + " refuses, but in other words than addEdge's: " +
                                 "it threw std::out_of_range(" + inQuotes(got.what) +
                                 "), where addEdge's words would be " + inQuotes(want.words) +
                                 (where.empty() ? "" : "; it threw " + where);
                wording.hiddenDetail = call.name + " refuses, but in other words than addEdge's";
            }
            return true;
        }
        if (!got.thrown.empty()) {
            fail(named(k) + " threw " + thrownText(got) + ", but " + bad +
                     " is not a vertex: " + refuseText(want),
                 call.name + " did not refuse a bad index as addEdge does");
            return false;
        }
        const std::string returned = got.printed ? "printed" : "returned" + returnedText(got);
        fail(named(k) + " " + returned + ", but " + bad + " is not a vertex: it should " +
                 refuseText(want),
             call.name + " did not refuse a bad index");
        return false;
    }

    static std::string returnedText(const Seen& got)
    {
        return got.returned == "nothing" ? "" : " " + got.returned;
    }

    static std::string answerText(const Call& call, const Outcome& want)
    {
        if (call.name == "hasEdge" || call.name == "removeEdge") {
            return std::string("return ") + (want.value != 0 ? "true" : "false");
        }
        if (call.name == "degree") {
            return "return " + std::to_string(want.value);
        }
        return "add the edge";
    }

    void compareAnswer(const std::size_t k, const Outcome& want, const Seen& got)
    {
        const Call& call = c.calls[k];
        const std::vector<int>& a = call.arguments;
        if (call.name == "hasEdge" || call.name == "removeEdge") {
            const std::string right = want.value != 0 ? "true" : "false";
            if (got.returned != right) {
                fail(named(k) + " returned " + got.returned + ", but " +
                         joinedText(a[0], a[1], want.value != 0),
                     call.name + " returned a wrong answer");
            }
        } else if (call.name == "degree") {
            if (got.returned != std::to_string(want.value)) {
                fail(named(k) + " returned " + got.returned + ", but it should be " +
                         std::to_string(want.value),
                     "degree returned a wrong answer");
            }
        } else if (call.name.rfind("display", 0) == 0) {
            const std::string difference = firstDifference(got.text, want.printed);
            if (!difference.empty()) {
                fail(call.name + " printed a text whose " + difference,
                     call.name + " printed another text");
            }
        }
    }

    // The lists or the matrix after the k-th call: after a call that changes the graph, against
    // the model's; after one that only reads it or is refused, against what they were before it,
    // so that a fault of the program's addEdge is not laid at this call's door.
    void compareGraph(const std::size_t k, const Model& model, const Observed& observed,
                      const bool refused)
    {
        if (!answer.pass()) {
            return;
        }
        const Seen& got = observed.calls[k];
        const Call& last = c.calls[k];
        const Graph& before = k == 0 ? observed.built : observed.calls[k - 1].after;
        const std::string after = refused ? named(k) + " was refused, yet "
                                          : "after " + named(k) + (c.calls.size() > 1 ? " " : ", ");
        const std::string nothing = ": a refused call changes nothing, so check every vertex "
                                    "before touching " +
                                    std::string(program.lists ? "a list" : "a cell");
        const bool changes = last.name == "removeEdge" || last.name == "addEdge";
        const std::string changed =
            refused ? last.name + " changed the " + (program.lists ? "lists" : "matrix") +
                          " though it refused"
            : !changes ? last.name + " changed the " + (program.lists ? "lists" : "matrix")
                       : std::string("the ") + (program.lists ? "lists" : "matrix") + " after " +
                             last.name + (program.lists ? " are" : " is") + " not as " +
                             (program.lists ? "they" : "it") + " should be";
        const std::string unchanged = !changes && !refused
                                          ? ": " + last.name +
                                                " only reads the graph, so it leaves it as "
                                                "it found it"
                                          : "";
        const std::string shown = program.lists ? "lists" : "matrix";
        if (!got.after.reported) {
            fail("the " + shown + " after " + named(k) + (program.lists ? " were" : " was") +
                     " not reported",
                 "the " + shown + " after " + last.name + (program.lists ? " were" : " was") +
                     " lost");
            return;
        }
        const auto vertices = static_cast<std::size_t>(c.vertices);
        const bool whole =
            before.reported &&
            (program.lists ? before.lists.size() == vertices
                           : before.matrix.size() == vertices &&
                                 std::all_of(before.matrix.begin(), before.matrix.end(),
                                             [&](const std::vector<int>& row) {
                                                 return row.size() == vertices;
                                             }));
        const bool asBefore = (refused || !changes) && whole;
        if (program.lists) {
            const auto& want = asBefore ? before.lists : model.adjacencyLists();
            const auto& seen = got.after.lists;
            if (seen.size() != want.size()) {
                fail(after + "there are " + std::to_string(seen.size()) +
                         " lists, but there should be " + std::to_string(want.size()),
                     "the number of lists after " + last.name + " is wrong");
                return;
            }
            for (std::size_t vertex = 0; vertex < want.size(); ++vertex) {
                if (!sameList(seen[vertex], want[vertex])) {
                    const int u = last.arguments.empty() ? -1 : last.arguments[0];
                    const int v = last.arguments.size() < 2 ? -1 : last.arguments[1];
                    const bool untouched = last.name == "removeEdge" &&
                                           static_cast<int>(vertex) != u &&
                                           static_cast<int>(vertex) != v;
                    fail(after + "vertex " + std::to_string(vertex) + "'s list holds " +
                             listText(seen[vertex], weighted) + ", but it should hold " +
                             listText(want[vertex], weighted) +
                             (refused     ? nothing
                              : untouched ? ": " + touchedText(u, v) +
                                                ", so this one is as addEdge built it"
                                          : unchanged),
                         changed);
                    return;
                }
            }
            return;
        }
        const auto& want = asBefore ? before.matrix : model.matrix();
        const auto& seen = got.after.matrix;
        if (seen.size() < want.size()) {
            fail("the matrix after " + named(k) + " was not reported whole: it has " +
                     std::to_string(seen.size()) + " rows, not " + std::to_string(want.size()),
                 "the matrix after " + last.name + " was lost");
            return;
        }
        for (std::size_t i = 0; i < want.size(); ++i) {
            for (std::size_t j = 0; j < want.size(); ++j) {
                const int cell = j < seen[i].size() ? seen[i][j] : -1;
                if (cell != want[i][j]) {
                    fail(after + "cell [" + std::to_string(i) + "][" + std::to_string(j) +
                             "] holds " + std::to_string(cell) + ", but it should hold " +
                             std::to_string(want[i][j]) + (refused ? nothing : unchanged),
                         changed);
                    return;
                }
            }
        }
    }

    static std::string touchedText(const int u, const int v)
    {
        return u == v ? "only " + std::to_string(u) + "'s list changes"
                      : "only the lists of " + std::to_string(u) + " and " + std::to_string(v) +
                            " change";
    }

    bool sameList(const std::vector<std::pair<int, int>>& got,
                  const std::vector<std::pair<int, int>>& want) const
    {
        if (got.size() != want.size()) {
            return false;
        }
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (got[i].first != want[i].first || (weighted && got[i].second != want[i].second)) {
                return false;
            }
        }
        return true;
    }

    const Program& program;
    const Case& c;
    bool weighted;
    std::string size;
    std::string graph;
    Part answer;
    Part wording;
};

} // namespace

std::vector<Part> judgeCase(const Program& program, const Case& c, const bool weighted,
                            const Observed& seen, const Ending& ending, const std::string& size)
{
    return Judgement(program, c, weighted, size).judge(seen, ending);
}

Part failedCase(const Case& c, const std::string& why, const std::string& size)
{
    Part part;
    part.outcome = "fail";
    part.detail = why + (size.empty() ? "" : " (" + size + ")") + ": " + c.rule;
    part.hiddenDetail = "a hidden case: " + why + ": " + c.rule;
    return part;
}

} // namespace judge
