// The judge on its own, without a runner: observations written by hand, as a runner would write
// them, right and wrong, and the verdicts they must get, written out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#define main judgeMain
#include "judge.cpp"
#undef main

namespace {

using judge::Case;
using judge::Ending;
using judge::Part;

const judge::Program& lirvane()
{
    return judge::programs()[0];
}

const judge::Program& mordix()
{
    return judge::programs()[1];
}

Case parsed(const judge::Program& program, const std::string& line, const int vertices = 4)
{
    Case c = judge::parseCase(program, line);
    judge::resolve(c, vertices);
    return c;
}

std::vector<Part> judged(const judge::Program& program, const std::string& line,
                         const std::string& observed, const std::string& result = "0",
                         const std::string& err = "", const bool weighted = false)
{
    return judge::judgeCase(program, parsed(program, line), weighted,
                            judge::parseObserved(observed), Ending{result, err, 5});
}

const std::string shippedLists = "4 | 0-1 0-2 1-2 2-3 | ";
const std::string shippedMatrix = "0-1 0-2 1-2 2-3 | ";
const std::string matrixAsShipped = "matrix 0 1 1 0|1 0 1 0|1 1 0 1|0 0 1 0\n";

TEST(JudgeModel, RemovesTheFirstCopyAndBothEntriesOfASelfLoop)
{
    judge::Model model(lirvane(), 3, true);
    model.add(0, 1, 5);
    model.add(0, 2, 3);
    model.add(0, 1, 7);
    model.add(2, 2, 9);
    EXPECT_EQ(model.apply(parsed(lirvane(), "3 | - | removeEdge(0, 1) | r").calls[0]).value, 1);
    EXPECT_EQ(model.apply(parsed(lirvane(), "3 | - | removeEdge(2, 2) | r").calls[0]).value, 1);
    const std::vector<std::vector<std::pair<int, int>>> want = {
        {{2, 3}, {1, 7}}, {{0, 7}}, {{0, 3}}};
    EXPECT_EQ(model.adjacencyLists(), want);
    EXPECT_EQ(model.apply(parsed(lirvane(), "3 | - | degree(0) | r").calls[0]).value, 2);
    EXPECT_EQ(model.apply(parsed(lirvane(), "3 | - | displayAdjList() | r").calls[0]).printed,
              "0: (2, 3) (1, 7) \n1: (0, 7) \n2: (0, 3) \n");
}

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

TEST(JudgeModel, WordsRefusalsAsAddEdgeDoes)
{
    judge::Model lists(lirvane(), 0, false);
    EXPECT_EQ(lists.apply(parsed(lirvane(), "0 | - | hasEdge(-1, 5) | r", 0).calls[0]).words,
              "hasEdge: vertex -1 is out of range; the lists hold no vertices");
    judge::Model matrix(mordix(), 4, false);
    EXPECT_EQ(matrix.apply(parsed(mordix(), "- | removeEdge(0, V) | r").calls[0]).words,
              "Mordix: removeEdge(0, 4): vertex index out of range; valid 0 to 3\n");
}

TEST(JudgeCompare, RightObservationsPass)
{
    const auto parts = judged(lirvane(), shippedLists + "hasEdge(0, 3) | rule",
                              "call hasEdge\nreturned false\nend \nlists 4|1 2|0 2|0 1 3|2\n");
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(parts[0].pass);
    const auto refusal =
        judged(mordix(), shippedMatrix + "hasEdge(0, V) | rule", "call hasEdge\n" + matrixAsShipped,
               "1", "Mordix: hasEdge(0, 4): vertex index out of range; valid 0 to 3\n");
    ASSERT_EQ(refusal.size(), 2u);
    EXPECT_TRUE(refusal[0].pass);
    EXPECT_TRUE(refusal[1].pass);
    EXPECT_EQ(refusal[1].part, "wording");
}

TEST(JudgeCompare, OnlyTheFirstOutcomeOfACallCounts)
{
    // As a handler that a hand-in registers with atexit could append to the observations.
    const auto parts = judged(lirvane(), "3 | 0-1 | removeEdge(0, 1) | r",
                              "call removeEdge\nreturned false\nend \nlists 3||0|\n"
                              "returned true\nlists 3|||\n");
    EXPECT_EQ(parts[0].detail, "removeEdge(0, 1) returned false, but 0 and 1 are joined (3 "
                               "vertices, edges 0-1): r");
}

TEST(JudgeCompare, AWrongAnswerSaysWhatInGraphTermsAndTheRule)
{
    const auto parts = judged(lirvane(), shippedLists + "hasEdge(0, 3) | the rule",
                              "call hasEdge\nreturned true\nend \nlists 4|1 2|0 2|0 1 3|2\n");
    EXPECT_FALSE(parts[0].pass);
    EXPECT_EQ(parts[0].detail, "hasEdge(0, 3) returned true, but 0 and 3 are not joined (4 "
                               "vertices, edges 0-1, 0-2, 1-2, 2-3): the rule");
    EXPECT_EQ(parts[0].hiddenDetail, "a hidden case: hasEdge returned a wrong answer: the rule");
}

TEST(JudgeCompare, ARefusalInOtherWordsFailsItsWordingOnly)
{
    const auto parts =
        judged(mordix(), shippedMatrix + "degree(V) | r", "call degree\n" + matrixAsShipped, "1",
               "Mordix: degree(4): vertex index out of range; valid 0 to 3\nsorry\n");
    EXPECT_TRUE(parts[0].pass);
    EXPECT_FALSE(parts[1].pass);
    EXPECT_EQ(parts[1].detail,
              "degree(4) refuses, but in other words than addEdge's: it wrote \"Mordix: "
              "degree(4): vertex index out of range; valid 0 to 3\" and a line end, then "
              "\"sorry\" and a line end on standard error, where addEdge would write \"Mordix: "
              "degree(4): vertex index out of range; valid 0 to 3\" and a line end; it wrote the "
              "right text, then an extra line: \"sorry\" and a line end (edges 0-1, 0-2, 1-2, "
              "2-3): r");
    const auto unended =
        judged(mordix(), shippedMatrix + "degree(V) | r", "call degree\n" + matrixAsShipped, "1",
               "Mordix: degree(4): vertex index out of range; valid 0 to 3");
    EXPECT_EQ(unended[1].detail,
              "degree(4) refuses, but in other words than addEdge's: it wrote \"Mordix: "
              "degree(4): vertex index out of range; valid 0 to 3\" on standard error, where "
              "addEdge would write \"Mordix: degree(4): vertex index out of range; valid 0 to 3\" "
              "and a line end; it wrote the right text without its line end (edges 0-1, 0-2, "
              "1-2, 2-3): r");
    const auto lists = judged(lirvane(), shippedLists + "degree(-1) | r",
                              "call degree\nout_of_range vertex -1 is bad\nend \nlists "
                              "4|1 2|0 2|0 1 3|2\n");
    EXPECT_TRUE(lists[0].pass);
    EXPECT_EQ(lists[1].detail, "degree(-1) refuses, but in other words than addEdge's: it threw "
                               "std::out_of_range(\"vertex -1 is bad\"), where addEdge's words "
                               "would be \"degree: vertex -1 is out of range; valid vertices are "
                               "0 to 3\" (4 vertices, edges 0-1, 0-2, 1-2, 2-3): r");
}

TEST(JudgeCompare, NoRefusalFailsBothParts)
{
    const auto parts = judged(mordix(), shippedMatrix + "hasEdge(0, V) | r",
                              "call hasEdge\nreturned true\nend \n" + matrixAsShipped);
    EXPECT_FALSE(parts[0].pass);
    EXPECT_EQ(parts[0].detail,
              "hasEdge(0, 4) returned true, but 4 is not a vertex: it should stop the program as "
              "addEdge does, writing \"Mordix: hasEdge(0, 4): vertex index out of range; valid 0 "
              "to 3\" and a line end on standard error, with exit status 1 (edges 0-1, 0-2, 1-2, "
              "2-3): r");
    EXPECT_FALSE(parts[1].pass);
}

TEST(JudgeCompare, AnEndOtherThanTheRefusalIsNoRefusal)
{
    // Exit status 1 is a refusal only where the model refuses; elsewhere it ends the program.
    const auto early = judged(mordix(), shippedMatrix + "degree(2) | r",
                              "call degree\n" + matrixAsShipped, "1", "bye\n");
    EXPECT_EQ(early[0].detail, "degree(2) ended the program with exit status 1 after writing "
                               "\"bye\" and a line end on standard error (edges 0-1, 0-2, 1-2, "
                               "2-3): r");
    const auto crashed = judged(mordix(), shippedMatrix + "removeEdge(0, V) | r",
                                "call removeEdge\n", "Segmentation fault");
    EXPECT_EQ(crashed[0].detail, "removeEdge(0, 4) crashed (Segmentation fault), but it should "
                                 "stop the program as addEdge does, writing \"Mordix: "
                                 "removeEdge(0, 4): vertex index out of range; valid 0 to 3\" "
                                 "and a line end on standard error, with exit status 1 (edges "
                                 "0-1, 0-2, 1-2, 2-3): r");
    const auto building =
        judged(lirvane(), shippedLists + "degree(2) | r", "", "Subprocess aborted");
    EXPECT_EQ(building[0].detail, "addEdge, building the graph for degree(2) crashed (Subprocess "
                                  "aborted) (4 vertices, edges 0-1, 0-2, 1-2, 2-3): r");
    const auto slow = judged(lirvane(), shippedLists + "degree(2) | r", "call degree\n",
                             "Process terminated due to timeout");
    EXPECT_EQ(slow[0].detail, "degree(2) did not return within 5 s (4 vertices, edges 0-1, 0-2, "
                              "1-2, 2-3): r");
}

TEST(JudgeCompare, OutsideTheMatrixOrTheListsFails)
{
    const auto written =
        judged(mordix(), shippedMatrix + "removeEdge(-1, 0) | r",
               "call removeEdge\noutside \n" + matrixAsShipped, "1",
               "Mordix: removeEdge(-1, 0): vertex index out of range; valid 0 to 3\n");
    EXPECT_EQ(written[0].detail, "removeEdge(-1, 0) wrote outside the matrix (edges 0-1, 0-2, "
                                 "1-2, 2-3): r");
    const auto read =
        judged(lirvane(), shippedLists + "degree(4) | r", "call degree\n", "Subprocess aborted",
               "vector:1123: Assertion '__n < this->size()' failed.\n");
    EXPECT_EQ(read[0].detail,
              "degree(4) read or wrote outside the lists: 4 is not a vertex, so refuse it as "
              "addEdge does, with std::out_of_range(\"degree: vertex 4 is out of range; valid "
              "vertices are 0 to 3\") before touching a list (4 vertices, edges 0-1, 0-2, 1-2, "
              "2-3): r");
    // libc++'s fast hardening mode traps, with no words.
    const auto trapped =
        judged(lirvane(), shippedLists + "degree(4) | r", "call degree\n", "SIGTRAP", "");
    EXPECT_EQ(trapped[0].detail, read[0].detail);
}

TEST(JudgeCompare, ListsAfterACallAreComparedEntryByEntry)
{
    const auto parts =
        judged(lirvane(), "3 | 0-1:5 0-2:3 0-1:7 | removeEdge(0, 1) | r",
               "call removeEdge\nreturned true\nend \nlists 3|2:3 1:5|0:7|0:3\n", "0", "", true);
    EXPECT_EQ(parts[0].detail, "after removeEdge(0, 1), vertex 0's list holds (2, 3) (1, 5), "
                               "but it should hold (2, 3) (1, 7) (3 vertices, edges 0-1 of "
                               "weight 5, 0-2 of weight 3, 0-1 of weight 7): r");
    const auto refused = judged(lirvane(), shippedLists + "removeEdge(0, -1) | r",
                                "call removeEdge\nout_of_range removeEdge: vertex -1 is out of "
                                "range; valid vertices are 0 to 3\nend \nlists 4||0 2|0 1 3|2\n");
    EXPECT_EQ(refused[0].detail, "removeEdge(0, -1) was refused, yet vertex 0's list holds "
                                 "nothing, but it should hold 1 2: a refused call changes "
                                 "nothing, so check every vertex before touching a list (4 "
                                 "vertices, edges 0-1, 0-2, 1-2, 2-3): r");
}

TEST(JudgeCases, AMalformedLineIsRefusedWithWhatWasExpected)
{
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"4 | 0-1 | hasEdge(0, 1)", "expected 4 fields apart by |, vertices | edges | calls | "
                                    "rule, but found 3"},
        {"4 | 0-5 | hasEdge(0, 1) | r", "the edge 0-5 has a vertex outside 0 to 3: the graph is "
                                        "built with the program's own addEdge, so its edges "
                                        "must be right"},
        {"4 | - | hasEdge(0) | r", "hasEdge takes 2 arguments, but found 1"},
        {"4 | - | hasEdge(0, 1) degree(0) | r",
         "expected calls of one exercise, but degree is of exercise 2 and hasEdge of exercise 1"},
        {"4 | - | isJoined(0, 1) | r", "expected a call of hasEdge, degree, removeEdge, addEdge, "
                                       "displayAdjList, but found \"isJoined\""},
        {"4 | - | hasEdge(0, 1) |", "expected the rule the case tests, in words, after the last |"},
        {"four | - | hasEdge(0, 1) | r",
         "expected the number of vertices, a whole number, but found \"four\""},
    };
    for (const auto& [line, message] : lines) {
        try {
            judge::parseCase(lirvane(), line);
            ADD_FAILURE() << "accepted: " << line;
        } catch (const judge::Malformed& e) {
            EXPECT_EQ(e.what(), message) << line;
        }
    }
}

