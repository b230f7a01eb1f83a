// The comparison of one case with the model (see judgement.h).
#include "judgement.h"

#include <algorithm>
#include <csignal>
#include <optional>

#include "model.h"
#include "wording.h"

namespace judge {

namespace {

// Reads the resolved edges, so the case must have been through resolve. Two edges give "edges 0-1,
// 1-2"; with weights, one gives "edges 0-1 of weight 7".
std::string edgesText(const Case& c, const bool weighted)
{
    if (c.edges.empty()) {
        return "no edges";
    }
    std::string text = "edges ";
    for (const Edge& edge : c.edges) {
        // The first edge is known by its address, which works because the loop variable is a
        // reference into the vector; a copy would put a comma before the first edge too.
        text += (&edge == c.edges.data() ? "" : ", ") + std::to_string(edge.u) + "-" +
                std::to_string(edge.v) + (weighted ? " of weight " + std::to_string(edge.w) : "");
    }
    return text;
}

// Neighbours stand in list order with spaces between them, each as a bracketed pair when weights
// count. An empty list becomes "nothing", so that "holds" in the message still has an object.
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
    // The library's words count however the process ended, even if it went on to exit; the two
    // signals count without any words.
    return libraryWords(ran.err) ||
           (ran.how == Ran::How::signalled && (ran.signal == 4 || ran.signal == 5));
}

// Judges one case by making its calls on a Model and comparing each result, and the graph after
// it, with what the program reported. `judge` drives the other methods and stops at the first
// fault. They share two results: `answer`, which `fail` sets, and `wording`, for a refusal made in
// other words than addEdge's. The case must be resolved first, and the program and case must
// outlive the object, which holds references to them.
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
        // The model starts from the resolved vertex count and the case's edges, added in the order
        // written, which is also the order that decides how neighbours stand in a list.
        Model model(program, c.vertices, weighted);
        for (const Edge& edge : c.edges) {
            model.add(edge.u, edge.v, edge.w);
        }
        // Both parts start afresh, as passing ones: the loop below runs only while `answer`
        // passes, and `fail` acts only on a passing answer.
        answer = Part{};
        // Asked before any call is applied. It works on its own copy, so the model used below
        // still holds the graph as built.
        const bool refusal = refusalCase(model);
        wording = Part{};
        wording.part = "wording";
        bool refused = false;
        std::size_t last = 0;
        if (!seen.problem.empty()) {
            fail(seen.problem, seen.problem);
        }
        // The loop ends at the first fault, because after it the program's graph may differ from
        // the model's and later results would say nothing about the later calls.
        for (std::size_t k = 0; k < c.calls.size() && answer.pass(); ++k) {
            const Call& call = c.calls[k];
            last = k;
            // Each call is applied exactly once and in order, before any check, since the model
            // carries its changes forward: a hasEdge after a removeEdge is judged on the smaller
            // graph.
            const Outcome want = model.apply(call);
            // The report has no entry for this call, so the process ended before the call began:
            // while building the graph if it is the first, otherwise between two calls. With a
            // text in `when`, `ended` cannot return true, so its result is not needed.
            if (k >= seen.calls.size()) {
                ended(k, want, ending,
                      k == 0 ? "addEdge, building the graph for " : "the program, before ");
                break;
            }
            const Seen& got = seen.calls[k];
            // A guard stopped the call: that is its fault, whatever else the report says.
            const bool search = call.name == "bfsOrder";
            if (const std::string touched = guardText(got.guard, c.vertices, search);
                !touched.empty()) {
                // If the model refuses the call, the bad index explains why the guard was touched,
                // so that is said first; a queue that takes vertices twice is suggested only for a
                // search that should have answered.
                fail(named(k) + " " + touched +
                         (want.refused
                              ? ": " + badOf(call) + " is not a vertex, so " + refuseText(want) +
                                    ", before touching " + (program.lists ? "a list" : "a cell")
                          : search ? searchHint(got.guard)
                                   : ""),
                     call.name + " " + touched);
                break;
            }
            // The call began but did not come back. For a matrix program this is what a proper
            // refusal looks like, as it exits with status 1; then the graph is still checked,
            // since a refusal must leave it unchanged.
            if (!got.came) {
                refused = ended(k, want, ending, "");
                if (refused) {
                    compareGraph(k, model, seen, true);
                }
                break;
            }
            // The call came back although the model refuses it, which is right only for a lists
            // program that threw. Judging stops here in either case, so calls written after a
            // refused one are not looked at.
            if (want.refused) {
                refused = thrownOrReturned(k, want, got);
                if (refused) {
                    compareGraph(k, model, seen, true);
                }
                break;
            }
            // Here the model has an answer, so an exception of any kind is a fault,
            // std::out_of_range included.
            if (!got.thrown.empty()) {
                fail(named(k) + " threw " + thrownText(got) + ", but it should " +
                         answerText(call, want),
                     call.name + " refused a call it should answer");
                break;
            }
            // The answer comes before the graph: compareGraph does nothing once `answer` has
            // failed, so a wrong return value is reported rather than the change that came with
            // it.
            compareAnswer(k, want, got, model);
            compareGraph(k, model, seen, false);
        }
        // The library's check stopped a read or write outside the lists, and the program went on.
        if (answer.pass() && program.lists && libraryWords(ending.ran.err)) {
            fail(named(last) + " " + caughtText, c.calls[last].name + " " + caughtText);
        }
        // A matrix program that refused has already exited with status 1, so the normal end is
        // asked for only when nothing was refused. It takes all three: a report with its end, an
        // exit, and status 0.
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
        // The answer part comes first, and the wording part follows only when the last call is one
        // to refuse, so the number of parts depends on the case, not on how the program did.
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
        // The rule goes to both texts, but the graph only to `detail`; `hiddenDetail` is the one
        // for a hidden case and gets no edges or size here.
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
        // The model comes in by value because apply may change it. Each pass overwrites the flag,
        // so the last call alone decides; a case without calls gives false.
        bool refusedLast = false;
        for (const Call& call : c.calls) {
            refusedLast = model.apply(call).refused;
        }
        return refusedLast;
    }

    // The vertex count is written out for lists only, as in "5 vertices, edges 0-1"; for a matrix
    // the reader learns it from `size`, when that is given.
    std::string graphText() const
    {
        return (size.empty() ? "" : size + ", ") +
               (program.lists ? std::to_string(c.vertices) + " vertices, " + graph : graph);
    }

    // The k-th call as the lines name it: with its place when the case makes several.
    std::string named(const std::size_t k) const
    {
        // The comma at the end closes the aside, so callers go on with a space and a verb. A lone
        // call has no comma, which compareGraph allows for when it begins its sentence.
        return c.calls.size() > 1 ? placeText(k) + ", " + c.calls[k].text() + ","
                                  : c.calls[k].text();
    }

    // The first fault is kept and later ones are dropped, so the order of the checks decides what
    // is reported: a more telling cause has to be tested before its consequences. `wording` is not
    // touched.
    void fail(const std::string& detail, const std::string& hiddenDetail)
    {
        if (answer.pass()) {
            answer.outcome = "fail";
            answer.detail = detail;
            answer.hiddenDetail = hiddenDetail;
        }
    }

    // Completes "the program ended after ..., ". The exit text can carry status 0, since judge
    // also asks for it when the report lacks its end.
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

    // Takes the first argument outside 0 to V - 1: with 5 vertices, hasEdge(7, -1) gives "7". The
    // "?" is for a call whose arguments are all vertices.
    std::string badOf(const Call& call) const
    {
        for (const int a : call.arguments) {
            if (a < 0 || a >= c.vertices) {
                return std::to_string(a);
            }
        }
        return "?";
    }

    // The two representations refuse in different ways: lists throw std::out_of_range, a matrix
    // program writes the words on standard error and exits with status 1. `ended` and
    // `thrownOrReturned` test for the same two ways.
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
        // An empty `when` means the call itself was running, and it is named with its place;
        // otherwise the sentence begins with what was running instead, as in "addEdge, building
        // the graph for degree(0)".
        const std::string text = when + (when.empty() ? named(k) : call.text());
        if (ran.how == Ran::How::timeLimit) {
            // The queue is suspected only if the search itself was running and had an answer to
            // give.
            fail(text + " did not return within " + std::to_string(ending.timeLimit) + " s" +
                     (call.name == "bfsOrder" && when.empty() && !want.refused ? searchHint("time")
                                                                               : ""),
                 call.name + " did not return within the time limit");
            return false;
        }
        if (ran.how == Ran::How::exited) {
            // An exit is the refusal asked for only when all four hold: the model refuses, the
            // program has a matrix, the status is 1, and the call itself was running. A lists
            // program that exits is at fault even on a bad index, because it should throw.
            if (want.refused && !program.lists && ran.code == 1 && when.empty()) {
                // Other words do not spoil the refusal: the wording part fails, true is still
                // returned, and `answer` goes on passing unless the graph turns out changed.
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
        // A fault in the lists' call on a vertex they do not have is a read outside them, where
        // the library checks no index of that kind (libc++'s std::vector<bool>, say).
        const bool faulted =
            ran.how == Ran::How::signalled && (ran.signal == SIGSEGV || ran.signal == SIGBUS);
        // This must come before the plain crash below: a library check may stop the process with a
        // signal, which would otherwise be reported as a crash without its cause.
        if (libraryStopped(ran) || (program.lists && want.refused && faulted)) {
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

    // Expects that something was thrown: any kind other than the two named, an empty one included,
    // falls through to the last text.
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
        // Only a lists program refuses by throwing. A matrix program that throws std::out_of_range
        // falls to the next test, and is at fault even with the right words.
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
        // What a printing call wrote is not repeated. For the others returnedText brings its own
        // leading space, giving "returned true", or plain "returned" when there was no value.
        const std::string returned = got.printed ? "printed" : "returned" + returnedText(got);
        fail(named(k) + " " + returned + ", but " + bad + " is not a vertex: it should " +
                 refuseText(want),
             call.name + " did not refuse a bad index");
        return false;
    }

    // What a search that runs out of room or time most likely did, and how to mend it.
    static std::string searchHint(const std::string& guard)
    {
        const std::string mend = "mark each vertex as it joins the queue, and queue none that is "
                                 "marked";
        if (guard == "memory") {
            return ": a vertex already reached was queued again: " + mend;
        }
        if (guard == "column") {
            return ": if a vertex already reached was queued again, the queue outgrew its places; "
                   "marked as it joins the queue, each vertex joins it once, so vertexCount places "
                   "are enough";
        }
        // `ended` passes this word itself for a search stopped at the time limit; the text says
        // "may have" because a time limit alone does not show what the search was doing.
        if (guard == "time") {
            return ": a vertex already reached may have been queued again, so that the queue "
                   "never empties: " +
                   mend;
        }
        return "";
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
        if (call.name == "bfsOrder") {
            return "reach " + orderText(want.order);
        }
        return "add the edge";
    }

    // Chooses the comparison by the call's name. A name that matches none of these, such as
    // addEdge, has no answer to compare and is judged by compareGraph alone.
    void compareAnswer(const std::size_t k, const Outcome& want, const Seen& got,
                       const Model& model)
    {
        const Call& call = c.calls[k];
        const std::vector<int>& a = call.arguments;
        if (call.name == "bfsOrder") {
            compareOrder(k, want, got, model);
        } else if (call.name == "hasEdge" || call.name == "removeEdge") {
            // The report holds the value as text, so the expected one is put into the same words
            // before comparing; in the model any value but 0 means true.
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
            // Reached for every name that begins with "display", since rfind from position 0 looks
            // nowhere else. An empty difference means that the two texts agree.
            const std::string difference = firstDifference(got.text, want.printed);
            if (!difference.empty()) {
                fail(call.name + " printed a text whose " + difference,
                     call.name + " printed another text");
            }
        }
    }

    // The first `count` vertices of `order`, all of them by default.
    static std::string orderText(const std::vector<int>& order,
                                 const std::size_t count = std::string::npos)
    {
        // The default count is the largest size_t, so the order's own size ends the loop. With a
        // count of 2, the order 0 2 1 gives "0 2".
        std::string text;
        for (std::size_t i = 0; i < order.size() && i < count; ++i) {
            text += (i == 0 ? "" : " ") + std::to_string(order[i]);
        }
        return text;
    }

    // "in 0's list" or "in row 0", where a search reads u's neighbours.
    std::string whereRead(const int u) const
    {
        return program.lists ? "in " + std::to_string(u) + "'s list"
                             : "in row " + std::to_string(u);
    }

    // The vertices bfsOrder reached, from what it returned and left in its order, or nullopt
    // once a fault is said: Lirvane's order is the vector returned; Mordix's, the first `count`
    // places of `order`, and the places after them left as they were.
    std::optional<std::vector<long long>> reachedOf(const std::size_t k, const Seen& got)
    {
        const std::string call = named(k);
        if (!got.ordered) {
            fail("the order after " + call + " was not reported", "the order was lost");
            return std::nullopt;
        }
        long long count = 0;
        // At most 18 digits stay below 10^18, so the conversion cannot overflow a long long.
        // Longer or other texts leave `counted` false and `count` 0, which matters for the matrix
        // only.
        const bool counted = isDigits(got.returned) && got.returned.size() <= 18;
        if (counted) {
            count = std::stoll(got.returned);
        }
        std::vector<long long> reached;
        // Lists need no count, as the returned vector has its own length. A place without a value
        // becomes -1, which compareOrder then reports as no vertex.
        if (program.lists) {
            for (const auto& place : got.order) {
                reached.push_back(place.value_or(-1));
            }
            return reached;
        }
        const auto places = static_cast<long long>(c.vertices);
        if (!counted || count > places) {
            fail(call + " returned " + got.returned + ", but order has room for " +
                     std::to_string(places) + " vertices, and a search reaches each vertex once",
                 "bfsOrder returned more vertices than the graph has");
            return std::nullopt;
        }
        // Bounded by the graph and by the report, so a shorter report is not read past its end;
        // the places it lacks show up in compareOrder as vertices not reached.
        for (long long i = 0; i < places && i < static_cast<long long>(got.order.size()); ++i) {
            const auto& place = got.order[static_cast<std::size_t>(i)];
            // A place without a value was not written. With a count of 3, a report of 0, 1 and
            // then nothing fails at order[2].
            if (i < count && !place) {
                fail(call + " returned " + std::to_string(count) + ", but left order[" +
                         std::to_string(i) + "] unwritten",
                     "bfsOrder left a place of the order unwritten");
                return std::nullopt;
            }
            // The reverse rule: from the count on, every place must still be unwritten, so a
            // vertex in order[3] after a count of 3 is a fault even if it is a right one.
            if (i >= count && place) {
                fail(call + " wrote order[" + std::to_string(i) + "] = " + std::to_string(*place) +
                         ", past the " + std::to_string(count) +
                         " vertices it returned: it writes nothing of order past that count",
                     "bfsOrder wrote past the count it returned");
                return std::nullopt;
            }
            if (i < count) {
                reached.push_back(*place);
            }
        }
        return reached;
    }

    // The order bfsOrder reached against the model's: each vertex once, the start first, only
    // vertices joined to it, every one of them, and one distance after another with each vertex's
    // neighbours taken in the representation's order.
    void compareOrder(const std::size_t k, const Outcome& want, const Seen& got, const Model& model)
    {
        // The checks build on one another: range, no repeats, start first, joined to the start,
        // and last the order itself. Moving one up could index `seen` or `distance` with a number
        // that is no vertex, or give a misleading reason.
        const auto reachedOrNot = reachedOf(k, got);
        if (!reachedOrNot) {
            return;
        }
        const std::vector<long long>& reached = *reachedOrNot;
        const std::string call = named(k);
        const int start = c.calls[k].arguments[0];
        const std::string from = std::to_string(start);
        const std::vector<int> distance = model.distances(start);
        const auto vertices = static_cast<long long>(c.vertices);
        std::vector<bool> seen(static_cast<std::size_t>(c.vertices), false);
        for (std::size_t i = 0; i < reached.size(); ++i) {
            const long long vertex = reached[i];
            // Tested as long long, before the value serves as an index or is narrowed to int
            // further down.
            if (vertex < 0 || vertex >= vertices) {
                fail(call + " returned " + std::to_string(vertex) + " in place " +
                         std::to_string(i) + " of its order, which is no vertex: the vertices " +
                         "are 0 to " + std::to_string(vertices - 1),
                     "bfsOrder returned a vertex the graph does not have");
                return;
            }
            if (seen[static_cast<std::size_t>(vertex)]) {
                fail(call + " reached " + std::to_string(vertex) +
                         " twice: a vertex already in the queue is not added again",
                     "bfsOrder reached a vertex twice");
                return;
            }
            seen[static_cast<std::size_t>(vertex)] = true;
        }
        if (reached.empty() || reached[0] != start) {
            fail(call +
                     (reached.empty() ? " reached nothing"
                                      : " reached " + std::to_string(reached[0]) + " first") +
                     ", but a search reaches its start first, at distance 0",
                 "bfsOrder did not reach its start first");
            return;
        }
        for (const long long vertex : reached) {
            // A negative distance marks a vertex that no path joins to the start.
            if (distance[static_cast<std::size_t>(vertex)] < 0) {
                fail(call + " reached " + std::to_string(vertex) + ", which no path joins to " +
                         from,
                     "bfsOrder reached a vertex no path joins to the start");
                return;
            }
        }
        // Finds the first place where the two orders differ. The checks above leave only distinct
        // vertices joined to the start, so `reached` cannot be longer than the right order, and
        // only a missing vertex needs a test.
        const std::vector<int>& right = want.order;
        for (std::size_t i = 0; i < right.size(); ++i) {
            const int a = right[i];
            // All earlier places agreed, so the first i vertices of the right order are also the
            // ones the program reached.
            if (i == reached.size()) {
                fail(call + " reached " + orderText(right, i) + " and stopped, but " +
                         std::to_string(a) + " is joined to " + from + " too, at distance " +
                         std::to_string(distance[a]) +
                         ": a search reaches every vertex that a path joins to its start",
                     "bfsOrder did not reach every vertex that a path joins to the start");
                return;
            }
            const auto b = static_cast<int>(reached[i]);
            if (a == b) {
                continue;
            }
            // With 1 and 2 at distance 1 and 3 at distance 2, the order 0 1 3 2 differs at place
            // 2, where b = 3 is farther than a = 2. A nearer b cannot occur: it would stand
            // earlier in the right order, where both agree, and so be a repeat.
            if (distance[b] > distance[a]) {
                fail(call + " reached " + std::to_string(b) + ", at distance " +
                         std::to_string(distance[b]) + " from " + from + ", before " +
                         std::to_string(a) + ", at distance " + std::to_string(distance[a]) +
                         ": breadth first reaches every vertex at one distance before any "
                         "farther one",
                     "bfsOrder did not search breadth first");
                return;
            }
            // Both at one distance: the vertex whose neighbours name each first decides.
            const int byA = firstNaming(right, a, model);
            const int byB = firstNaming(right, b, model);
            const std::string before =
                " reached " + std::to_string(b) + " before " + std::to_string(a) + ", but ";
            // Both were met first from the same vertex, so its neighbours were taken in the wrong
            // order: with edges 0-1 and 0-2, the order 0 2 1 gives a = 1 and b = 2, both named
            // first by 0.
            if (byA == byB) {
                fail(call + before + std::to_string(a) + " stands before " + std::to_string(b) +
                         " " + whereRead(byA) +
                         (program.lists ? "" : ", where neighbours are taken by increasing index"),
                     "bfsOrder took a vertex's neighbours in another order");
            } else {
                // Different vertices named them, so the queue was not first in, first out: with
                // edges 0-1, 0-2, 1-3 and 2-4, the order 0 1 2 4 3 gives a = 3, named by 1, and b
                // = 4, named by 2, though 1 is read before 2.
                fail(call + before + std::to_string(a) + " is met first " + whereRead(byA) +
                         ", read before " + (program.lists ? "" : "row ") + std::to_string(byB) +
                         (program.lists ? "'s, where " : ", where ") + std::to_string(b) +
                         " is met first: the queue gives up its vertices in the order they "
                         "joined it",
                     "bfsOrder took the queue's vertices in another order");
            }
            // Whatever the reason, the first difference ends the comparison; the places after it
            // would mostly follow from it.
            return;
        }
    }

    // The first vertex of `order` among whose neighbours `v` stands.
    static int firstNaming(const std::vector<int>& order, const int v, const Model& model)
    {
        // Going through the vertices in search order finds the one from which `v` joined the
        // queue. A loop on `v` itself does not count, and `v` comes back when no other vertex
        // names it.
        for (const int u : order) {
            const std::vector<int> next = model.neighbours(u);
            if (u != v && std::find(next.begin(), next.end(), v) != next.end()) {
                return u;
            }
        }
        return v;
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
        // The k-th call must be in the report; judge makes sure of that before it comes here.
        const Seen& got = observed.calls[k];
        const Call& last = c.calls[k];
        // The state to compare with is the graph as built for the first call, and for a later one
        // the graph reported after the call before it.
        const Graph& before = k == 0 ? observed.built : observed.calls[k - 1].after;
        const std::string after = refused ? named(k) + " was refused, yet "
                                          : "after " + named(k) + (c.calls.size() > 1 ? " " : ", ");
        const std::string nothing = ": a refused call changes nothing, so check every vertex "
                                    "before touching " +
                                    std::string(program.lists ? "a list" : "a cell");
        // These two names alone may change the graph; every other call is held to leaving it as it
        // was.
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
        // Without a reported graph nothing can be compared, and its absence is itself a fault,
        // even after a right answer.
        if (!got.after.reported) {
            fail("the " + shown + " after " + named(k) + (program.lists ? " were" : " was") +
                     " not reported",
                 "the " + shown + " after " + last.name + (program.lists ? " were" : " was") +
                     " lost");
            return;
        }
        const auto vertices = static_cast<std::size_t>(c.vertices);
        // The earlier state can serve as a standard only if it was reported in full size: V lists,
        // or V rows of V cells each. That also makes the indexing below hold for it.
        const bool whole =
            before.reported &&
            (program.lists ? before.lists.size() == vertices
                           : before.matrix.size() == vertices &&
                                 std::all_of(before.matrix.begin(), before.matrix.end(),
                                             [&](const std::vector<int>& row) {
                                                 return row.size() == vertices;
                                             }));
        // When the earlier report is not whole, the model's graph is the standard even for a call
        // that was refused or only reads.
        const bool asBefore = (refused || !changes) && whole;
        if (program.lists) {
            const auto& want = asBefore ? before.lists : model.adjacencyLists();
            const auto& seen = got.after.lists;
            // Equal lengths are needed before the loop, which uses one index for both.
            if (seen.size() != want.size()) {
                fail(after + "there are " + std::to_string(seen.size()) +
                         " lists, but there should be " + std::to_string(want.size()),
                     "the number of lists after " + last.name + " is wrong");
                return;
            }
            for (std::size_t vertex = 0; vertex < want.size(); ++vertex) {
                if (!sameList(seen[vertex], want[vertex])) {
                    // A missing argument becomes -1, which equals no vertex, so the comparisons
                    // below stay valid for calls with fewer than two arguments.
                    const int u = last.arguments.empty() ? -1 : last.arguments[0];
                    const int v = last.arguments.size() < 2 ? -1 : last.arguments[1];
                    // removeEdge(0, 1) may change the lists of 0 and 1 alone. A difference in
                    // vertex 3's list therefore gets its own explanation, while one in list 0 is
                    // told without it.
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
        // Rows are counted first, so that seen[i] exists for every row compared below.
        if (seen.size() < want.size()) {
            fail("the matrix after " + named(k) + " was not reported whole: it has " +
                     std::to_string(seen.size()) + " rows, not " + std::to_string(want.size()),
                 "the matrix after " + last.name + " was lost");
            return;
        }
        for (std::size_t i = 0; i < want.size(); ++i) {
            for (std::size_t j = 0; j < want.size(); ++j) {
                // A row that was cut short gives -1 for its missing cells instead of being read
                // past its end.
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

    // For an edge from a vertex to itself both ends are one list, so the sentence names it once.
    static std::string touchedText(const int u, const int v)
    {
        return u == v ? "only " + std::to_string(u) + "'s list changes"
                      : "only the lists of " + std::to_string(u) + " and " + std::to_string(v) +
                            " change";
    }

    // Order counts as well as content: the same neighbours in another order make another list. A
    // difference in weight matters only when the case is judged with weights.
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
    // Set through `fail`, so it holds the first fault found, and reset at the start of `judge`.
    Part answer;
    // Set directly where a refusal is recognised, not through `fail`, so that a refusal in other
    // words can fail here while `answer` passes.
    Part wording;
};

} // namespace

// Each call makes a Judgement for this case alone, so nothing carries over between cases. `c` must
// already be resolved, since the vertex count, edges and arguments are read as numbers.
std::vector<Part> judgeCase(const Program& program, const Case& c, const bool weighted,
                            const Observed& seen, const Ending& ending, const std::string& size)
{
    return Judgement(program, c, weighted, size).judge(seen, ending);
}

// Makes a failing part without any report to compare. `why` goes word for word into the hidden
// text too, whereas `size` is put only into `detail`, so a caller must keep out of `why` what a
// hidden case should not show.
Part failedCase(const Case& c, const std::string& why, const std::string& size)
{
    Part part;
    part.outcome = "fail";
    part.detail = why + (size.empty() ? "" : " (" + size + ")") + ": " + c.rule;
    part.hiddenDetail = "a hidden case: " + why + ": " + c.rule;
    return part;
}

} // namespace judge
