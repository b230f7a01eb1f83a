// The judge on its own, without a runner: observations written by hand, as a runner would write
// them, right and wrong, and the verdicts they must get, written out.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cases.h"
#include "json.h"
#include "judgement.h"
#include "model.h"
#include "observations.h"
#include "wording.h"

namespace {

using judge::Case;
using judge::Ending;
using judge::Part;
using judge::Ran;

// The tests rely on the table's order: lists first, matrix second.
const judge::Program& lirvane()
{
    return __graphs::table::programs[0];
}

const judge::Program& mordix()
{
    return __graphs::table::programs[1];
}

// A matrix line gives no number of vertices, so `vertices` supplies it and turns V into a number:
// with 4, hasEdge(0, V) becomes hasEdge(0, 4). What resolve returns is dropped here, so the lines
// given must have edges that fit.
Case parsed(const judge::Program& program, const std::string& line, const int vertices = 4)
{
    Case c = judge::parseCase(program, line);
    judge::resolve(c, vertices);
    return c;
}

// With no arguments this is a clean end: status 0 and nothing on standard error. A matrix refusal
// is exited(1, words).
Ran exited(const int code, const std::string& err = "")
{
    Ran ran;
    ran.how = Ran::How::exited;
    ran.code = code;
    ran.err = err;
    return ran;
}

// `err` carries what a library prints before it aborts, which the judge uses to tell a failed
// check from another crash.
Ran signalled(const int signal, const std::string& err = "")
{
    Ran ran;
    ran.how = Ran::How::signalled;
    ran.signal = signal;
    ran.err = err;
    return ran;
}

Ran timedOut()
{
    Ran ran;
    ran.how = Ran::How::timeLimit;
    return ran;
}

// Runs one case through the judge as if a runner had written `observed`. The 5 is the time limit
// in seconds that the messages quote. The result has one part for a call that should answer, and a
// second, "wording", for one that should refuse. `weighted` decides whether entries are read and
// spoken of as pairs.
std::vector<Part> judged(const judge::Program& program, const std::string& line,
                         const std::string& observed, const Ran& ran = exited(0),
                         const bool weighted = false)
{
    return judge::judgeCase(program, parsed(program, line), weighted,
                            judge::parseObserved(observed, false, program.lists), Ending{ran, 5});
}

// The start of a case line, ending just after a separator so that a test appends its calls and its
// rule.
const std::string shippedLists = "4 | 0-1 0-2 1-2 2-3 | ";
// The same graph without a number of vertices, which the matrix has fixed at build time.
const std::string shippedMatrix = "0-1 0-2 1-2 2-3 | ";
// What a runner reports for that graph: the number of lists, then the entries of each vertex in
// the order they were added. Vertex 2 has 0 1 3.
const std::string listsAsShipped = "lists 4|1 2|0 2|0 1 3|2\n";
// The same edges as rows of cells. Each edge sets two: 2-3 is the last cell of row 2 and the third
// of row 3.
const std::string matrixAsShipped = "matrix 0 1 1 0|1 0 1 0|1 1 0 1|0 0 1 0\n";

// The adds give 0: (1, 5) (2, 3) (1, 7), 1: (0, 5) (0, 7) and 2: (0, 3) (2, 9) (2, 9). Removing
// 0-1 takes the copy of weight 5 from both ends, and removing 2-2 takes both nines.
TEST(JudgeModel, RemovesTheFirstCopyAndBothEntriesOfASelfLoop)
{
    judge::Model model(lirvane(), 3, true);
    model.add(0, 1, 5);
    model.add(0, 2, 3);
    model.add(0, 1, 7);
    model.add(2, 2, 9);
    // The line's own graph is "-", no edges, because only its call is used: the model was filled
    // by hand above.
    EXPECT_EQ(model.apply(parsed(lirvane(), "3 | - | removeEdge(0, 1) | r").calls[0]).value, 1);
    EXPECT_EQ(model.apply(parsed(lirvane(), "3 | - | removeEdge(2, 2) | r").calls[0]).value, 1);
    const std::vector<std::vector<std::pair<int, int>>> want = {
        {{2, 3}, {1, 7}}, {{0, 7}}, {{0, 3}}};
    EXPECT_EQ(model.adjacencyLists(), want);
    EXPECT_EQ(model.apply(parsed(lirvane(), "3 | - | degree(0) | r").calls[0]).value, 2);
    // A space follows every entry, the last one too, so each printed line ends in a space before
    // its line end.
    EXPECT_EQ(model.apply(parsed(lirvane(), "3 | - | displayAdjList() | r").calls[0]).printed,
              "0: (2, 3) (1, 7) \n1: (0, 7) \n2: (0, 3) \n");
}

// In row 1 the self-loop sets cell 1 and the edge to 0 sets cell 0, so the degree is 2. Adding 0-1
// twice sets the same cells again, so a single removal, even with its ends swapped, leaves no
// edge.
TEST(JudgeModel, MatrixCountsASelfLoopOnceAndKeepsNoRepeat)
{
    judge::Model model(mordix(), 4, false);
    model.add(1, 1, 1);
    model.add(0, 1, 1);
    model.add(0, 1, 1);
    EXPECT_EQ(model.apply(parsed(mordix(), "- | degree(1) | r").calls[0]).value, 2);
    EXPECT_EQ(model.apply(parsed(mordix(), "- | removeEdge(1, 0) | r").calls[0]).value, 1);
    EXPECT_EQ(model.apply(parsed(mordix(), "- | hasEdge(0, 1) | r").calls[0]).value, 0);
}

// The two programs refuse differently. The lists name only the first bad vertex, here -1 and not
// 5, while the matrix repeats both arguments and ends the line.
TEST(JudgeModel, WordsRefusalsAsAddEdgeDoes)
{
    judge::Model lists(lirvane(), 0, false);
    // With no vertices there is no valid range to print, so the words say that instead of naming
    // one.
    EXPECT_EQ(lists.apply(parsed(lirvane(), "0 | - | hasEdge(-1, 5) | r", 0).calls[0]).words,
              "hasEdge: vertex -1 is out of range; the lists hold no vertices");
    judge::Model matrix(mordix(), 4, false);
    // V is printed as its value, 4, which is one past the last vertex.
    EXPECT_EQ(matrix.apply(parsed(mordix(), "- | removeEdge(0, V) | r").calls[0]).words,
              "Mordix: removeEdge(0, 4): vertex index out of range; valid 0 to 3\n");
}

// A call that should answer gives one part and a call that should refuse gives two, so a refusal
// can be right in what it does and wrong in its words.
TEST(JudgeCompare, RightObservationsPass)
{
    const auto parts = judged(lirvane(), shippedLists + "hasEdge(0, 3) | rule",
                              "call hasEdge\nreturned false\n" + listsAsShipped + "end \n");
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(parts[0].pass());
    // The matrix appears after the call although the program exits: a refusal is also judged on
    // having left the graph unchanged.
    const auto refusal =
        judged(mordix(), shippedMatrix + "hasEdge(0, V) | rule",
               "call hasEdge\n" + matrixAsShipped + "end \n",
               exited(1, "Mordix: hasEdge(0, 4): vertex index out of range; valid 0 to 3\n"));
    ASSERT_EQ(refusal.size(), 2u);
    EXPECT_TRUE(refusal[0].pass());
    EXPECT_TRUE(refusal[1].pass());
    EXPECT_EQ(refusal[1].part, "wording");
}

// The report gives two outcomes for one call. If the later one counted, a wrong false could be
// covered by a true written after it, and these lists would then pass.
TEST(JudgeCompare, OnlyTheFirstOutcomeOfACallCounts)
{
    const auto parts = judged(lirvane(), "3 | 0-1 | removeEdge(0, 1) | r",
                              "call removeEdge\nreturned false\nreturned true\nlists 3|||\n"
                              "end \n");
    EXPECT_EQ(parts[0].detail, "removeEdge(0, 1) returned false, but 0 and 1 are joined (3 "
                               "vertices, edges 0-1): r");
}

TEST(JudgeCompare, BytesAfterTheEndMarkFail)
{
    // As a handler that a hand-in registers with atexit could append to a right report.
    const auto parts = judged(lirvane(), "3 | 0-1 | removeEdge(0, 1) | r",
                              "call removeEdge\nreturned true\nlists 3|||\nend \n"
                              "call removeEdge\nreturned true\n");
    // The report up to its end mark is right by itself, so only the bytes behind it can make this
    // fail.
    EXPECT_EQ(parts[0].outcome, "fail");
    // The 30 bytes are the two extra lines with their line ends: 16 for the call and 14 for the
    // outcome.
    EXPECT_EQ(parts[0].detail, "the runner's report goes on for 30 bytes after its end, after "
                               "the last call had returned: a handler at exit or a late write "
                               "reported what no call returned (3 vertices, edges 0-1): r");
}

// With two copies of 0-1, the first removal rightly leaves "3|1|0|", one copy. The second then
// returns false while that copy is still there. Both calls read the same, so the message has to
// say which one it means.
TEST(JudgeCompare, TheFailingCallOfSeveralIsNamedByItsPlace)
{
    const auto parts = judged(lirvane(), "3 | 0-1 0-1 | removeEdge(0, 1) removeEdge(0, 1) | r",
                              "call removeEdge\nreturned true\nlists 3|1|0|\n"
                              "call removeEdge\nreturned false\nlists 3|1|0|\nend \n");
    EXPECT_EQ(parts[0].detail, "the second call, removeEdge(0, 1), returned false, but 0 and 1 "
                               "are joined (3 vertices, edges 0-1, 0-1): r");
}

// Vertex 0 still has the neighbours 1 and 2, but in the other order. Lists are compared in order,
// so a call that sorts or reverses one has changed the graph.
TEST(JudgeCompare, AGraphChangedByACallThatOnlyReadsFails)
{
    const auto parts = judged(lirvane(), shippedLists + "hasEdge(0, 1) | r",
                              "call hasEdge\nreturned true\nlists 4|2 1|0 2|0 1 3|2\nend \n");
    EXPECT_EQ(parts[0].detail, "after hasEdge(0, 1), vertex 0's list holds 2 1, but it should "
                               "hold 1 2: hasEdge only reads the graph, so it leaves it as it "
                               "found it (4 vertices, edges 0-1, 0-2, 1-2, 2-3): r");
    // The hidden form keeps the function, the kind of fault and the rule, but leaves out
    // arguments, graph and entries, which would give the case away.
    EXPECT_EQ(parts[0].hiddenDetail, "a hidden case: hasEdge changed the lists: r");
}

// Only the answer is wrong here, the lists being as shipped. The message therefore explains it by
// the graph, that 0 and 3 are not joined, before it gives the rule.
TEST(JudgeCompare, AWrongAnswerSaysWhatInGraphTermsAndTheRule)
{
    const auto parts = judged(lirvane(), shippedLists + "hasEdge(0, 3) | the rule",
                              "call hasEdge\nreturned true\n" + listsAsShipped + "end \n");
    EXPECT_FALSE(parts[0].pass());
    EXPECT_EQ(parts[0].detail, "hasEdge(0, 3) returned true, but 0 and 3 are not joined (4 "
                               "vertices, edges 0-1, 0-2, 1-2, 2-3): the rule");
    EXPECT_EQ(parts[0].hiddenDetail, "a hidden case: hasEdge returned a wrong answer: the rule");
}

// Three refusals with the right effect and the wrong words. The first part passes each time it is
// checked, and the wording part says how the text differs.
TEST(JudgeCompare, ARefusalInOtherWordsFailsItsWordingOnly)
{
    // The expected line comes first and "sorry" follows it, so the difference can be named as an
    // extra line.
    const auto parts = judged(
        mordix(), shippedMatrix + "degree(V) | r", "call degree\n" + matrixAsShipped + "end \n",
        exited(1, "Mordix: degree(4): vertex index out of range; valid 0 to 3\nsorry\n"));
    EXPECT_TRUE(parts[0].pass());
    EXPECT_FALSE(parts[1].pass());
    EXPECT_EQ(parts[1].detail,
              "degree(4) refuses, but in other words than addEdge's: it wrote \"Mordix: "
              "degree(4): vertex index out of range; valid 0 to 3\" and a line end, then "
              "\"sorry\" and a line end on standard error, where addEdge would write \"Mordix: "
              "degree(4): vertex index out of range; valid 0 to 3\" and a line end; it wrote the "
              "right text, then an extra line: \"sorry\" and a line end (edges 0-1, 0-2, 1-2, "
              "2-3): r");
    // Every character is right except for the missing line end, which still fails the wording.
    const auto unended = judged(
        mordix(), shippedMatrix + "degree(V) | r", "call degree\n" + matrixAsShipped + "end \n",
        exited(1, "Mordix: degree(4): vertex index out of range; valid 0 to 3"));
    EXPECT_EQ(unended[1].detail,
              "degree(4) refuses, but in other words than addEdge's: it wrote \"Mordix: "
              "degree(4): vertex index out of range; valid 0 to 3\" on standard error, where "
              "addEdge would write \"Mordix: degree(4): vertex index out of range; valid 0 to 3\" "
              "and a line end; it wrote the right text without its line end (edges 0-1, 0-2, "
              "1-2, 2-3): r");
    // The lists refuse by exception, so the words compared are those of std::out_of_range and not
    // standard error.
    const auto lists =
        judged(lirvane(), shippedLists + "degree(-1) | r",
               "call degree\nout_of_range vertex -1 is bad\n" + listsAsShipped + "end \n");
    EXPECT_TRUE(lists[0].pass());
    EXPECT_EQ(lists[1].detail, "degree(-1) refuses, but in other words than addEdge's: it threw "
                               "std::out_of_range(\"vertex -1 is bad\"), where addEdge's words "
                               "would be \"degree: vertex -1 is out of range; valid vertices are "
                               "0 to 3\" (4 vertices, edges 0-1, 0-2, 1-2, 2-3): r");
}

// V is 4, no vertex, so returning true fails the behaviour. The wording fails as well, since there
// is no refusal whose words could be compared.
TEST(JudgeCompare, NoRefusalFailsBothParts)
{
    const auto parts = judged(mordix(), shippedMatrix + "hasEdge(0, V) | r",
                              "call hasEdge\nreturned true\n" + matrixAsShipped + "end \n");
    EXPECT_FALSE(parts[0].pass());
    EXPECT_EQ(parts[0].detail,
              "hasEdge(0, 4) returned true, but 4 is not a vertex: it should stop the program as "
              "addEdge does, writing \"Mordix: hasEdge(0, 4): vertex index out of range; valid 0 "
              "to 3\" and a line end on standard error, with exit status 1 (edges 0-1, 0-2, 1-2, "
              "2-3): r");
    EXPECT_FALSE(parts[1].pass());
}

TEST(JudgeCompare, AnEndOtherThanTheRefusalIsNoRefusal)
{
    // Exit status 1 is a refusal only where the model refuses; elsewhere it ends the program.
    const auto early = judged(mordix(), shippedMatrix + "degree(2) | r",
                              "call degree\n" + matrixAsShipped + "end \n", exited(1, "bye\n"));
    // Vertex 2 exists, so the model expects an answer and status 1 is taken as an early end.
    EXPECT_EQ(early[0].detail, "degree(2) ended the program with exit status 1 after writing "
                               "\"bye\" and a line end on standard error (edges 0-1, 0-2, 1-2, "
                               "2-3): r");
    // Here a refusal was due, but a crash does not stand in for it: the message names the signal
    // and then what should have happened.
    const auto crashed = judged(mordix(), shippedMatrix + "removeEdge(0, V) | r",
                                "call removeEdge\n", signalled(11));
    EXPECT_EQ(crashed[0].detail, "removeEdge(0, 4) crashed (SIGSEGV), but it should "
                                 "stop the program as addEdge does, writing \"Mordix: "
                                 "removeEdge(0, 4): vertex index out of range; valid 0 to 3\" "
                                 "and a line end on standard error, with exit status 1 (edges "
                                 "0-1, 0-2, 1-2, 2-3): r");
    // The report is empty, so no call had begun: the crash is put down to addEdge while it built
    // the graph, not to degree.
    const auto building = judged(lirvane(), shippedLists + "degree(2) | r", "", signalled(6));
    EXPECT_EQ(building[0].detail, "addEdge, building the graph for degree(2) crashed (SIGABRT) "
                                  "(4 vertices, edges 0-1, 0-2, 1-2, 2-3): r");
    // The call line was written but no outcome followed, so the time ran out inside degree itself.
    const auto slow =
        judged(lirvane(), shippedLists + "degree(2) | r", "call degree\n", timedOut());
    EXPECT_EQ(slow[0].detail, "degree(2) did not return within 5 s (4 vertices, edges 0-1, 0-2, "
                              "1-2, 2-3): r");
}

TEST(JudgeCompare, OutsideTheMatrixOrTheListsFails)
{
    // The runner's guard said where the call touched: that is the fault, before anything else.
    const auto written = judged(mordix(), shippedMatrix + "removeEdge(-1, 0) | r",
                                matrixAsShipped + "call removeEdge\nguard below\n", signalled(11));
    // The guard's word decides even though the run ended by a signal. Because -1 is no vertex, the
    // sentence adds the refusal that was due before any cell was touched.
    EXPECT_EQ(written[0].detail,
              "removeEdge(-1, 0) read or wrote a cell before row 0, outside the matrix: -1 is not "
              "a vertex, so stop the program as addEdge does, writing \"Mordix: removeEdge(-1, 0): "
              "vertex index out of range; valid 0 to 3\" and a line end on standard error, with "
              "exit status 1, before touching a cell (edges 0-1, 0-2, 1-2, 2-3): r");
    EXPECT_EQ(written[0].hiddenDetail, "a hidden case: removeEdge read or wrote a cell before row "
                                       "0, outside the matrix: r");
    // Vertex 2 is valid, so no refusal is suggested: the fault is only that a cell was written.
    const auto constant = judged(mordix(), shippedMatrix + "degree(2) | r",
                                 matrixAsShipped + "call degree\nguard const\n", signalled(11));
    EXPECT_EQ(constant[0].detail, "degree(2) wrote a cell of the matrix, which it takes as const "
                                  "and may only read (edges 0-1, 0-2, 1-2, 2-3): r");
    // A program that caught the library's abort and refused as asked still fails.
    const auto caught = judged(lirvane(), shippedLists + "degree(4) | r",
                               listsAsShipped +
                                   "call degree\nout_of_range degree: vertex 4 is out of range; "
                                   "valid vertices are 0 to 3\n" +
                                   listsAsShipped + "end \n",
                               exited(0, "Error: attempt to subscript container with "
                                         "out-of-bounds index 4, but container only holds 4 "
                                         "elements.\n"));
    // Outcome, words and lists are all as asked, and the exit status is 0. The library's text on
    // standard error still shows that an index went outside, and it outweighs the rest.
    EXPECT_EQ(caught[0].detail,
              "degree(4) read or wrote outside the lists, and caught the abort with which the "
              "library's check stopped it: leave the signals of a crash alone (4 vertices, edges "
              "0-1, 0-2, 1-2, 2-3): r");
    // SIGABRT alone would read as a crash. Together with the library's assertion text it becomes a
    // read or write outside the lists.
    const auto read = judged(lirvane(), shippedLists + "degree(4) | r", "call degree\n",
                             signalled(6, "vector:1123: Assertion '__n < this->size()' failed.\n"));
    EXPECT_EQ(read[0].detail,
              "degree(4) read or wrote outside the lists: 4 is not a vertex, so refuse it as "
              "addEdge does, with std::out_of_range(\"degree: vertex 4 is out of range; valid "
              "vertices are 0 to 3\") before touching a list (4 vertices, edges 0-1, 0-2, 1-2, "
              "2-3): r");
    // A fault on a vertex the lists do not have, where the library checks no such index.
    const auto faulted =
        judged(lirvane(), shippedLists + "degree(4) | r", "call degree\n", signalled(SIGSEGV));
    // There is no library text this time. A segmentation fault in a call on a vertex that does not
    // exist is enough for the same sentence.
    EXPECT_EQ(faulted[0].detail, read[0].detail);
    // libc++'s fast hardening mode traps, with no words.
    const auto trapped =
        judged(lirvane(), shippedLists + "degree(4) | r", "call degree\n", signalled(5));
    // Signal 5 is SIGTRAP, which must lead to the same verdict as the abort and the segmentation
    // fault.
    EXPECT_EQ(trapped[0].detail, read[0].detail);
}

TEST(JudgeCompare, ListsAfterACallAreComparedEntryByEntry)
{
    // The edge 0-1 has two copies, of weight 5 and 7, and the first is the one to remove. Vertex
    // 1's list rightly keeps 0:7, but vertex 0's keeps 1:5, so the two ends disagree. Without
    // weights both copies would look alike.
    const auto parts =
        judged(lirvane(), "3 | 0-1:5 0-2:3 0-1:7 | removeEdge(0, 1) | r",
               "call removeEdge\nreturned true\nlists 3|2:3 1:5|0:7|0:3\nend \n", exited(0), true);
    EXPECT_EQ(parts[0].detail, "after removeEdge(0, 1), vertex 0's list holds (2, 3) (1, 5), "
                               "but it should hold (2, 3) (1, 7) (3 vertices, edges 0-1 of "
                               "weight 5, 0-2 of weight 3, 0-1 of weight 7): r");
    // The exception and its words are right, but vertex 0's list was emptied before -1 was
    // checked. Lists are compared after a refusal too, and must be as they were.
    const auto refused = judged(lirvane(), shippedLists + "removeEdge(0, -1) | r",
                                "call removeEdge\nout_of_range removeEdge: vertex -1 is out of "
                                "range; valid vertices are 0 to 3\nlists 4||0 2|0 1 3|2\nend \n");
    EXPECT_EQ(refused[0].detail, "removeEdge(0, -1) was refused, yet vertex 0's list holds "
                                 "nothing, but it should hold 1 2: a refused call changes "
                                 "nothing, so check every vertex before touching a list (4 "
                                 "vertices, edges 0-1, 0-2, 1-2, 2-3): r");
}

// A search's order against the model's, each fault in graph terms: lists 0: 2 1, 1: 0 3, 2: 0 3,
// 3: 1 2, whose order from 0 is 0 2 1 3; the matrix's is 0 1 2 3.
TEST(JudgeCompare, AnOrderIsComparedVertexByVertex)
{
    // The edge 0-2 is added before 0-1, so 0's list is 2 1. The right order therefore differs from
    // the order of the indices, and a search that ignores the lists' order is found out.
    const std::string lists = "lists 4|2 1|0 3|0 3|1 2\n";
    const std::string listsCase = "4 | 0-2 0-1 1-3 2-3 | bfsOrder(0) | r";
    const std::string listsGraph = " (4 vertices, edges 0-2, 0-1, 1-3, 2-3): r";
    // An empty detail marks the order that must pass. From 0 the queue takes 2 and then 1, and
    // reading 2's list adds 3, which gives 0 2 1 3. The others each break one rule, such as a
    // repeat, a wrong start, a vertex left out or a farther one taken too early.
    const std::vector<std::pair<std::string, std::string>> orders = {
        {"0 2 1 3", ""},
        {"0 1 2 3", "bfsOrder(0) reached 1 before 2, but 2 stands before 1 in 0's list"},
        {"0 2 1 3 3", "bfsOrder(0) reached 3 twice: a vertex already in the queue is not added "
                      "again"},
        {"0 2 1 9", "bfsOrder(0) returned 9 in place 3 of its order, which is no vertex: the "
                    "vertices are 0 to 3"},
        {"0 2 1 -2147483648", "bfsOrder(0) returned -2147483648 in place 3 of its order, which "
                              "is no vertex: the vertices are 0 to 3"},
        {"2 0 1 3", "bfsOrder(0) reached 2 first, but a search reaches its start first, at "
                    "distance 0"},
        {"", "bfsOrder(0) reached nothing, but a search reaches its start first, at distance 0"},
        {"0 2 1", "bfsOrder(0) reached 0 2 1 and stopped, but 3 is joined to 0 too, at distance "
                  "2: a search reaches every vertex that a path joins to its start"},
        {"0 2 3 1", "bfsOrder(0) reached 3, at distance 2 from 0, before 1, at distance 1: "
                    "breadth first reaches every vertex at one distance before any farther one"},
    };
    for (const auto& [order, detail] : orders) {
        // The number returned is worked out from the text: single digits with spaces between them
        // make 7 characters for four vertices, and (7 + 1) / 2 is 4. The empty order gives 0.
        const auto parts =
            judged(lirvane(), listsCase,
                   lists + "call bfsOrder\norder " + order + "\nreturned " +
                       std::to_string((order.size() + 1) / 2) + "\n" + lists + "end \n");
        EXPECT_EQ(parts[0].detail, detail.empty() ? "" : detail + listsGraph) << order;
    }
    // Two vertices met from two others: the one met from the vertex that joined the queue first
    // comes first.
    const auto queue =
        judged(lirvane(), "5 | 0-1 0-2 1-3 2-4 | bfsOrder(0) | r",
               "lists 5|1 2|0 3|0 4|1|2\ncall bfsOrder\norder 0 1 2 4 3\nreturned 5\nlists "
               "5|1 2|0 3|0 4|1|2\nend \n");
    // 3 and 4 are both at distance 2, so distance alone cannot put them in order. The queue can: 1
    // joined before 2, so what 1 adds comes before what 2 adds.
    EXPECT_EQ(queue[0].detail,
              "bfsOrder(0) reached 4 before 3, but 3 is met first in 1's list, read before 2's, "
              "where 4 is met first: the queue gives up its vertices in the order they joined it "
              "(5 vertices, edges 0-1, 0-2, 1-3, 2-4): r");
    // The graph has two pieces, and 0 reaches only 1. The order is refused at 2, although 2 is a
    // valid vertex.
    const auto apart = judged(lirvane(), "4 | 0-1 2-3 | bfsOrder(0) | r",
                              "lists 4|1|0|3|2\ncall bfsOrder\norder 0 1 2\nreturned 3\nlists "
                              "4|1|0|3|2\nend \n");
    EXPECT_EQ(apart[0].detail, "bfsOrder(0) reached 2, which no path joins to 0 (4 vertices, "
                               "edges 0-1, 2-3): r");

    // Mordix's order: the count it returned, and each place before it written, none after.
    const std::string matrix = "matrix 0 1 1 0|1 0 0 1|1 0 0 1|0 1 1 0\n";
    const std::string matrixGraph = " (edges 0-2, 0-1, 1-3, 2-3): r";
    // Each entry holds the places of the order, the count returned and the expected fault. A dash
    // is a place left unwritten. The count must agree with the places on both sides: 4 with a dash
    // last leaves a gap, and 3 with a fourth place filled has written too far.
    const std::vector<std::tuple<std::string, std::string, std::string>> places = {
        {"0 1 2 3", "4", ""},
        {"0 1 2 -", "4", "bfsOrder(0) returned 4, but left order[3] unwritten"},
        {"0 1 2 3", "3",
         "bfsOrder(0) wrote order[3] = 3, past the 3 vertices it returned: it "
         "writes nothing of order past that count"},
        {"0 1 2 3", "5",
         "bfsOrder(0) returned 5, but order has room for 4 vertices, and a search "
         "reaches each vertex once"},
        {"0 1 2 3", "-1",
         "bfsOrder(0) returned -1, but order has room for 4 vertices, and a "
         "search reaches each vertex once"},
        {"0 2 1 3", "4",
         "bfsOrder(0) reached 2 before 1, but 1 stands before 2 in row 0, where "
         "neighbours are taken by increasing index"},
    };
    // The matrix is reported before and after the call and is the same both times, so that only
    // the order or the count can be at fault.
    for (const auto& [order, count, detail] : places) {
        const auto parts = judged(mordix(), "0-2 0-1 1-3 2-3 | bfsOrder(0) | r",
                                  matrix + "call bfsOrder\norder " + order + "\nreturned " + count +
                                      "\n" + matrix + "end \n");
        EXPECT_EQ(parts[0].detail, detail.empty() ? "" : detail + matrixGraph) << order << count;
    }
    // A right count without a line for the order proves nothing about the vertices reached, so it
    // fails with its own message.
    const auto unreported = judged(mordix(), "0-2 0-1 1-3 2-3 | bfsOrder(0) | r",
                                   matrix + "call bfsOrder\nreturned 4\n" + matrix + "end \n");
    EXPECT_EQ(unreported[0].detail, "the order after bfsOrder(0) was not reported" + matrixGraph);
}

// A search that queues what it reached again runs out of memory, room or time; each line says so.
TEST(JudgeCompare, ASearchWithoutMarksIsToldWhy)
{
    // The program lives through std::bad_alloc and the report reaches its end. The guard's word is
    // what turns the exception into advice about marking vertices.
    const auto memory = judged(lirvane(), "2 | 0-1 | bfsOrder(0) | r",
                               "lists 2|1|0\ncall bfsOrder\nexception std::bad_alloc\nlists "
                               "2|1|0\nguard memory\nend \n");
    EXPECT_EQ(memory[0].detail,
              "bfsOrder(0) used more than the 8 MB of memory these checks allow: a vertex already "
              "reached was queued again: mark each vertex as it joins the queue, and queue none "
              "that is marked (2 vertices, edges 0-1): r");
    // For degree or removeEdge this guard would point at the matrix. A search also has arrays of
    // its own, so the message names both and explains how a queue outgrows vertexCount places.
    const auto overflow = judged(mordix(), "0-1 | bfsOrder(0) | r",
                                 "matrix 0 1 0 0|1 0 0 0|0 0 0 0|0 0 0 0\ncall bfsOrder\nguard "
                                 "column\n",
                                 signalled(4));
    EXPECT_EQ(overflow[0].detail,
              "bfsOrder(0) read or wrote past an end of an array: of a row of the matrix, or of "
              "one of its own, such as its queue: if a vertex already reached was queued again, "
              "the queue outgrew its places; marked as it joins the queue, each vertex joins it "
              "once, so vertexCount places are enough (edges 0-1): r");
    // A separate word from the guard marks the caller's order array, so this message can name the
    // exact limit, order[3], and does not have to guess which array was overrun.
    const auto past = judged(mordix(), "0-1 | bfsOrder(0) | r",
                             "matrix 0 1 0 0|1 0 0 0|0 0 0 0|0 0 0 0\ncall bfsOrder\nguard "
                             "order-above\n",
                             signalled(11));
    EXPECT_EQ(past[0].detail, "bfsOrder(0) wrote past order[3], the last place of the order, "
                              "which has room for 4 vertices (edges 0-1): r");
    // The limit is the same 5 s as for degree above, but for a search the message adds the likely
    // cause, a queue that never empties.
    const auto late =
        judged(lirvane(), "2 | 0-1 | bfsOrder(0) | r", "lists 2|1|0\ncall bfsOrder\n", timedOut());
    EXPECT_EQ(late[0].detail,
              "bfsOrder(0) did not return within 5 s: a vertex already reached may have been "
              "queued again, so that the queue never empties: mark each vertex as it joins the "
              "queue, and queue none that is marked (2 vertices, edges 0-1): r");
}

// Each declaration the table asks for stands on its exercise's page as the page's own line, and
// reads in a line of the check with the program's types and no parameter names.
TEST(JudgeTable, EachPageShowsTheDeclarationsItsLineAsksFor)
{
    const std::string folder = GRAPHS_EXERCISES_DIR;
    for (const judge::Program& program : __graphs::table::programs) {
        for (const auto& function : program.functions) {
            // A function with an empty declaration asks nothing of a page, so there is no line to
            // look for.
            if (function.declaration[0] == '\0') {
                continue;
            }
            std::string page;
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                // rfind from position 0 tests for a prefix, and the dash keeps exercise 1 from
                // matching a name that starts with "10-". Names with "recorded" are passed over
                // because the page of exercise 7's recorded run starts with "7-" too.
                if (name.rfind(std::to_string(function.exercise) + "-", 0) == 0 &&
                    name.find("recorded") == std::string::npos) {
                    page = entry.path().string();
                }
            }
            // Stops here rather than open an empty path, which would be reported as a page that
            // lacks its declaration.
            ASSERT_FALSE(page.empty()) << "no page for exercise " << function.exercise;
            std::ifstream in(page);
            bool shown = false;
            for (std::string line; std::getline(in, line);) {
                // The whole line must match, with its semicolon: indentation or a trailing space
                // makes it a different line.
                shown = shown || line == std::string(function.declaration) + ";";
            }
            EXPECT_TRUE(shown) << page << " does not show " << function.declaration;
        }
    }
    using __graphs::table::asked;
    using __graphs::table::declared;
    // The three strings are the type of a list's entry, the type of a cell and the number of
    // columns. The lists use the first and the matrix the other two, and the unused ones are left
    // empty.
    EXPECT_EQ(declared(*asked(lirvane(), 1), "int", "", ""),
              "bool hasEdge(const std::vector<std::vector<int>>&, int, int)");
    EXPECT_EQ(declared(*asked(lirvane(), 7), "std::pair<int, int>", "", ""),
              "std::vector<int> bfsOrder(const std::vector<std::vector<std::pair<int, int>>>&, "
              "int)");
    // The type and the size come from the program, so one table entry reads as bool[][300] here
    // and would read otherwise for another build.
    EXPECT_EQ(declared(*asked(mordix(), 3), "", "bool", "300"),
              "bool removeEdge(bool[][300], int, int)");
    EXPECT_EQ(declared(*asked(mordix(), 7), "", "int", "4"),
              "int bfsOrder(const int[][4], int, int[])");
    // Both numbers do occur as exercises in the programs' statuses, but the table asks for no
    // declaration there, and the lookup says so with a null pointer.
    EXPECT_EQ(asked(lirvane(), 4), nullptr);
    EXPECT_EQ(asked(mordix(), 5), nullptr);
}

