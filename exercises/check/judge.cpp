// The judge of the exercises: built without any program's source, it never runs a hand-in's code.
// It reads the cases (exercises/cases/*.cases and a teacher's hidden ones), computes every answer
// with one model of the graph, and compares it with what the runners observed:
//   judge plan SCRATCH CASES HIDDEN       checks the case files, then writes in SCRATCH one file
//                                         per case that a runner is to run, and the plan of them
//   judge verdict SCRATCH CASES HIDDEN T  reads what the runners observed and writes the lines
//                                         (lines.txt), one record per line and per case
//                                         (results.tsv) and how many lines fail (failing.txt)
// HIDDEN is "" for none. exercises/check.cmake runs the runners in between; the files it and the
// runners leave in SCRATCH are named <program>-... (see the functions that read them).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "guard_words.h"
#include "protocol.h"

namespace judge {

// ---------------------------------------------------------------------------------------------
// The programs and their exercises.

struct Exercise {
    // The number links a case to its line: parseCase takes a case's exercise from the function it
    // calls, and verdict gathers the cases whose number equals this one. An exercise listed here
    // must therefore have at least one function of the same number in functionsOf, or its line
    // ends as an error with no case run.
    int number;
    std::string title;
};

// The two programs differ in what the judge expects of them: Lirvane keeps repeated edges and
// weights and refuses by throwing, while Mordix keeps one cell per pair and refuses by leaving the
// process with status 1. The flag lists selects between these throughout the judge.
struct Program {
    std::string name; // as the lines say it
    std::string key;  // as its files are named
    bool lists;       // Lirvane's lists, or Mordix's matrix
    std::vector<Exercise> exercises;
};

// The table is a function-local static, so references to its programs stay valid for the whole
// run; Judgement keeps such a reference. Both commands walk it in this order, and plan pairs its
// loaded cases with the programs by index.
const std::vector<Program>& programs()
{
    static const std::vector<Program> all = {
        {"Lirvane",
         "lirvane",
         true,
         {{1, "hasEdge"}, {2, "degree"}, {3, "removeEdge"}, {4, "weights"}}},
        {"Mordix",
         "mordix",
         false,
         {{1, "hasEdge"}, {2, "degree"}, {3, "removeEdge"}, {5, "bool cells"}}},
    };
    return all;
}

// The functions a case may call, with how many arguments and the exercise they belong to.
struct Function {
    // The name is compared with what a case writes, exactly and with case. The arity counts a
    // weight as an argument too, which is why Lirvane's addEdge has 3 and Mordix's has 2.
    const char* name;
    int arity;
    int exercise;
};

// parseCase accepts just these names, and Model::apply relies on that: it takes a name it does not
// test for as one of the two display functions. A function added here needs its own branch there,
// and one in compareAnswer if it has an answer to compare.
std::vector<Function> functionsOf(const Program& program)
{
    if (program.lists) {
        return {{"hasEdge", 2, 1},
                {"degree", 1, 2},
                {"removeEdge", 2, 3},
                {"addEdge", 3, 4},
                {"displayAdjList", 0, 4}};
    }
    return {{"hasEdge", 2, 1},
            {"degree", 1, 2},
            {"removeEdge", 2, 3},
            {"addEdge", 2, 5},
            {"displayMatrix", 0, 5}};
}

// ---------------------------------------------------------------------------------------------
// Text.

std::string readPrefix(const std::string& path, const std::size_t limit = 65536)
{
    // A file that cannot be opened gives an empty text and no error, because the read then
    // delivers 0 characters and gcount is 0. Callers thus treat a missing file as one that holds
    // nothing. Anything past the limit is dropped, so a runaway output cannot fill the judge's
    // memory.
    std::ifstream in(path, std::ios::binary);
    std::string text(limit, '\0');
    in.read(&text[0], static_cast<std::streamsize>(limit));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// The line ends are lost, and a last line without one still counts: "a" and "a\n" both give the
// single line "a". firstDifference has to compare the whole texts once more for that reason.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // A text of blanks alone must leave here, since the subtraction below needs a real first
    // position.
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A text as C++ would quote it, so that spaces and line ends in it show.
std::string inQuotes(const std::string& text)
{
    // Quotes and backslashes get a backslash of their own, so a printed backslash followed by n
    // reads differently from a line end. Tabs and other control characters pass through unchanged.
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + '"';
}

// A whole text in words, line by line: "nothing", "\"a\" and a line end", "\"a\" and a line
// end, then \"b\"", or "a line end" for a lone one.
std::string spoken(const std::string& text)
{
    if (text.empty()) {
        return "nothing";
    }
    // Each round takes one line and its line end. For "a\n\nb" the rounds give "a" and a line end,
    // then a line end, then "b", the last without a line end because no further one is found.
    std::string out;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        // Without a further line end the length passed is npos, which substr takes as the rest of
        // the text.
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

// Where `got` differs from `want` at an end, or "" when they differ elsewhere or not at all.
std::string endDifference(const std::string& got, const std::string& want)
{
    // Here the wanted text is a proper prefix of what came. If it ends in a line end, the surplus
    // starts on a fresh line and is told as extra lines; otherwise it continues the last line and
    // is told as plain text.
    if (got.size() > want.size() && got.compare(0, want.size(), want) == 0) {
        const std::string extra = got.substr(want.size());
        if (!want.empty() && want.back() == '\n') {
            // With "x\n" as the surplus, the line end is at 1 and 1 + 1 reaches the size 2, so it
            // is one line. With "x\ny\n" the first line end is at 1 again, but the size is 4, so
            // there are several.
            const bool one = extra.find('\n') + 1 >= extra.size();
            return std::string("the right text, then ") +
                   (one ? "an extra line: " : "extra lines: ") + spoken(extra);
        }
        return "the right text, then " + spoken(extra);
    }
    // The reverse case: what came is a proper prefix of the wanted text. A lone missing line end
    // gets its own sentence, as it is easily overlooked in a program's output.
    if (got.size() < want.size() && want.compare(0, got.size(), got) == 0) {
        const std::string missing = want.substr(got.size());
        return missing == "\n" ? "the right text without its line end"
                               : "the right text without " + spoken(missing) + " at its end";
    }
    return "";
}

// The first line where `printed` differs from `expected`, as "line N is ..., but it should be
// ...", or "" when they are the same.
std::string firstDifference(const std::string& printed, const std::string& expected)
{
    // The loop runs to the longer of the two, so a surplus line and a missing line are both found,
    // each at its own number. The result is a phrase without a subject, since compareAnswer puts
    // "printed a text whose" before it.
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
    // All lines agree here, so the texts can differ in just the final line end, which linesOf does
    // not show.
    return printed == expected ? "" : "last line does not end with a line end";
}

std::string pairText(const int u, const int v)
{
    return std::to_string(u) + ", " + std::to_string(v);
}

std::string joinedText(const int u, const int v, const bool joined)
{
    // A pair of equal vertices is told as a self-loop, because "2 and 2 are joined" would not read
    // as a statement about the graph.
    if (u == v) {
        return std::to_string(u) + (joined ? " has a self-loop" : " has no self-loop");
    }
    return std::to_string(u) + " and " + std::to_string(v) +
           (joined ? " are joined" : " are not joined");
}

// ---------------------------------------------------------------------------------------------
// Cases, as data: a graph, the calls under test and the rule they test in words.

struct Edge {
    int u;
    int v;
    int w;
};

// A call is kept twice over: as numbers for the model and the runner, and as the words of the case
// file. V cannot be turned into a number while parsing, as Mordix's vertex count comes from the
// runner's status; resolve fills it in later.
struct Call {
    std::string name;
    std::vector<int> arguments; // with V, the number of vertices, in place
    std::vector<std::string> written;

    // This shows the numbers and not the written words, so it is right once resolve has run:
    // hasEdge(0, V) with 4 vertices then reads hasEdge(0, 4). Model::apply also builds Mordix's
    // refusal from it, so its spacing is part of the text a hand-in must write.
    std::string text() const
    {
        std::string out = name + "(";
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            out += (i == 0 ? "" : ", ") + std::to_string(arguments[i]);
        }
        return out + ")";
    }
};

struct Case {
    int exercise = 0;
    int vertices = -1; // -1: the program's own vertexCount
    std::vector<Edge> edges;
    std::vector<Call> calls;
    std::string rule;
    bool hidden = false;
};

// Thrown for a mistake in a case file. parseCase does not know where its line stands, so readCases
// catches this type, puts path and line number in front, and throws it again; judgeMain then
// prints it and returns 2.
class Malformed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The vertices the cases of a program without a vertex count of their own may use.
constexpr int matrixCaseVertices = 4;

int number(const std::string& text, const std::string& what)
{
    // Six digits at most keep the value within -999999 to 999999, so std::stoi can neither
    // overflow nor meet a text it cannot read.
    static const std::regex integer("-?[0-9]{1,6}");
    if (!std::regex_match(text, integer)) {
        throw Malformed("expected " + what + ", a whole number, but found " + inQuotes(text));
    }
    return std::stoi(text);
}

// Fields come back without surrounding blanks, and empty fields between two separators are kept.
// An empty text gives no field at all.
std::vector<std::string> split(const std::string& text, const char at)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, at)) {
        fields.push_back(trimmed(field));
    }
    // std::getline does not deliver an empty field after a final separator: "a|" would give just
    // "a". Adding it lets a case without a rule reach parseCase's message about the rule, and lets
    // parseLists count an empty last list.
    if (!text.empty() && text.back() == at) {
        fields.push_back("");
    }
    return fields;
}

