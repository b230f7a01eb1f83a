// The judge's wording of texts and differences (see wording.h).
#include "wording.h"

#include <algorithm>

#include "protocol.h"

namespace judge {

// A line end closes a line and does not open another: "a\nb" and "a\nb\n" both give a and b, ""
// gives no line, and "\n" gives one empty line.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Gives at least one field, each trimmed, and keeps the empty ones: "a::b" at ':' gives "a", ""
// and "b", and "" gives one empty field. Callers that want no empty fields drop them.
std::vector<std::string> split(const std::string& text, const char at)
{
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find(at, start);
        fields.push_back(trimmed(text.substr(start, end == std::string::npos ? end : end - start)));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return fields;
}

std::string inQuotes(const std::string& text, const std::size_t limit)
{
    std::string out = "\"";
    // The limit counts characters of the text before escaping, so the quoted form can be longer
    // than the limit.
    const std::size_t shown = std::min(text.size(), limit);
    for (std::size_t i = 0; i < shown; ++i) {
        const char c = text[i];
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    out += '"';
    if (shown < text.size()) {
        out += " (the first " + std::to_string(shown) + " of its " + std::to_string(text.size()) +
               " characters)";
    }
    return out;
}

// Puts a text into words, naming its line ends: "a\nb" becomes "a" and a line end, then "b".
std::string spoken(const std::string& text)
{
    if (text.empty()) {
        return "nothing";
    }
    std::string out;
    std::string::size_type start = 0;
    int lines = 0;
    while (start < text.size()) {
        // Eight lines are spelled out. `start` is then at the ninth, so the count covers
        // everything not yet told.
        if (++lines > 8) {
            return out + ", then " + std::to_string(text.size() - start) + " more characters";
        }
        const auto end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        out += out.empty() ? "" : ", then ";
        if (end == std::string::npos) {
            out += inQuotes(line);
            break;
        }
        out += line.empty() ? "a line end" : inQuotes(line) + " and a line end";
        start = end + 1;
    }
    return out;
}

// Answers only when one text begins with the whole of the other. Equal texts, and texts that
// differ earlier, give "".
std::string endDifference(const std::string& got, const std::string& want)
{
    if (got.size() > want.size() && got.compare(0, want.size(), want) == 0) {
        const std::string extra = got.substr(want.size());
        // When the expected text ends its last line, what follows starts a new line; otherwise it
        // carries on the last one, and the wording below differs.
        if (!want.empty() && want.back() == '\n') {
            const bool one = extra.find('\n') + 1 >= extra.size();
            return std::string("the right text, then ") +
                   (one ? "an extra line: " : "extra lines: ") + spoken(extra);
        }
        return "the right text, then " + spoken(extra);
    }
    if (got.size() < want.size() && want.compare(0, got.size(), got) == 0) {
        const std::string missing = want.substr(got.size());
        return missing == "\n" ? "the right text without its line end"
                               : "the right text without " + spoken(missing) + " at its end";
    }
    return "";
}

// Compares line by line and reports the first line that is extra, missing or different, counted
// from 1.
std::string firstDifference(const std::string& printed, const std::string& expected)
{
    const std::vector<std::string> got = linesOf(printed);
    const std::vector<std::string> want = linesOf(expected);
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        const std::string line = "line " + std::to_string(i + 1);
        if (i >= want.size()) {
            return line + " is " + inQuotes(got[i]) + ", but there should be no such line";
        }
        if (i >= got.size()) {
            return line + " is missing; it should be " + inQuotes(want[i]);
        }
        if (got[i] != want[i]) {
            return line + " is " + inQuotes(got[i]) + ", but it should be " + inQuotes(want[i]);
        }
    }
    // linesOf does not tell whether the last line was ended, so texts with equal lines can still
    // differ in that one line end.
    return printed == expected ? "" : "last line does not end with a line end";
}

std::string pairText(const int u, const int v)
{
    return std::to_string(u) + ", " + std::to_string(v);
}

std::string joinedText(const int u, const int v, const bool joined)
{
    // An edge from a vertex to itself reads better as a self-loop than as "2 and 2 are joined".
    if (u == v) {
        return std::to_string(u) + (joined ? " has a self-loop" : " has no self-loop");
    }
    return std::to_string(u) + " and " + std::to_string(v) +
           (joined ? " are joined" : " are not joined");
}

// `k` counts from 0, so 0 is "the first call" and 10, past the table, is "the 11th call".
std::string placeText(const std::size_t k)
{
    static const char* const places[] = {"first", "second",  "third",  "fourth", "fifth",
                                         "sixth", "seventh", "eighth", "ninth",  "tenth"};
    return "the " + (k < 10 ? std::string(places[k]) : std::to_string(k + 1) + "th") + " call";
}

bool isDigits(const std::string& text)
{
    // Empty text is refused, so that firstError does not take an empty field for a line number.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The first error of a compiler's output, as "file:line: error", read a line at a time, each
// with a bound, with no regular expression: "<file>:<line>:[<column>:] [fatal ]error: <text>".
std::string firstError(const std::string& output)
{
    const std::vector<std::string> lines = linesOf(output);
    for (const std::string& line : lines) {
        // For "a.cpp:3:5: fatal error: x" the head is "a.cpp:3:5: fatal". It loses " fatal" and
        // the last colon, splits into a.cpp, 3 and 5, drops the column 5, and the result is
        // "a.cpp:3: x".
        const auto marker = line.find(" error: ");
        if (marker == std::string::npos) {
            continue;
        }
        std::string head = line.substr(0, marker);
        if (head.size() >= 6 && head.compare(head.size() - 6, 6, " fatal") == 0) {
            head.resize(head.size() - 6);
        }
        if (head.empty() || head.back() != ':') {
            continue;
        }
        head.pop_back();
        std::vector<std::string> parts = split(head, ':');
        // The last number is a column only when a number stands before it too; in "a.cpp:3" it is
        // the line and must stay.
        if (parts.size() >= 3 && isDigits(parts.back()) && isDigits(parts[parts.size() - 2])) {
            parts.pop_back();
        }
        // Drops messages that name no place in a file, such as "collect2: error: ...", whose head
        // has a single part.
        if (parts.size() < 2 || !isDigits(parts.back())) {
            continue;
        }
        const std::string lineNumber = parts.back();
        parts.pop_back();
        std::string file;
        // A path with a colon in it was split as well, so its parts are joined again.
        for (const std::string& part : parts) {
            file += (file.empty() ? "" : ":") + part;
        }
        if (file.rfind("./", 0) == 0) {
            file = file.substr(2);
        }
        // 8 is the length of " error: ", so the message starts right after it.
        std::string message = line.substr(marker + 8);
        if (message.size() > 300) {
            message = message.substr(0, 300) + "...";
        }
        return file.substr(0, 300) + ":" + lineNumber + ": " + message;
    }
    // With no error in the known form, the first line that is not blank stands in, with the same
    // bound of 300.
    for (const std::string& line : lines) {
        const std::string text = trimmed(line);
        if (!text.empty()) {
            return text.size() > 300 ? text.substr(0, 300) + "..." : text;
        }
    }
    return "the compiler wrote nothing";
}

// Looks for exact pieces of the messages standard libraries write when a check fails. They differ
// from library to library, so one match is enough.
bool libraryWords(const std::string& stderrText)
{
    for (const char* words : {"Error: attempt to ", "__n < this->size()", "__n < size()",
                              "_LIBCPP_ASSERT '", "index out of bounds", "out-of-bounds index"}) {
        if (stderrText.find(words) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Starts with a verb, like the texts of guardText, so that the caller can put the subject before
// it.
const char* const caughtText =
    "read or wrote outside the lists, and caught the abort with which the library's check "
    "stopped it: leave the signals of a crash alone";

std::string guardText(const std::string& guard, const int vertices, const bool search)
{
    // Without a vertex count the text names the last index in words: 5 vertices give "4", and 0 or
    // -1 gives "vertexCount - 1".
    const std::string last = vertices > 0 ? std::to_string(vertices - 1) : "vertexCount - 1";
    // Must come before the plain "column" test below, which would otherwise answer for a search
    // too and blame the matrix alone.
    if (guard == "column" && search) {
        return "read or wrote past an end of an array: of a row of the matrix, or of one of its "
               "own, such as its queue";
    }
    if (guard == "order-below") {
        return "wrote before order[0], outside the order";
    }
    if (guard == "order-above") {
        return "wrote past order[" + last + "], the last place of the order, which has room for " +
               std::to_string(vertices) + " vertices";
    }
    if (guard == "memory") {
        return "used more than the " + std::to_string(__graphs::memoryCapMegabytes) +
               " MB of memory these checks allow";
    }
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
    // Something must follow the prefix: "handler SIGSEGV" names SIGSEGV in the text, while
    // "handler " alone falls through to "", as does any guard not known here.
    if (guard.compare(0, handler.size(), handler) == 0 && guard.size() > handler.size()) {
        return "replaced the check's handler of " + guard.substr(handler.size()) +
               ", the signal that stops a call reading or writing outside the graph: leave the "
               "signals of a crash alone";
    }
    return "";
}

std::string libraryChecks(const std::string& reported)
{
    if (reported == "iterators") {
        return "Lirvane's lists: this standard library checks every index and iterator, so a "
               "read or write past a list's end stops the call";
    }
    if (reported == "indices") {
        return "Lirvane's lists: this standard library checks an index, not an iterator, so a "
               "loop that reads past a list's end may pass here unseen: check your loops' bounds";
    }
    // Any other word, "" included, ends here, with the sentence that promises the least.
    return "Lirvane's lists: this standard library checks neither an index nor an iterator, so "
           "a read or write past a list's end may pass here unseen";
}

} // namespace judge