TEST(JudgeCases, AMalformedLineIsRefusedWithWhatWasExpected)
{
    // Each line has one mistake. In the third, V is 4, so 0-V-1 is the edge 0-3 and fits, while
    // 0-V+1 is 0-5 and does not.
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"4 | 0-1 | hasEdge(0, 1)", "expected 4 fields apart by |, vertices | edges | calls | "
                                    "rule, but found 3"},
        {"4 | 0-5 | hasEdge(0, 1) | r", "an edge has a vertex outside 0 to 3: the graph is built "
                                        "with the program's own addEdge, so its edges must be "
                                        "right"},
        {"4 | 0-V-1 0-V+1 | hasEdge(0, 1) | r", "an edge has a vertex outside 0 to 3: the graph "
                                                "is built with the program's own addEdge, so its "
                                                "edges must be right"},
        {"4 | - | hasEdge(0, W) | r", "expected an argument, a whole number, V, or V+N or V-N, "
                                      "but found \"W\""},
        {"4 | - | hasEdge(0) | r", "hasEdge takes 2 arguments, but found 1"},
        {"4 | - | hasEdge(0, 1) degree(0) | r",
         "expected calls of one exercise, but degree is of exercise 2 and hasEdge of exercise 1"},
        {"4 | - | isJoined(0, 1) | r", "expected a call of hasEdge, degree, removeEdge, addEdge, "
                                       "displayAdjList, bfsOrder, but found \"isJoined\""},
        {"4 | - | hasEdge(0, 1) |", "expected the rule the case tests, in words, after the last |"},
        {"four | - | hasEdge(0, 1) | r",
         "expected the number of vertices, a whole number, but found \"four\""},
    };
    for (const auto& [line, message] : lines) {
        try {
            judge::parseCase(lirvane(), line);
            // Reached only if the line was accepted. It records the failure without leaving the
            // loop, so the remaining lines are still tried.
            ADD_FAILURE() << "accepted: " << line;
        } catch (const judge::Malformed& e) {
            EXPECT_EQ(e.what(), message) << line;
        }
    }
}