// One line of a cases file: for Lirvane "vertices | edges | calls | rule", for Mordix "edges |
// calls | rule". Edges are "-" or "u-v" and, for Lirvane, "u-v:w", apart by spaces; calls are
// "name(arguments)" apart by spaces, where an argument is a whole number or V, the number of
// vertices.
Case parseCase(const Program& program, const std::string& line)
{
    // The fields are read from left to right through the index at, which Lirvane starts one field
    // earlier than Mordix because of its vertex count. A bar inside the rule would make one field
    // too many and is reported as such.
    const std::vector<std::string> fields = split(line, '|');
    const std::size_t expected = program.lists ? 4 : 3;
    if (fields.size() != expected) {
        throw Malformed(
            "expected " + std::to_string(expected) + " fields apart by |, " +
            (program.lists ? "vertices | edges | calls | rule" : "edges | calls | rule") +
            ", but found " + std::to_string(fields.size()));
    }
    Case read;
    std::size_t at = 0;
    // This is the bound for the edges alone. Mordix's cases leave Case::vertices at -1 and are
    // held to the fixed count, since the program's own count is not known while the file is read.
    int vertices = matrixCaseVertices;
    if (program.lists) {
        read.vertices = number(fields[at++], "the number of vertices");
        if (read.vertices < 0 || read.vertices > 1000) {
            throw Malformed("expected from 0 to 1000 vertices, but found " + fields[0]);
        }
        vertices = read.vertices;
    }
    static const std::regex edge(program.lists ? "(-?[0-9]+)-(-?[0-9]+)(:(-?[0-9]+))?"
                                               : "(-?[0-9]+)-(-?[0-9]+)");
    const std::string edges = fields[at++];
    if (edges != "-") {
        std::istringstream words(edges);
        std::string word;
        while (words >> word) {
            std::smatch match;
            if (!std::regex_match(word, match, edge)) {
                throw Malformed("expected an edge " +
                                std::string(program.lists ? "u-v or u-v:w" : "u-v") +
                                ", or - for none, but found " + inQuotes(word));
            }
            // The pattern admits numbers of any length; number() then limits them to six digits.
            // An edge written without a weight gets weight 1.
            const Edge e{number(match[1], "a vertex"), number(match[2], "a vertex"),
                         match[4].matched ? number(match[4], "a weight") : 1};
            // Edges are checked, while the arguments of calls are not: a bad vertex in a call is
            // what many cases are about, but one in an edge would stop the building of the graph
            // before the call under test. With 4 vertices, 0-3 passes and 0-4 is reported.
            for (const int end : {e.u, e.v}) {
                if (end < 0 || end >= vertices) {
                    throw Malformed("the edge " + word + " has a vertex outside 0 to " +
                                    std::to_string(vertices - 1) +
                                    ": the graph is built with the program's own addEdge, so its "
                                    "edges must be right");
                }
            }
            read.edges.push_back(e);
        }
    }
    static const std::regex call("\\s*([A-Za-z]+)\\(([^()]*)\\)\\s*");
    const std::string calls = fields[at++];
    auto from = calls.cbegin();
    std::smatch match;
    while (from != calls.cend()) {
        // match_continuous ties each match to the place where the last one ended. Without it the
        // search would skip over stray text between two calls and the mistake would go unnoticed.
        // The pattern takes the blanks after a call too, so the loop ends exactly at the end of
        // the field.
        if (!std::regex_search(from, calls.cend(), match, call,
                               std::regex_constants::match_continuous)) {
            throw Malformed("expected calls such as hasEdge(0, 1) apart by spaces, but found " +
                            inQuotes(std::string(from, calls.cend())));
        }
        from = match[0].second;
        Call c;
        c.name = match[1];
        const std::vector<Function> functions = functionsOf(program);
        const auto f = std::find_if(functions.begin(), functions.end(),
                                    [&](const Function& g) { return c.name == g.name; });
        if (f == functions.end()) {
            std::string names;
            for (const Function& g : functions) {
                names += (names.empty() ? "" : ", ") + std::string(g.name);
            }
            throw Malformed("expected a call of " + names + ", but found " + inQuotes(c.name));
        }
        const std::string arguments = trimmed(match[2]);
        if (!arguments.empty()) {
            // An empty argument, as in hasEdge(0,), comes back from split as an empty field and is
            // rejected by number(). V is stored as 0 for now, and written remembers that it was V.
            for (const std::string& argument : split(arguments, ',')) {
                c.written.push_back(argument);
                c.arguments.push_back(argument == "V" ? 0 : number(argument, "an argument"));
            }
        }
        if (static_cast<int>(c.arguments.size()) != f->arity) {
            throw Malformed(c.name + " takes " + std::to_string(f->arity) + " argument" +
                            (f->arity == 1 ? "" : "s") + ", but found " +
                            std::to_string(c.arguments.size()));
        }
        // The first call settles the exercise of the whole case. Calls of two exercises cannot
        // mix, because a case is run when its exercise is ready and counts towards that exercise's
        // line.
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
    // After the calls, at stands on the last field: index 3 for Lirvane and 2 for Mordix.
    read.rule = fields[at];
    if (read.rule.empty()) {
        throw Malformed("expected the rule the case tests, in words, after the last |");
    }
    return read;
}

// Puts the number of vertices in place of V.
void resolve(Case& c, const int vertices)
{
    // A Lirvane case keeps the count it was written with; a Mordix case takes the one passed in.
    // plan and verdict both call this with the count from the runner's status, so the runner and
    // the model work on the same numbers. The case is changed in place, hence both work on a copy.
    if (c.vertices < 0) {
        c.vertices = vertices;
    }
    for (Call& call : c.calls) {
        for (std::size_t i = 0; i < call.written.size(); ++i) {
            if (call.written[i] == "V") {
                call.arguments[i] = c.vertices;
            }
        }
    }
}

// Blank lines and lines starting with # are skipped but still counted, so the number in a message
// is the one an editor shows. The first bad line ends the reading: a file is taken whole or not at
// all.
std::vector<Case> readCases(const Program& program, const std::string& path, const bool hidden)
{
    std::ifstream in(path);
    if (!in) {
        throw Malformed(path + ": cannot be read");
    }
    std::vector<Case> cases;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        try {
            cases.push_back(parseCase(program, text));
        } catch (const Malformed& e) {
            throw Malformed(path + ":" + std::to_string(number) + ": " + e.what());
        }
        cases.back().hidden = hidden;
    }
    // A hidden file without a case is an error, since a teacher who passes one expects it to be
    // used. A shipped file may be empty; its exercises then end as errors in verdict.
    if (hidden && cases.empty()) {
        throw Malformed(path + ": holds no case");
    }
    return cases;
}

