// Reading the cases (see cases.h), with no regular expression: a character at a time.
#include "cases.h"

#include <algorithm>
#include <fstream>

#include "wording.h"

namespace judge {

namespace {

// Reads an optional minus and at most six digits at text[at]; moves `at` past them.
bool readNumber(const std::string& text, std::size_t& at, int& value)
{
    // Scans with a copy of `at`, so a failed read leaves both `at` and `value` as they were; they
    // change together, just before true is returned.
    std::size_t i = at;
    const bool negative = i < text.size() && text[i] == '-';
    i += negative ? 1 : 0;
    const std::size_t first = i;
    int read = 0;
    // Six digits bound the result to 999999 either way, so the multiplication below cannot
    // overflow a 32-bit int.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - first < 6) {
        read = read * 10 + (text[i] - '0');
        ++i;
    }
    // A seventh digit refuses the whole number instead of leaving it for the caller: "1234567"
    // gives false, not 123456 with "7" still to read. A lone "-" fails too, as no digit moved `i`
    // past `first`.
    if (i == first || (i < text.size() && text[i] >= '0' && text[i] <= '9')) {
        return false;
    }
    value = negative ? -read : read;
    at = i;
    return true;
}

// A vertex at text[at]: a number, V, or V followed by +N or -N.
bool readVertex(const std::string& text, std::size_t& at, Vertex& vertex)
{
    if (at < text.size() && text[at] == 'V') {
        vertex.fromV = true;
        vertex.offset = 0;
        std::size_t i = at + 1;
        // The sign belongs to the vertex only when a digit follows, because a minus may also be
        // the dash of an edge: in "V-V" the vertex ends after the first V. For the same reason
        // "V-1" is one vertex, so an edge between V and 1 has to be written "1-V".
        if (i + 1 < text.size() && (text[i] == '+' || text[i] == '-') && text[i + 1] >= '0' &&
            text[i + 1] <= '9') {
            const bool minus = text[i] == '-';
            ++i;
            int n = 0;
            // A digit is known to stand here, so this fails just for a number of more than six
            // digits.
            if (!readNumber(text, i, n)) {
                return false;
            }
            vertex.offset = minus ? -n : n;
        }
        at = i;
        return true;
    }
    vertex.fromV = false;
    return readNumber(text, at, vertex.offset);
}

// The number must use up the whole text, so "12a" is refused though 12 can be read from it. A
// negative number passes; its range is the caller's to check.
int wholeNumber(const std::string& text, const std::string& what)
{
    std::size_t at = 0;
    int value = 0;
    if (!readNumber(text, at, value) || at != text.size()) {
        throw Malformed("expected " + what + ", a whole number, but found " + inQuotes(text));
    }
    return value;
}

// The pointer leads into the program's own table, not to a copy, and is null when no function has
// that name; the caller turns null into a message that lists the names.
const __graphs::table::Function* functionNamed(const Program& program, const std::string& name)
{
    const auto& functions = program.functions;
    const auto f = std::find_if(functions.begin(), functions.end(),
                                [&](const __graphs::table::Function& g) { return name == g.name; });
    return f == functions.end() ? nullptr : &*f;
}

} // namespace

// Writes the resolved arguments, not the written ones, so it shows no arguments until resolve has
// run: with 5 vertices, hasEdge(V, 0) reads "hasEdge(5, 0)".
std::string Call::text() const
{
    std::string out = name + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        out += (i == 0 ? "" : ", ") + std::to_string(arguments[i]);
    }
    return out + ")";
}