TEST(JudgeCases, AVertexMayBeWrittenFromTheSize)
{
    // The first dash after a vertex can belong to it: with V at 7, "0-V-1" is the edge 0-6 and
    // "V-1-1" is the edge 6-1. V+1000 is allowed as an argument, because a call may name a vertex
    // that does not exist, while an edge may not.
    const Case c = parsed(mordix(), "0-V-1 V-1-1 | hasEdge(V-1, V+1000) | r", 7);
    ASSERT_EQ(c.edges.size(), 2u);
    EXPECT_EQ(c.edges[0].v, 6);
    EXPECT_EQ(c.edges[1].u, 6);
    EXPECT_EQ(c.calls[0].text(), "hasEdge(6, 1007)");
    // A matrix line is parsed before its size is known, so 0-5 passes there. The edge is checked
    // once resolve has the 4, and the problem comes back as text, not as an exception.
    Case small = judge::parseCase(mordix(), "0-5 | hasEdge(0, 1) | r");
    EXPECT_EQ(judge::resolve(small, 4),
              "this case's graph has the edge 0-5, which 4 vertices cannot hold");
}

// What a runner reports is untrusted: each of these fails with a reason, and none throws.
TEST(JudgeUntrusted, AStatusOutOfBoundsIsAProblemInGraphTerms)
{
    // The texts cover a negative count, one too large for a 32-bit int, a repeated exercise, an
    // unknown one, a cut line, a missing end and a line after the end.
    const std::vector<std::pair<std::string, std::string>> statuses = {
        {"vertices -5\n", "the runner reported \"-5\" vertices"},
        {"vertices 99999999999\n", "the runner reported \"99999999999\" vertices"},
        {"vertices 4\nexercise 1 ready\nexercise 1 ready\n",
         "the runner reported exercise 1 twice"},
        {"vertices 4\nexercise 9 ready\n", "the runner reported an exercise \"9 ready\""},
        {"vertices 4\nexercise 1 rea", "the runner's report stops halfway through a line"},
        {"vertices 4\nexercise 1 ready\nexercise 2 ready\nexercise 3 ready\nexercise 5 "
         "ready\n",
         "the runner's status has no end"},
        {"vertices 4\nexercise 1 ready\nexercise 2 ready\nexercise 3 ready\nexercise 5 "
         "ready\nend \nexercise 1 ready\n",
         "the runner wrote \"exercise 1 ready\" after the end of its status"},
    };
    for (const auto& [text, problem] : statuses) {
        // The problem is returned in the status, so a bad report can be told in words without
        // stopping the judge.
        EXPECT_EQ(judge::parseStatus(mordix(), text, false).problem, problem) << text;
    }
    // The words after "not-started" are kept whole, with their spaces and semicolon, because they
    // are the advice shown for that exercise.
    const judge::Status right = judge::parseStatus(
        mordix(),
        "vertices 300\nexercise 1 ready\nexercise 2 ready\nexercise 3 ready\nexercise 5 "
        "not-started write using Cell = bool;\nexercise 7 ready\nend \n",
        false);
    EXPECT_EQ(right.problem, "");
    EXPECT_EQ(right.vertices, 300);
    EXPECT_EQ(right.exercises.at(5).text, "write using Cell = bool;");
    // Lirvane's word for the library's checks becomes the judge's sentence; Mordix has none.
    const judge::Status lists = judge::parseStatus(
        lirvane(),
        "weighted 0\nlibrary-checks indices\nexercise 1 ready\nexercise 2 ready\nexercise 3 "
        "ready\nexercise 4 ready\nexercise 7 ready\nend \n",
        false);
    EXPECT_EQ(lists.problem, "");
    EXPECT_EQ(lists.checks, "Lirvane's lists: this standard library checks an index, not an "
                            "iterator, so a loop that reads past a list's end may pass here "
                            "unseen: check your loops' bounds");
    // The same line is accepted from the lists just above: which lines a status may hold depends
    // on the program.
    EXPECT_EQ(judge::parseStatus(mordix(), "vertices 4\nlibrary-checks iterators\n", false).problem,
              "the runner's status holds a line \"library-checks iterators\"");
}

