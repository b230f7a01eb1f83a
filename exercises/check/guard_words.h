// The judge's words for what the runners' guards (guard.h) and the standard library's own checks
// stop, in graph terms, and the sentence that says which checks the library gave the lists. It
// reads text a program controls, so it only searches for fixed strings.
#ifndef GRAPHS_EXERCISES_GUARD_WORDS_H
#define GRAPHS_EXERCISES_GUARD_WORDS_H

#include <string>

namespace __graphs::guard {

// Whether standard error holds the words with which a library's check of an index or an
// iterator stops the process: libstdc++'s debug mode and its assertions, libc++'s debug mode
// (14) and its assertions (15 and later). libc++'s fast hardening traps, with no words.
inline bool libraryWords(const std::string& stderrText)
{
    for (const char* words : {"Error: attempt to ", "Assertion '__n < this->size()' failed",
                              "_LIBCPP_ASSERT '", "index out of bounds"}) {
        if (stderrText.find(words) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// What a call did when the library's words are on standard error but the process went on: the
// program caught the abort that follows them.
inline const std::string caughtText =
    "read or wrote outside the lists, and caught the abort with which the library's check "
    "stopped it: leave the signals of a crash alone";

// What a runner's "guard" observation says the call did, after the call's text; "" for a value
// no runner writes. `vertices` is the matrix's.
inline std::string guardText(const std::string& guard, const int vertices)
{
    const std::string last = vertices > 0 ? std::to_string(vertices - 1) : "vertexCount - 1";
    if (guard == "below") {
        return "read or wrote a cell before row 0, outside the matrix";
    }
    if (guard == "above") {
        return "read or wrote a cell after row " + last + ", outside the matrix";
    }
    if (guard == "column") {
        return "read or wrote a cell outside columns 0 to " + last + ", outside the matrix";
    }
    if (guard == "const") {
        return "wrote a cell of the matrix, which it takes as const and may only read";
    }
    const std::string handler = "handler ";
    if (guard.compare(0, handler.size(), handler) == 0 && guard.size() > handler.size()) {
        return "replaced the check's handler of " + guard.substr(handler.size()) +
               ", the signal that stops a call reading or writing outside the graph: leave the "
               "signals of a crash alone";
    }
    return "";
}

// The sentence on the checks the standard library gave Lirvane's lists, from what its runner
// reported: "iterators" (and indices), "indices" or "none".
inline std::string libraryChecks(const std::string& reported)
{
    if (reported == "iterators") {
        return "Lirvane's lists: this standard library checks every index and iterator, so a "
               "read or write past a list's end stops the call";
    }
    if (reported == "indices") {
        return "Lirvane's lists: this standard library checks an index, not an iterator, so a "
               "loop that reads past a list's end may pass here unseen: check your loops' bounds";
    }
    return "Lirvane's lists: this standard library checks neither an index nor an iterator, so "
           "a read or write past a list's end may pass here unseen";
}

} // namespace __graphs::guard

#endif