// ---------------------------------------------------------------------------------------------
// The one model of the graph: the edges as added, in order, under each exercise's rules.

struct Outcome {
    bool refused = false;
    std::string words; // the refusal's, as addEdge words it
    // For hasEdge and removeEdge this is 1 for true and 0 for false; for degree it is the count
    // itself.
    int value = 0;     // what hasEdge, degree or removeEdge returns
    std::string printed;
};

// The model fills both the lists and the matrix whichever program it stands for, and the flag
// lists decides which of them answers. It can be copied freely, and judge uses that to try the
// calls out on a copy first. The flag weights changes just the printed lists.
class Model {
public:
    Model(const Program& program, const int vertices, const bool weighted)
        : lists(program.lists),
          weights(weighted),
          count(vertices),
          adjacency(static_cast<std::size_t>(vertices)),
          cells(static_cast<std::size_t>(vertices), std::vector<int>(vertices, 0))
    {
    }

    // There is no check of the range here: the case's edges were checked by parseCase and a call's
    // vertices by apply. A self-loop 2-2 puts two entries in list 2, so its degree is 2 in the
    // lists, but it sets one cell, so its degree is 1 in the matrix. Adding 0-1 twice likewise
    // counts twice in the lists and once in the matrix.
    void add(const int u, const int v, const int w)
    {
        adjacency[u].emplace_back(v, w);
        adjacency[v].emplace_back(u, w);
        cells[u][v] = 1;
        cells[v][u] = 1;
    }

    Outcome apply(const Call& call)
    {
        Outcome out;
        const std::vector<int>& a = call.arguments;
        // The third argument of addEdge is a weight and may be any number, so just its first two
        // are checked as vertices. For the other functions each argument is a vertex.
        const int checked = call.name == "addEdge" ? 2 : static_cast<int>(a.size());
        for (int i = 0; i < checked; ++i) {
            // The first bad argument decides the words, and the return comes before any change, so
            // a refused call leaves the model as it was. With 4 vertices, degree(4) gives
            // Lirvane's "degree: vertex 4 is out of range; valid vertices are 0 to 3". Mordix's
            // words end in a line end because they are compared with all of standard error.
            if (bad(a[i])) {
                out.refused = true;
                out.words =
                    lists
                        ? call.name + ": vertex " + std::to_string(a[i]) + " is out of range; " +
                              (count == 0 ? "the lists hold no vertices"
                                          : "valid vertices are 0 to " + std::to_string(count - 1))
                        : "Mordix: " + call.text() + ": vertex index out of range; valid 0 to " +
                              std::to_string(count - 1) + "\n";
                return out;
            }
        }
        if (call.name == "hasEdge") {
            out.value = joined(a[0], a[1]) ? 1 : 0;
        } else if (call.name == "degree") {
            out.value =
                lists ? static_cast<int>(adjacency[a[0]].size())
                      : static_cast<int>(std::count(cells[a[0]].begin(), cells[a[0]].end(), 1));
        } else if (call.name == "removeEdge") {
            out.value = remove(a[0], a[1]) ? 1 : 0;
        } else if (call.name == "addEdge") {
            add(a[0], a[1], lists ? a[2] : 1);
        } else {
            out.printed = display();
        }
        return out;
    }

    bool joined(const int u, const int v) const
    {
        // Looking in u's list is enough, because add and remove treat both ends alike.
        return lists ? find(u, v) != adjacency[u].end() : cells[u][v] == 1;
    }

    const std::vector<std::vector<std::pair<int, int>>>& adjacencyLists() const
    {
        return adjacency;
    }

    const std::vector<std::vector<int>>& matrix() const
    {
        return cells;
    }

private:
    using List = std::vector<std::pair<int, int>>;

    bool bad(const int vertex) const
    {
        return vertex < 0 || vertex >= count;
    }

    List::const_iterator find(const int u, const int v) const
    {
        return std::find_if(adjacency[u].begin(), adjacency[u].end(),
                            [v](const std::pair<int, int>& entry) { return entry.first == v; });
    }

    // The lists lose the first v in u's list and the first u in v's, which for a self-loop are
    // the two u's in u's list; the matrix clears its one or two cells, as it keeps no repeat.
    bool remove(const int u, const int v)
    {
        const bool there = joined(u, v);
        if (there && lists) {
            // The second search must come after the first erase. For a self-loop both work on the
            // same list, and erasing moves the entries behind the erased one. Only one copy of a
            // repeated edge goes: after 0-1 is added twice and removed once, 0 and 1 are still
            // joined in the lists.
            adjacency[u].erase(find(u, v));
            adjacency[v].erase(find(v, u));
        }
        // This runs for the lists as well, where a repeated edge may remain while its cells are 0.
        // That has no effect, since the answers and the comparison for Lirvane use the lists
        // alone.
        cells[u][v] = 0;
        cells[v][u] = 0;
        return there;
    }