// The verdict on a scratch folder written as a runner leaves it: the visible case of hasEdge ran
// and passed, but the runner ran neither hidden one, so the exercise cannot read "done".
TEST(JudgeVerdict, HiddenCasesAskedForThatNoneRanAreAnError)
{
    const std::filesystem::path root =
        std::filesystem::path(testing::TempDir()) / "judge-hidden-none-ran";
    std::filesystem::remove_all(root);
    for (const char* folder : {"scratch", "shipped", "hidden"}) {
        std::filesystem::create_directories(root / folder);
    }
    const std::string scratch = (root / "scratch").string();
    const std::string shipped = (root / "shipped").string();
    const std::string hidden = (root / "hidden").string();
    judge::writeFile(shipped + "/lirvane.cases", shippedLists + "hasEdge(0, 1) | rule\n");
    judge::writeFile(shipped + "/mordix.cases", "");
    judge::writeFile(hidden + "/lirvane.cases",
                     "5 | 3-4 | hasEdge(4, 3) | r\n3 | - | hasEdge(0, 1) | r\n");
    judge::writeFile(scratch + "/lirvane-how.txt", "started\n");
    judge::writeFile(scratch + "/lirvane-status.txt", "weighted 0\nvertices 4\nexercise 1 ready\n");
    judge::writeFile(scratch + "/lirvane-ran.txt", "0 0\n");
    judge::writeFile(scratch + "/lirvane-0.observed",
                     "call hasEdge\nreturned true\nend \nlists 4|1 2|0 2|0 1 3|2\n");

    ASSERT_EQ(judge::verdict(scratch, shipped, hidden, 5), 0);
    const std::vector<std::string> lines =
        judge::linesOf(judge::readPrefix(scratch + "/lines.txt"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "1 hasEdge, Lirvane: error: 2 hidden cases were asked for, and none ran "
                        "(1 case, 0 hidden)");
    std::filesystem::remove_all(root);
}

TEST(JudgeText, SaysWhereTwoTextsDifferAtTheirEnds)
{
    EXPECT_EQ(judge::spoken(""), "nothing");
    EXPECT_EQ(judge::spoken("a\n\nb"), "\"a\" and a line end, then a line end, then \"b\"");
    EXPECT_EQ(judge::endDifference("ab\n", "ab"), "the right text, then a line end");
    EXPECT_EQ(judge::endDifference("x", "y"), "");
    EXPECT_EQ(judge::firstError("In file included from x.cpp:3:\n./Lirvane/main.cpp:12:5: "
                                "error: expected ';'\nmore\n"),
              "Lirvane/main.cpp:12: expected ';'");
}

} // namespace