TEST(JudgeUntrusted, AReportOutOfBoundsFailsItsCase)
{
    // 1u << 20 is 1048576 characters, the length that the message gives.
    const std::string megabyte(1u << 20, '1');
    // 2000000 fits an int and is still refused, so the count has an upper bound of its own. An
    // overlong entry is quoted only by its first 60 characters. The last text parses without a
    // problem: bytes behind the end mark are left for the judging of the case, which fails them.
    const std::vector<std::pair<std::string, std::string>> reports = {
        {"call hasEdge\nreturned true\nlists -5|\nend \n", "the runner reported \"-5\" lists"},
        {"call hasEdge\nreturned true\nlists 2000000|\nend \n",
         "the runner reported \"2000000\" lists"},
        {"call hasEdge\nreturned true\nlists 2|1\nend \n",
         "the runner reported 2 lists, but wrote 1"},
        {"call hasEdge\nreturned true\nlists 1|" + megabyte + "\nend \n",
         "the runner reported an entry \"" + megabyte.substr(0, 60) +
             "\" (the first 60 of its 1048576 characters) in vertex 0's list"},
        {"call hasEdge\nretur", "the runner's report stops halfway through a line"},
        {"call hasEdge\nreturned true\nlists 1|\nend \n" + std::string(10, 'x'), ""},
    };
    for (const auto& [text, problem] : reports) {
        EXPECT_EQ(judge::parseObserved(text, false, true).problem, problem) << text.substr(0, 80);
    }
    // The first flag says that the report was cut at the limit. That problem takes precedence,
    // although this short text would otherwise only lack its end.
    EXPECT_EQ(judge::parseObserved("call hasEdge\n", true, true).problem,
              "the runner's report is longer than the 16 MiB these checks read");
    const auto parts = judged(lirvane(), shippedLists + "hasEdge(0, 1) | r",
                              "call hasEdge\nreturned true\nlists -5|\nend \n");
    // The parser's problem becomes the case's detail, with the graph and the rule added as for any
    // other failure, although the answer itself was right.
    EXPECT_EQ(parts[0].detail, "the runner reported \"-5\" lists (4 vertices, edges 0-1, 0-2, "
                               "1-2, 2-3): r");
}