    // Each entry is followed by a blank, the last one too, and the comparison is exact. One edge
    // 0-1 of weight 5 on two vertices gives "0: (1, 5) " and "1: (0, 5) " as lines, or "0: 1 " and
    // "1: 0 " without weights. No vertices give an empty text.
    std::string display() const
    {
        std::string out;
        for (int i = 0; i < count; ++i) {
            if (lists) {
                out += std::to_string(i) + ": ";
                for (const auto& [neighbour, weight] : adjacency[i]) {
                    out += weights ? "(" + pairText(neighbour, weight) + ") "
                                   : std::to_string(neighbour) + " ";
                }
            } else {
                for (int j = 0; j < count; ++j) {
                    out += std::to_string(cells[i][j]) + " ";
                }
            }
            out += "\n";
        }
        return out;
    }

    bool lists;
    bool weights;
    int count;
    std::vector<List> adjacency;
    std::vector<std::vector<int>> cells;
};

// ---------------------------------------------------------------------------------------------
// What a runner observed in one case.

struct Seen {
    // One of these is made for each call the runner announces, before its outcome is known. If
    // came stays false, the process ended inside the call, and judge then looks at the Ending to
    // learn how.
    std::string name;
    bool came = false; // the call returned or threw
    std::string returned;
    std::string thrown; // out_of_range, exception, thrown
    std::string what;
    bool printed = false;
    std::string text;
    bool outside = false;
    std::string guard; // what a runner's guard stopped (guard_words.h)
};

// The has flags tell a graph that was not reported from one that is empty: a graph of 0 vertices
// is a valid report with no lists. The end flag says the runner got through to its last line.
struct Observed {
    std::vector<Seen> calls;
    bool end = false;
    bool hasLists = false;
    std::vector<std::vector<std::pair<int, int>>> lists;
    bool hasMatrix = false;
    std::vector<std::vector<int>> matrix;
};

// The lists as a runner writes them: the count, then each list after a bar, its entries apart
// by spaces, each a neighbour or neighbour:weight.
std::vector<std::vector<std::pair<int, int>>> parseLists(const std::string& text)
{
    std::vector<std::string> parts = split(text, '|');
    std::vector<std::vector<std::pair<int, int>>> lists;
    // The first part is the written count and is skipped; the number of bars decides how many
    // lists there are. "3|1||" splits into 3, 1 and two empty parts, which gives three lists, the
    // last two empty.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::vector<std::pair<int, int>> list;
        std::istringstream words(parts[i]);
        std::string word;
        while (words >> word) {
            const auto colon = word.find(':');
            // Without a colon the length is npos and the whole word is the neighbour. The weight
            // is then 0, which sameList ignores unless the program has weights.
            list.emplace_back(
                std::atoi(word.substr(0, colon).c_str()),
                colon == std::string::npos ? 0 : std::atoi(word.substr(colon + 1).c_str()));
        }
        lists.push_back(list);
    }
    return lists;
}

Observed parseObserved(const std::string& text)
{
    Observed seen;
    for (const std::string& line : linesOf(text)) {
        const auto [key, value] = __graphs::field(line);
        // This points into the vector, so it holds until the next push_back. The call branch
        // therefore goes through back() after adding its element. It is null before the first
        // call, and lines that describe a call are then ignored.
        Seen* last = seen.calls.empty() ? nullptr : &seen.calls.back();
        if (key == "call") {
            seen.calls.push_back(Seen{});
            seen.calls.back().name = value;
        } else if (key == "returned" || key == "printed" || key == "out_of_range" ||
                   key == "exception" || key == "thrown") {
            // A call has one outcome, the first after it: another is not the runner's.
            if (last == nullptr || last->came) {
                continue;
            }
            last->came = true;
            if (key == "returned") {
                last->returned = value;
            } else if (key == "printed") {
                last->printed = true;
                last->text = value;
            } else {
                last->thrown = key;
                last->what = value;
            }
        } else if (key == "guard") {
            // The first report is kept, as later ones may follow from it. Unlike an outcome it is
            // accepted even after the call has come back.
            if (last != nullptr && last->guard.empty()) {
                last->guard = value;
            }
        } else if (key == "outside") {
            if (last != nullptr) {
                last->outside = true;
            }
        } else if (key == "end") {
            seen.end = true;
        } else if (key == "lists" && !seen.hasLists) {
            // The first graph reported counts, and a second one is ignored, so later output cannot
            // replace what the runner wrote.
            seen.hasLists = true;
            seen.lists = parseLists(value);
        } else if (key == "matrix" && !seen.hasMatrix) {
            seen.hasMatrix = true;
            // Unlike the lists, the matrix has no count in front: its first part is already row 0.
            // A row ends at the first thing that is not a number, and compareGraph treats the
            // cells lacking after it as wrong.
            for (const std::string& row : split(value, '|')) {
                std::vector<int> cells;
                std::istringstream words(row);
                int cell = 0;
                while (words >> cell) {
                    cells.push_back(cell);
                }
                seen.matrix.push_back(cells);
            }
        }
    }
    return seen;
}

// How the runner's process ended, as exercises/check.cmake got it from CMake: an exit status, a
// time limit hit, or a signal's words.
struct Ending {
    // One text carries three kinds of end. Those who read it ask timedOut first, then exited, and
    // take what remains as a crash, with libraryStopped as a narrower form of it.
    std::string result;
    std::string stderrText;
    int timeLimit = 5;

    bool timedOut() const
    {
        return result.find("timeout") != std::string::npos;
    }

    bool exited() const
    {
        // The whole text must be digits: "1" is an exit status, while a signal's words or a time
        // limit are not.
        return std::regex_match(result, std::regex("[0-9]+"));
    }

    // The standard library's own checks of an index stop the process with one of these words,
    // or, in libc++'s fast hardening mode, with a trap and no words.
    bool libraryStopped() const
    {
        return __graphs::guard::libraryWords(stderrText) ||
               std::regex_search(result, std::regex("Illegal instruction|SIGTRAP|Trace"));
    }
};

// ---------------------------------------------------------------------------------------------
// The comparison.

struct Part {
    // An ordinary case gives one part, the answer; a case whose last call must be refused gives a
    // second one for the words. A part that was skipped has pass false as well, so it can make a
    // line fail, yet it is left out of the line's count.
    std::string part = "answer"; // or wording
    bool pass = true;
    bool skipped = false;
    std::string detail;       // what is wrong, in graph terms, with the rule
    std::string hiddenDetail; // the same at the rule's level, for a hidden case
};

