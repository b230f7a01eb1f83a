// The judge's words for what the runners' guards stop, and the sentence on the library's checks.
#include <gtest/gtest.h>

#include <string>

#include "wording.h"

namespace {

using judge::guardText;
using judge::libraryChecks;
using judge::libraryWords;

// Recognition goes by words alone, in several spellings: "Assertion" and "assertion" both occur
// among the accepted texts.
TEST(GuardWords, TheLibrariesStopsAreKnownByTheirWords)
{
    // As libstdc++'s debug mode, libc++ 14's and libstdc++'s assertions print them.
    EXPECT_TRUE(libraryWords("\nError: attempt to dereference a past-the-end iterator.\n"));
    EXPECT_TRUE(libraryWords("wrap_iter.h:87: _LIBCPP_ASSERT '__dereferenceable(this)' failed."));
    EXPECT_TRUE(libraryWords("stl_vector.h:1123: Assertion '__n < this->size()' failed."));
    EXPECT_TRUE(libraryWords("vector:1416: assertion __n < size() failed: vector[] index out of "
                             "bounds"));
    // A program's own refusal also speaks of a range, yet must not count as a library stop, or a
    // right refusal would be judged a fault.
    EXPECT_FALSE(libraryWords("Mordix: hasEdge(0, 4): vertex index out of range; valid 0 to 3\n"));
    EXPECT_FALSE(libraryWords(""));
}

// The number is a size, so the last valid index is one less: 4 gives row 3, and 6 gives columns 0
// to 5.
TEST(GuardWords, EachGuardInGraphTerms)
{
    EXPECT_EQ("read or wrote a cell before row 0, outside the matrix", guardText("below", 4));
    EXPECT_EQ("read or wrote a cell after row 3, outside the matrix", guardText("above", 4));
    EXPECT_EQ("read or wrote a cell outside columns 0 to 5, outside the matrix",
              guardText("column", 6));
    EXPECT_EQ("wrote a cell of the matrix, which it takes as const and may only read",
              guardText("const", 4));
    // The signal's name travels behind the word "handler" and is repeated in the sentence.
    EXPECT_EQ("replaced the check's handler of SIGSEGV, the signal that stops a call reading or "
              "writing outside the graph: leave the signals of a crash alone",
              guardText("handler SIGSEGV", 4));
    // A handler without a signal's name, an unknown word and an empty one give no sentence,
    // instead of a half-filled one.
    EXPECT_EQ("", guardText("handler ", 4));
    EXPECT_EQ("", guardText("elsewhere", 4));
    EXPECT_EQ("", guardText("", 4));
}

// Each of the three words stands for a different strength of checking. The last two sentences warn
// that a pass may hide a read past the end, so they must not be swapped.
TEST(GuardWords, TheLibrarysChecksSaidAsTheRunnerReportsThem)
{
    EXPECT_EQ("Lirvane's lists: this standard library checks every index and iterator, so a read "
              "or write past a list's end stops the call",
              libraryChecks("iterators"));
    EXPECT_EQ("Lirvane's lists: this standard library checks an index, not an iterator, so a loop "
              "that reads past a list's end may pass here unseen: check your loops' bounds",
              libraryChecks("indices"));
    EXPECT_EQ("Lirvane's lists: this standard library checks neither an index nor an iterator, "
              "so a read or write past a list's end may pass here unseen",
              libraryChecks("none"));
}

} // namespace