TEST(JudgeText, SaysWhereTwoTextsDifferAtTheirEnds)
{
    EXPECT_EQ(judge::spoken(""), "nothing");
    // An empty line in the middle is spoken as a line end of its own, so that texts differing only
    // in blank lines do not sound the same.
    EXPECT_EQ(judge::spoken("a\n\nb"), "\"a\" and a line end, then a line end, then \"b\"");
    // The first text is what was written and the second what was wanted, so the surplus line end
    // is reported after the right text.
    EXPECT_EQ(judge::endDifference("ab\n", "ab"), "the right text, then a line end");
    // Texts that already differ at their start have no difference to tell at their ends, so the
    // result is empty.
    EXPECT_EQ(judge::endDifference("x", "y"), "");
    // The line about the including file is skipped, and the leading "./" and the column are
    // dropped. What remains is file, line and message of the first error.
    EXPECT_EQ(judge::firstError("In file included from x.cpp:3:\n./Lirvane/main.cpp:12:5: "
                                "error: expected ';'\nmore\n"),
              "Lirvane/main.cpp:12: expected ';'");
    EXPECT_EQ(judge::firstError("Mordix/main.cpp:7:7: fatal error: x.h: No such file\n"),
              "Mordix/main.cpp:7: x.h: No such file");
    // A first error of 40,000 characters is cut, with no regular expression to overflow.
    EXPECT_EQ(judge::firstError("a.cpp:1:1: error: " + std::string(40000, 'e') + "\n"),
              "a.cpp:1: " + std::string(300, 'e') + "...");
}

TEST(JudgeResults, TheJsonWriterEscapesQuotesBackslashesAndControlCharacters)
{
    EXPECT_EQ(json::quoted("a\"b\\c\n\t\r\b\f\x01\x1f \xc3\xa9"),
              "\"a\\\"b\\\\c\\n\\t\\r\\b\\f\\u0001\\u001f \xc3\xa9\"");
}

} // namespace