std::string edgesText(const Case& c, const bool weighted)
{
    if (c.edges.empty()) {
        return "no edges";
    }
    std::string text = "edges ";
    for (const Edge& edge : c.edges) {
        // Comparing addresses finds the first edge, which takes no comma. It works because the
        // loop variable is a reference into the vector; a copy would have another address.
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

// One case is judged by replaying its calls on the model beside what the runner saw, one call at a
// time, until they part. judge then looks at how the process ended and at the graph left behind.
// The helpers record their findings in answer and wording. The program and the case are held by
// reference and must outlive this object.
class Judgement {
public:
    Judgement(const Program& of, const Case& judged, const bool withWeights)
        : program(of),
          c(judged),
          weighted(withWeights),
          graph(edgesText(judged, withWeights && of.lists))
    {
    }

    std::vector<Part> judge(const Observed& seen, const Ending& ending)
    {
        Model model(program, c.vertices, weighted);
        for (const Edge& edge : c.edges) {
            model.add(edge.u, edge.v, edge.w);
        }
        // This copy has the case's edges but none of its calls. It must be taken before the loop,
        // which changes the model call by call.
        const Model before = model;
        answer = Part{};
        const bool refusal = refusalCase(before);
        wording = Part{};
        wording.part = "wording";
        bool refused = false;
        const Call* last = &c.calls.front();
        // The loop stops at the first failure, since later answers may be wrong just because of
        // it. The variable last then names the call to blame.
        for (std::size_t k = 0; k < c.calls.size() && answer.pass; ++k) {
            const Call& call = c.calls[k];
            last = &call;
            // The model moves on before the observation is looked at, so each call is judged on
            // the graph that the earlier ones should have left.
            const Outcome want = model.apply(call);
            // The runner announced fewer calls than the case has. For the first call the process
            // ended while the graph was being built; for a later one, between two calls. The words
            // passed along also tell ended() that this cannot be the refusal asked for.
            if (k >= seen.calls.size()) {
                ended(call, want, ending,
                      k == 0 ? "addEdge, building the graph for " : "the program, before ");
                break;
            }
            const Seen& got = seen.calls[k];
            // The guard is asked before the outcome: a call that touched what it must not fails
            // even if it then returned the right answer or refused in the right words.
            if (const std::string touched = __graphs::guard::guardText(got.guard, c.vertices);
                !touched.empty()) {
                fail(call.text() + " " + touched +
                         (want.refused
                              ? ": " + badOf(call) + " is not a vertex, so " + refuseText(want) +
                                    ", before touching " + (program.lists ? "a list" : "a cell")
                              : ""),
                     call.name + " " + touched);
                break;
            }
            if (got.outside) {
                fail(call.text() + " wrote outside the matrix", call.name + " wrote outside the "
                                                                            "matrix");
                break;
            }
            // The process ended inside the call. For Mordix that may be the correct refusal, which
            // ended() recognises by its exit status.
            if (!got.came) {
                refused = ended(call, want, ending, "");
                break;
            }
            // The call came back although it must be refused. For Lirvane this is the normal way,
            // as the exception reaches the runner.
            if (want.refused) {
                refused = thrownOrReturned(call, want, got);
                break;
            }
            if (!got.thrown.empty()) {
                fail(call.text() + " threw " + thrownText(got) + ", but it should " +
                         answerText(call, want),
                     call.name + " refused a call it should answer");
                break;
            }
            compareAnswer(call, want, got);
        }
        // The library's words can be on standard error even though each call seemed right. The
        // check names the last call, the nearest one known.
        if (answer.pass && __graphs::guard::libraryWords(ending.stderrText)) {
            fail(last->text() + " " + __graphs::guard::caughtText,
                 last->name + " " + __graphs::guard::caughtText);
        }
        // A refusal excuses the missing end line, because Mordix refuses by leaving the process.
        // In any other case the end must have been reported, or the program stopped after its last
        // call.
        if (answer.pass && !refused && !seen.end) {
            fail("the program ended after " + last->text() + ", " + endingText(ending),
                 "the program ended after " + last->name);
        }
        // hasEdge and degree take the graph as const; a case that changes it is checked after.
        const bool changes = std::any_of(c.calls.begin(), c.calls.end(), [](const Call& call) {
            return call.name == "removeEdge" || call.name == "addEdge";
        });
        // Lirvane's lists are compared when a call could have changed them, while Mordix's matrix
        // is compared after each case that has passed so far. A Mordix case without a reported
        // matrix therefore fails, even if its answers were right.
        if (answer.pass && (changes || !program.lists)) {
            compareGraph(*last, refused ? before : model, seen, refused);
        }
        std::vector<Part> parts = {answer};
        if (refusal) {
            // When the call did not refuse there are no words to judge, and the second part fails
            // with the first. This keeps the number of parts the same for a case whether its
            // answer is right or wrong.
            if (!answer.pass && wording.pass) {
                wording.pass = false;
                wording.detail = last->text() + " did not refuse as addEdge refuses, so its "
                                                "words were not checked";
                wording.hiddenDetail = last->name + " did not refuse as addEdge refuses";
            }
            parts.push_back(wording);
        }
        for (Part& part : parts) {
            if (!part.pass) {
                // The graph and the rule are added here once, so the messages above need not carry
                // them. A hidden case is told without its arguments, its graph or its answer: just
                // what kind of mistake it was and the rule.
                part.detail += " (" + graphText() + "): " + c.rule;
                part.hiddenDetail = "a hidden case: " + part.hiddenDetail + ": " + c.rule;
            }
        }
        return parts;
    }

private:
    // Whether the last call is one the model refuses: then the case has a wording part.
    bool refusalCase(const Model& start) const
    {
        // The calls run on a copy, because the real model must still stand at the start of the
        // case. Each round overwrites the result, so a refusal before the last call does not
        // count.
        Model model = start;
        bool refusedLast = false;
        for (const Call& call : c.calls) {
            refusedLast = model.apply(call).refused;
        }
        return refusedLast;
    }

    std::string graphText() const
    {
        return program.lists ? std::to_string(c.vertices) + " vertices, " + graph : graph;
    }

    void fail(const std::string& detail, const std::string& hiddenDetail)
    {
        // The first finding stays: it is the cause nearest to the mistake, and a later check
        // cannot replace it.
        if (answer.pass) {
            answer.pass = false;
            answer.detail = detail;
            answer.hiddenDetail = hiddenDetail;
        }
    }

    std::string endingText(const Ending& ending) const
    {
        if (ending.timedOut()) {
            return "which did not return within " + std::to_string(ending.timeLimit) + " s";
        }
        if (ending.exited()) {
            return "with exit status " + ending.result + " after writing " +
                   spoken(ending.stderrText) + " on standard error";
        }
        return "which crashed (" + ending.result + ")";
    }

    std::string badOf(const Call& call) const
    {
        // For a refused addEdge this finds a vertex before it reaches the weight, since the
        // vertices come first and one of them is bad. It is thus the same number that Model::apply
        // names.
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

    // The process ended in the middle of `call`, or before it, in what `when` names; returns
    // whether that was the refusal asked for.
    bool ended(const Call& call, const Outcome& want, const Ending& ending, const std::string& when)
    {
        const std::string text = when + call.text();
        if (ending.timedOut()) {
            fail(text + " did not return within " + std::to_string(ending.timeLimit) + " s",
                 call.name + " did not return within the time limit");
            return false;
        }
        if (ending.exited()) {
            // This is the one exit that counts as a refusal: a Mordix call that must be refused,
            // status 1, and the process ending inside that very call. Other words on standard
            // error spoil the wording part alone, so the answer can still pass.
            if (want.refused && !program.lists && ending.result == "1" && when.empty()) {
                if (ending.stderrText != want.words) {
                    wording.pass = false;
                    const std::string where = endDifference(ending.stderrText, want.words);
                    wording.detail = call.text() +
                                     " refuses, but in other words than addEdge's: "
                                     "it wrote " +
                                     spoken(ending.stderrText) +
                                     " on standard error, where "
                                     "addEdge would write " +
                                     spoken(want.words) +
                                     (where.empty() ? "" : "; it wrote " + where);
                    wording.hiddenDetail =
                        call.name + " refuses, but in other words than addEdge's";
                }
                return true;
            }
            fail(text + " ended the program with exit status " + ending.result + " after writing " +
                     spoken(ending.stderrText) + " on standard error" +
                     (want.refused ? ", but " + badOf(call) + " is not a vertex: it should " +
                                         refuseText(want)
                                   : ""),
                 call.name + " ended the program" +
                     (want.refused ? ", but not as addEdge refuses" : ""));
            return false;
        }
        // A stop by the library's index checks gets its own message, as its cause is known; the
        // signal's words alone would tell a learner little.
        if (ending.libraryStopped()) {
            fail(text + " read or wrote outside the lists" +
                     (want.refused ? ": " + badOf(call) + " is not a vertex, so " +
                                         refuseText(want) + " before touching a list"
                                   : ""),
                 call.name + " read or wrote outside the lists");
            return false;
        }
        fail(text + " crashed (" + ending.result + ")" +
                 (want.refused ? ", but it should " + refuseText(want) : ""),
             call.name + " crashed");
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
    bool thrownOrReturned(const Call& call, const Outcome& want, const Seen& got)
    {
        // In Lirvane std::out_of_range counts as a refusal whatever it says, and its words are
        // judged separately and must match exactly. Any other exception, or a plain return, fails
        // the answer.
        const std::string bad = badOf(call);
        if (program.lists && got.thrown == "out_of_range") {
            if (got.what != want.words) {
                wording.pass = false;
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
            fail(call.text() + " threw " + thrownText(got) + ", but " + bad +
                     " is not a vertex: " + refuseText(want),
                 call.name + " did not refuse a bad index as addEdge does");
            return false;
        }
        const std::string returned = got.printed ? "printed" : "returned" + returnedText(got);
        fail(call.text() + " " + returned + ", but " + bad + " is not a vertex: it should " +
                 refuseText(want),
             call.name + " did not refuse a bad index");
        return false;
    }

    static std::string returnedText(const Seen& got)
    {
        // The word nothing stands for a call without a value, so the sentence reads "addEdge(0, 4)
        // returned" and stops there.
        return got.returned == "nothing" ? "" : " " + got.returned;
    }

    std::string answerText(const Call& call, const Outcome& want) const
    {
        if (call.name == "hasEdge" || call.name == "removeEdge") {
            return std::string("return ") + (want.value != 0 ? "true" : "false");
        }
        if (call.name == "degree") {
            return "return " + std::to_string(want.value);
        }
        return "add the edge";
    }

    // The returned value is compared as text, just as the runner wrote it, so a call without a
    // reported value does not match either. addEdge has no branch because it returns nothing to
    // compare; its effect shows in the later calls and in compareGraph.
    void compareAnswer(const Call& call, const Outcome& want, const Seen& got)
    {
        const std::vector<int>& a = call.arguments;
        if (call.name == "hasEdge" || call.name == "removeEdge") {
            const std::string right = want.value != 0 ? "true" : "false";
            if (got.returned != right) {
                fail(call.text() + " returned " + got.returned + ", but " +
                         joinedText(a[0], a[1], want.value != 0),
                     call.name + " returned a wrong answer");
            }
        } else if (call.name == "degree") {
            if (got.returned != std::to_string(want.value)) {
                fail(call.text() + " returned " + got.returned + ", but it should be " +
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

    void compareGraph(const Call& last, const Model& model, const Observed& seen,
                      const bool refused)
    {
        const std::string after =
            refused ? last.text() + " was refused, yet " : "after " + last.text() + ", ";
        const std::string nothing = ": a refused call changes nothing, so check every vertex "
                                    "before touching " +
                                    std::string(program.lists ? "a list" : "a cell");
        if (program.lists) {
            const auto& want = model.adjacencyLists();
            if (!seen.hasLists) {
                fail("the lists after " + last.text() + " were not reported",
                     "the lists after " + last.name + " were lost");
                return;
            }
            // The sizes must agree before the loop, which uses one index for both.
            if (seen.lists.size() != want.size()) {
                fail(after + "there are " + std::to_string(seen.lists.size()) +
                         " lists, but there should be " + std::to_string(want.size()),
                     "the number of lists after " + last.name + " is wrong");
                return;
            }
            for (std::size_t vertex = 0; vertex < want.size(); ++vertex) {
                if (!sameList(seen.lists[vertex], want[vertex])) {
                    // A missing argument becomes -1, which equals no vertex. For removeEdge(0, 1)
                    // a difference in list 2 is then reported with the hint that only the lists of
                    // 0 and 1 change, which points at a removal that reached too far.
                    const int u = last.arguments.empty() ? -1 : last.arguments[0];
                    const int v = last.arguments.size() < 2 ? -1 : last.arguments[1];
                    const bool untouched = last.name == "removeEdge" &&
                                           static_cast<int>(vertex) != u &&
                                           static_cast<int>(vertex) != v;
                    fail(after + "vertex " + std::to_string(vertex) + "'s list holds " +
                             listText(seen.lists[vertex], weighted) + ", but it should hold " +
                             listText(want[vertex], weighted) +
                             (refused     ? nothing
                              : untouched ? ": " + touchedText(u, v) +
                                                ", so this one is as addEdge built it"
                                          : ""),
                         refused ? last.name + " changed the lists though it refused"
                                 : "the lists after " + last.name + " are not as they should be");
                    return;
                }
            }
            return;
        }
        const auto& want = model.matrix();
        // Too few rows count as no report, so that the loop can index each wanted row. Rows and
        // cells beyond the model's are not looked at.
        if (!seen.hasMatrix || seen.matrix.size() < want.size()) {
            fail("the matrix after " + last.text() + " was not reported",
                 "the matrix after " + last.name + " was lost");
            return;
        }
        for (std::size_t i = 0; i < want.size(); ++i) {
            for (std::size_t j = 0; j < want.size(); ++j) {
                // A cell lacking in a short row becomes -1, which differs from both 0 and 1 and so
                // is reported as wrong.
                const int cell = j < seen.matrix[i].size() ? seen.matrix[i][j] : -1;
                if (cell != want[i][j]) {
                    fail(after + "cell [" + std::to_string(i) + "][" + std::to_string(j) +
                             "] holds " + std::to_string(cell) + ", but it should hold " +
                             std::to_string(want[i][j]) + (refused ? nothing : ""),
                         refused ? last.name + " changed the matrix though it refused"
                                 : "the matrix after " + last.name + " is not as it should be");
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
        // The order of the entries counts, not just which ones are there: the lists must hold
        // their neighbours in the order in which the edges were added. Weights are compared only
        // in a program that has them.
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
    std::string graph;
    // Both parts are set afresh at the start of judge and filled in by its helpers.
    Part answer;
    Part wording;
};

std::vector<Part> judgeCase(const Program& program, const Case& c, const bool weighted,
                            const Observed& seen, const Ending& ending)
{
    return Judgement(program, c, weighted).judge(seen, ending);
}

// ---------------------------------------------------------------------------------------------
// The files in SCRATCH, and the two commands.

std::string scratchFile(const std::string& scratch, const Program& program, const std::string& name)
{
    return scratch + "/" + program.key + "-" + name;
}

// Where one exercise stands, as the runner's status says it.
struct Standing {
    std::string state; // ready, not-started, failing
    std::string text;
};

struct Status {
    // Any value other than started means that the rest of this struct holds just its defaults. The
    // value errors leads to the compiler's message, and any other is shown in the line as it
    // stands.
    std::string how; // started, errors, or what ended the runner's first run
    bool weighted = false;
    int vertices = matrixCaseVertices;
    std::map<int, Standing> exercises;
};

Status readStatus(const std::string& scratch, const Program& program)
{
    Status status;
    status.how = trimmed(readPrefix(scratchFile(scratch, program, "how.txt"), 4096));
    // A missing how.txt gives an empty text and so ends here too, as a runner that did not start.
    if (status.how != "started") {
        return status;
    }
    for (const std::string& line :
         linesOf(readPrefix(scratchFile(scratch, program, "status.txt")))) {
        const auto [key, value] = __graphs::field(line);
        if (key == "weighted") {
            status.weighted = value == "1";
        } else if (key == "vertices") {
            status.vertices = std::atoi(value.c_str());
        } else if (key == "exercise") {
            std::istringstream words(value);
            int number = 0;
            Standing standing;
            // A line such as "3 failing some words" is read as the number 3, the state failing,
            // and the remainder as the text that verdict puts in the exercise's line.
            words >> number >> standing.state;
            std::getline(words, standing.text);
            standing.text = trimmed(standing.text);
            status.exercises[number] = standing;
        }
    }
    // A runner that started but named no exercise is treated as one that did not start, so that
    // plan and verdict need no further test for it.
    if (status.exercises.empty()) {
        status.how = "reported nothing";
    }
    return status;
}

struct Cases {
    std::vector<Case> all;
    bool hiddenAsked = false;
};

// Shipped cases come first and hidden ones after them, and a case's position is its number in the
// scratch files. With 12 shipped cases the first hidden one is 12. plan and verdict must load the
// same files in the same order, or results would be matched with the wrong cases.
Cases loadCases(const Program& program, const std::string& shipped, const std::string& hidden)
{
    Cases cases;
    cases.all = readCases(program, shipped + "/" + program.key + ".cases", false);
    if (!hidden.empty()) {
        const std::string path = hidden + "/" + program.key + ".cases";
        // A hidden folder may serve one program alone; checkHidden, called by plan, makes sure
        // that it serves at least one.
        if (std::ifstream(path)) {
            cases.hiddenAsked = true;
            for (Case& c : readCases(program, path, true)) {
                cases.all.push_back(c);
            }
        }
    }
    return cases;
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Writing is buffered, so a full disk may show up just here. A file that could not be opened
    // is caught by the same test, because its stream has already failed.
    if (!out.flush()) {
        throw std::runtime_error(path + ": cannot be written");
    }
}

void checkHidden(const std::string& hidden)
{
    if (hidden.empty()) {
        return;
    }
    for (const Program& program : programs()) {
        if (std::ifstream(hidden + "/" + program.key + ".cases")) {
            return;
        }
    }
    throw Malformed(hidden + " holds neither lirvane.cases nor mordix.cases");
}

int plan(const std::string& scratch, const std::string& shipped, const std::string& hidden)
{
    // All the case files are read before anything is written, so a mistake in the second program's
    // file leaves no half-made plan of the first.
    checkHidden(hidden);
    std::vector<Cases> loaded;
    for (const Program& program : programs()) {
        loaded.push_back(loadCases(program, shipped, hidden));
    }
    for (std::size_t p = 0; p < programs().size(); ++p) {
        const Program& program = programs()[p];
        const Status status = readStatus(scratch, program);
        std::string planned;
        // The test of the status stands in the loop's condition: for a program that did not start
        // no case is planned, yet its plan file is still written below, empty.
        for (std::size_t i = 0; status.how == "started" && i < loaded[p].all.size(); ++i) {
            Case c = loaded[p].all[i];
            // Cases of an exercise that is not ready are left out, and the others keep their
            // numbers. The plan may thus have gaps, which verdict needs in order to find each case
            // again by its position.
            if (status.exercises.count(c.exercise) == 0 ||
                status.exercises.at(c.exercise).state != "ready") {
                continue;
            }
            resolve(c, status.vertices);
            std::string text = "vertices " + std::to_string(c.vertices) + "\n";
            for (const Edge& edge : c.edges) {
                text += "edge " + std::to_string(edge.u) + " " + std::to_string(edge.v) + " " +
                        std::to_string(edge.w) + "\n";
            }
            for (const Call& call : c.calls) {
                text += "call " + call.name;
                for (const int a : call.arguments) {
                    text += " " + std::to_string(a);
                }
                text += "\n";
            }
            writeFile(scratchFile(scratch, program, "case-" + std::to_string(i) + ".txt"), text);
            // Each line of the plan is the case's number and its exercise: "7 3" is case 7, of
            // exercise 3.
            planned += std::to_string(i) + " " + std::to_string(c.exercise) + "\n";
        }
        writeFile(scratchFile(scratch, program, "plan.txt"), planned);
    }
    return 0;
}

// The first error of a compiler's output, as "file:line: error".
std::string firstError(const std::string& output)
{
    // The column is optional and is dropped. "./a.cpp:12:5: error: x" becomes "a.cpp:12: x".
    // Warnings and notes do not match, so the first real error is found behind them.
    static const std::regex error("^(.+?):([0-9]+):(?:[0-9]+:)? (?:fatal )?error: (.*)$");
    for (const std::string& line : linesOf(output)) {
        std::smatch match;
        if (std::regex_match(line, match, error)) {
            std::string file = match[1];
            if (file.rfind("./", 0) == 0) {
                file = file.substr(2);
            }
            return file + ":" + std::string(match[2]) + ": " + std::string(match[3]);
        }
    }
    // A failed build may have no line of that form, as when the linker complains; the first line
    // with any text then serves.
    for (const std::string& line : linesOf(output)) {
        if (!trimmed(line).empty()) {
            return trimmed(line);
        }
    }
    return "the compiler wrote nothing";
}

// The records are one per line with tabs between the columns, so a tab or a line end inside a text
// would shift or break them. The text is taken by value and changed in place.
std::string flat(std::string text)
{
    std::replace_if(
        text.begin(), text.end(), [](const char c) { return c == '\t' || c == '\n' || c == '\r'; },
        ' ');
    return text;
}

struct Line {
    int number;
    std::string title;
    std::string program;
    std::string state;
    // These count the parts that were judged, not the case lines of the file: a refusal case adds
    // 2, one for its answer and one for its words.
    int cases = 0;
    int hidden = 0;
    std::string text;
};

int verdict(const std::string& scratch, const std::string& shipped, const std::string& hidden,
            const int timeLimit)
{
    std::vector<Line> lines;
    std::string records;
    for (const Program& program : programs()) {
        const Cases cases = loadCases(program, shipped, hidden);
        const Status status = readStatus(scratch, program);
        std::map<int, std::string> ran;
        for (const std::string& line :
             linesOf(readPrefix(scratchFile(scratch, program, "ran.txt")))) {
            const auto space = line.find(' ');
            // Everything after the first blank is the result, so a signal's description of several
            // words stays whole.
            ran[std::atoi(line.substr(0, space).c_str())] = line.substr(space + 1);
        }
        std::string caseRecords;
        for (const Exercise& exercise : program.exercises) {
            Line line{exercise.number, exercise.title, program.name, "", 0, 0, ""};
            const auto standing = status.exercises.find(exercise.number);
            // The order of these tests goes from the program to the exercise: a build that failed,
            // a runner that did not start, an exercise that is not ready, and then the cases
            // themselves. A later state would mean nothing if an earlier one held.
            if (status.how == "errors") {
                line.state = "does not compile";
                line.text = "does not compile: " +
                            firstError(readPrefix(scratchFile(scratch, program, "errors.txt")));
            } else if (status.how != "started" || standing == status.exercises.end()) {
                line.state = "error";
                line.text = "error: the runner of " + program.name + " for " + exercise.title +
                            " did not start (" + status.how + ")";
            } else if (standing->second.state != "ready") {
                line.state = standing->second.state == "failing" ? "failing" : "not started";
                line.text = line.state + ": " + standing->second.text;
            } else {
                std::string first;
                int hiddenPlanned = 0;
                int hiddenStarted = 0; // run, or skipped after a time limit
                for (std::size_t i = 0; i < cases.all.size(); ++i) {
                    Case c = cases.all[i];
                    if (c.exercise != exercise.number) {
                        continue;
                    }
                    // Hidden cases are counted twice, as asked for and as started, so that a line
                    // cannot read done when none of the hidden ones ran. A case skipped after a
                    // time limit counts as started.
                    hiddenPlanned += c.hidden ? 1 : 0;
                    resolve(c, status.vertices);
                    const auto result = ran.find(static_cast<int>(i));
                    hiddenStarted += c.hidden && result != ran.end() ? 1 : 0;
                    std::vector<Part> parts;
                    if (result == ran.end() || result->second == "skipped") {
                        Part skipped;
                        // A case that did not run is not passed over in silence: pass false makes
                        // the line fail with this text if nothing failed before it, while skipped
                        // keeps it out of the counts.
                        skipped.pass = false;
                        skipped.skipped = true;
                        skipped.detail = skipped.hiddenDetail =
                            c.calls[0].text() + (result == ran.end() ? " was not run"
                                                                     : " was not run after a "
                                                                       "case of the same "
                                                                       "function hit the time "
                                                                       "limit");
                        parts.push_back(skipped);
                    } else {
                        const std::string base = scratchFile(scratch, program, std::to_string(i));
                        // Standard error is cut at 4096 characters, which bounds what a message
                        // can quote from it.
                        const Ending ending{result->second, readPrefix(base + ".err", 4096),
                                            timeLimit};
                        parts = judgeCase(program, c, status.weighted,
                                          parseObserved(readPrefix(base + ".observed")), ending);
                    }
                    for (const Part& part : parts) {
                        if (!part.skipped) {
                            line.cases += 1;
                            line.hidden += c.hidden ? 1 : 0;
                        }
                        const std::string detail = part.pass  ? ""
                                                   : c.hidden ? part.hiddenDetail
                                                              : part.detail;
                        // The line shows one failure, the first in the order of the case files;
                        // the others are found in the records.
                        if (!part.pass && first.empty()) {
                            first = detail;
                        }
                        caseRecords += "case\t" + std::to_string(exercise.number) + "\t" +
                                       program.name + "\t" + part.part + "\t" +
                                       (c.hidden ? "hidden" : "visible") + "\t" +
                                       (part.skipped ? "skipped"
                                        : part.pass  ? "pass"
                                                     : "fail") +
                                       "\t" + flat(c.rule) + "\t" + flat(detail) + "\n";
                    }
                }
                const std::string counts =
                    " (" + std::to_string(line.cases) + (line.cases == 1 ? " case" : " cases") +
                    (cases.hiddenAsked ? ", " + std::to_string(line.hidden) + " hidden" : "") + ")";
                // No part was judged and none failed, so there was no case for this exercise at
                // all. Without this test an exercise with no cases would read done.
                if (line.cases == 0 && first.empty()) {
                    line.state = "error";
                    line.text = "error: no case of " + exercise.title + " ran";
                } else if (hiddenPlanned > 0 && hiddenStarted == 0) {
                    line.state = "error";
                    line.text = "error: " + std::to_string(hiddenPlanned) +
                                " hidden cases were asked for, and none ran" + counts;
                } else if (first.empty()) {
                    line.state = "done";
                    line.text = "done" + counts;
                } else {
                    line.state = "failing";
                    line.text = "failing" + counts + ": " + first;
                }
            }
            lines.push_back(line);
        }
        records += caseRecords;
    }
    // Sorting by number brings the same exercise of both programs together. The sort must be
    // stable, so that Lirvane's line stays before Mordix's.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.number < b.number; });
    std::string printed;
    std::string lineRecords;
    int failing = 0;
    for (const Line& line : lines) {
        printed += std::to_string(line.number) + " " + line.title + ", " + line.program + ": " +
                   line.text + "\n";
        lineRecords += "line\t" + std::to_string(line.number) + "\t" + line.title + "\t" +
                       line.program + "\t" + line.state + "\t" + std::to_string(line.cases) + "\t" +
                       std::to_string(line.hidden) + "\t" + flat(line.text) + "\n";
        // An exercise that is not started is no failure, while failing, an error and a program
        // that does not compile each count 1.
        failing += line.state == "done" || line.state == "not started" ? 0 : 1;
    }
    writeFile(scratch + "/lines.txt", printed);
    writeFile(scratch + "/results.tsv", lineRecords + records);
    writeFile(scratch + "/failing.txt", std::to_string(failing) + "\n");
    // Failing lines do not change the exit status; their number is in failing.txt. A status other
    // than 0 means that the judge itself could not do its work.
    return 0;
}

int judgeMain(const int argc, const char* const* argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        // HIDDEN must be passed even when it is empty, since the number of arguments is checked
        // exactly.
        if (args.size() == 4 && args[0] == "plan") {
            return plan(args[1], args[2], args[3]);
        }
        if (args.size() == 5 && args[0] == "verdict") {
            return verdict(args[1], args[2], args[3], std::atoi(args[4].c_str()));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    std::fprintf(stderr,
                 "usage: %s plan SCRATCH CASES HIDDEN | verdict SCRATCH CASES HIDDEN "
                 "TIME_LIMIT\n",
                 argv[0]);
    return 2;
}

} // namespace judge

int main(int argc, char** argv)
{
    return judge::judgeMain(argc, argv);
}
