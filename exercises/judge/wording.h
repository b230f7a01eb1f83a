// How the judge words what it found: texts quoted so that spaces and line ends show, where two
// texts differ, and the small pieces of graph terms the lines are made of.
#ifndef GRAPHS_JUDGE_WORDING_H
#define GRAPHS_JUDGE_WORDING_H

#include <cstddef>
#include <string>
#include <vector>

namespace judge {

std::vector<std::string> linesOf(const std::string& text);
std::string trimmed(const std::string& text);
std::vector<std::string> split(const std::string& text, char at);
// A text as C++ would quote it, so that spaces and line ends in it show; at most `limit`
// characters of it, the cut said.
std::string inQuotes(const std::string& text, std::size_t limit = 200);
// A whole text in words, line by line: "nothing", "\"a\" and a line end", ...
std::string spoken(const std::string& text);
// Where `got` differs from `want` at an end, or "" when they differ elsewhere or not at all.
std::string endDifference(const std::string& got, const std::string& want);
// The first line where `printed` differs from `expected`, or "" when they are the same.
std::string firstDifference(const std::string& printed, const std::string& expected);
std::string pairText(int u, int v);
std::string joinedText(int u, int v, bool joined);
bool isDigits(const std::string& text);
// The first error of a compiler's output, as "file:line: error", each line read with a bound.
std::string firstError(const std::string& output);
// "the first call", "the second call", ... for a case's k-th call, counted from 0.
std::string placeText(std::size_t k);

// Whether standard error holds the words with which a standard library's check of an index or an
// iterator stops the process: libstdc++'s debug mode and assertions, libc++'s debug mode (14) and
// assertions (15 and later). libc++'s fast hardening traps, with no words. A plain search, as the
// text is the program's.
bool libraryWords(const std::string& stderrText);
// What a call did when the library's words are on standard error but the process went on: the
// program caught the abort that follows them.
extern const char* const caughtText;
// What a runner's "guard" observation says the call did, after the call's text; "" for a value
// no runner writes. `vertices` is the matrix's, or the number of places of the order that
// bfsOrder fills; `search` for a call of bfsOrder, whose own arrays a bounds trap also guards.
std::string guardText(const std::string& guard, int vertices, bool search = false);
// The sentence on the checks the standard library gave Lirvane's lists, from the word its runner
// reported: "iterators" (and indices), "indices" or anything else for none.
std::string libraryChecks(const std::string& reported);

} // namespace judge

#endif