Case parseCase(const Program& program, const std::string& line)
{
    const std::vector<std::string> fields = split(line, '|');
    const std::size_t expected = program.lists ? 4 : 3;
    if (fields.size() != expected) {
        throw Malformed(
            "expected " + std::to_string(expected) + " fields apart by |, " +
            (program.lists ? "vertices | edges | calls | rule" : "edges | calls | rule") +
            ", but found " + std::to_string(fields.size()));
    }
    Case read;
    std::size_t field = 0;
    // Without lists the line gives no vertex count, so `read.vertices` stays -1 and resolve later
    // fills it in.
    if (program.lists) {
        read.vertices = wholeNumber(fields[field++], "the number of vertices");
        if (read.vertices < 0 || read.vertices > 1000) {
            throw Malformed("expected from 0 to 1000 vertices, but found " + fields[0]);
        }
    }
    const std::string edges = fields[field++];
    if (edges != "-") {
        for (const std::string& word : split(edges, ' ')) {
            if (word.empty()) {
                continue;
            }
            std::size_t at = 0;
            Vertex u;
            Vertex v;
            int w = 1;
            // Each step moves `at` for the next, so the order of the tests matters: in "0-V-1" u
            // takes 0, the dash is stepped over, and v takes V-1 whole.
            bool good = readVertex(word, at, u) && at < word.size() && word[at++] == '-' &&
                        readVertex(word, at, v);
            // An edge without ":w" keeps weight 1. In a program without lists the colon stays
            // unread, so the length test below refuses the word.
            if (good && program.lists && at < word.size() && word[at] == ':') {
                ++at;
                good = readNumber(word, at, w);
            }
            if (!good || at != word.size()) {
                throw Malformed("expected an edge " +
                                std::string(program.lists ? "u-v or u-v:w" : "u-v") +
                                ", or - for none, but found " + inQuotes(word));
            }
            // Two ends go in for each weight: edge i has its ends at 2i and 2i + 1 and its weight
            // at i. resolve pairs them by that rule.
            read.ends.push_back(u);
            read.ends.push_back(v);
            read.weights.push_back(w);
        }
    }
    const std::string calls = fields[field++];
    std::size_t at = 0;
    while (true) {
        while (at < calls.size() && calls[at] == ' ') {
            ++at;
        }
        if (at == calls.size()) {
            break;
        }
        const std::size_t start = at;
        while (at < calls.size() &&
               ((calls[at] >= 'a' && calls[at] <= 'z') || (calls[at] >= 'A' && calls[at] <= 'Z'))) {
            ++at;
        }
        const auto close = calls.find(')', at);
        // `find` gives npos, larger than any position, when no further "(" exists, so the last
        // test refuses just a second "(" before the closing one, as in "hasEdge(0, degree(1)".
        if (at == start || at == calls.size() || calls[at] != '(' || close == std::string::npos ||
            calls.find('(', at + 1) < close) {
            throw Malformed("expected calls such as hasEdge(0, 1) apart by spaces, but found " +
                            inQuotes(calls.substr(start)));
        }
        Call c;
        c.name = calls.substr(start, at - start);
        const __graphs::table::Function* f = functionNamed(program, c.name);
        if (f == nullptr) {
            std::string names;
            for (const __graphs::table::Function& g : program.functions) {
                names += (names.empty() ? "" : ", ") + std::string(g.name);
            }
            throw Malformed("expected a call of " + names + ", but found " + inQuotes(c.name));
        }
        const std::string arguments = trimmed(calls.substr(at + 1, close - at - 1));
        // Empty brackets mean no arguments rather than one empty argument; whether that is allowed
        // is left to the arity test below.
        if (!arguments.empty()) {
            for (const std::string& argument : split(arguments, ',')) {
                std::size_t i = 0;
                Vertex vertex;
                if (!readVertex(argument, i, vertex) || i != argument.size()) {
                    throw Malformed("expected an argument, a whole number, V, or V+N or V-N, "
                                    "but found " +
                                    inQuotes(argument));
                }
                c.written.push_back(vertex);
            }
        }
        at = close + 1;
        if (static_cast<int>(c.written.size()) != f->arity) {
            throw Malformed(c.name + " takes " + std::to_string(f->arity) + " argument" +
                            (f->arity == 1 ? "" : "s") + ", but found " +
                            std::to_string(c.written.size()));
        }
        // The first call fixes the exercise of the case, and each later call must belong to the
        // same one.
        if (read.calls.empty()) {
            read.exercise = f->exercise;
        } else if (read.exercise != f->exercise) {
            throw Malformed("expected calls of one exercise, but " + c.name + " is of exercise " +
                            std::to_string(f->exercise) + " and " + read.calls[0].name +
                            " of exercise " + std::to_string(read.exercise));
        }
        read.calls.push_back(c);
    }
    if (read.calls.empty()) {
        throw Malformed("expected at least one call, such as hasEdge(0, 1)");
    }
    read.rule = fields[field];
    if (read.rule.empty()) {
        throw Malformed("expected the rule the case tests, in words, after the last |");
    }
    // With lists the vertex count is known here, so the case leaves already resolved; otherwise
    // the caller must call resolve before the edges or arguments are used. Arguments outside the
    // graph are accepted, since calls that must be refused need them.
    if (program.lists && !resolve(read, read.vertices).empty()) {
        throw Malformed("an edge has a vertex outside 0 to " + std::to_string(read.vertices - 1) +
                        ": the graph is built with the program's own addEdge, so its edges must "
                        "be right");
    }
    return read;
}

std::string resolve(Case& c, const int vertices)
{
    // A count that is already set wins over `vertices`. The -1 is replaced for good, so resolving
    // the same object again with another size keeps the first size; each size needs its own copy
    // of the unresolved case.
    if (c.vertices < 0) {
        c.vertices = vertices;
    }
    // The edges, like each call's arguments below, are rebuilt from what was written, so a second
    // call does not double them.
    c.edges.clear();
    std::string problem;
    for (std::size_t i = 0; i + 1 < c.ends.size(); i += 2) {
        const Edge edge{c.ends[i].at(c.vertices), c.ends[i + 1].at(c.vertices), c.weights[i / 2]};
        for (const int end : {edge.u, edge.v}) {
            // The first bad edge gives the message; the later ones are still resolved and stored,
            // so `edges` matches `weights` in length even when a problem is returned.
            if ((end < 0 || end >= c.vertices) && problem.empty()) {
                problem = "this case's graph has the edge " + std::to_string(edge.u) + "-" +
                          std::to_string(edge.v) + ", which " + std::to_string(c.vertices) +
                          " vertices cannot hold";
            }
        }
        c.edges.push_back(edge);
    }
    for (Call& call : c.calls) {
        call.arguments.clear();
        for (const Vertex& vertex : call.written) {
            call.arguments.push_back(vertex.at(c.vertices));
        }
    }
    return problem;
}

std::vector<Case> readCases(const Program& program, const std::string& path, const bool hidden)
{
    std::ifstream in(path);
    if (!in) {
        throw Malformed(path + ": cannot be read");
    }
    std::vector<Case> cases;
    std::string line;
    // Blank lines and # lines count too, so the number in a message is the line's place in the
    // file.
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        // One malformed line ends the reading: the exception goes on with path and line number in
        // front, and the cases read so far are dropped.
        try {
            cases.push_back(parseCase(program, text));
        } catch (const Malformed& e) {
            throw Malformed(path + ":" + std::to_string(number) + ": " + e.what());
        }
        cases.back().hidden = hidden;
    }
    // A file of visible cases may be empty, but a hidden one that yields no case is an error.
    if (hidden && cases.empty()) {
        throw Malformed(path + ": holds no case");
    }
    return cases;
}

} // namespace judge
