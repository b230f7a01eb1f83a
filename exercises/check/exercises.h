// The exercises' table, the one place that says which exercises each program has, their titles,
// the functions a case may call with how many arguments and the exercise each belongs to, and the
// declaration that an exercise asks a student to write, as its page shows it. The judge reads it
// for the cases and the lines, the runners for the declarations their status asks for, and the
// check's own tests hold each page to it. It needs nothing of a program.
#ifndef GRAPHS_EXERCISES_TABLE_H
#define GRAPHS_EXERCISES_TABLE_H

#include <array>
#include <string>
#include <string_view>

namespace __graphs::table {

struct Exercise {
    int number;
    const char* title;
};

struct Function {
    const char* name;
    int arity;
    int exercise;
    // What the exercise's page asks to write, in the page's words (Entry, Cell, vertexCount and
    // the parameters' names), or "" for a function the program already has.
    const char* declaration;
};

struct Program {
    const char* name; // as the lines say it
    const char* key;  // as its files and runners are named
    bool lists;       // Lirvane's lists, or Mordix's matrix
    std::array<Exercise, 5> exercises;
    std::array<Function, 6> functions;
};

inline constexpr std::array<Program, 2> programs = {{
    {"Lirvane",
     "lirvane",
     true,
     {{{1, "hasEdge"}, {2, "degree"}, {3, "removeEdge"}, {4, "weights"}, {7, "bfsOrder"}}},
     {{{"hasEdge", 2, 1,
        "bool hasEdge(const std::vector<std::vector<Entry>>& adjList, int u, int v)"},
       {"degree", 1, 2, "int degree(const std::vector<std::vector<Entry>>& adjList, int u)"},
       {"removeEdge", 2, 3,
        "bool removeEdge(std::vector<std::vector<Entry>>& adjList, int u, int v)"},
       {"addEdge", 3, 4, ""},
       {"displayAdjList", 0, 4, ""},
       {"bfsOrder", 1, 7,
        "std::vector<int> bfsOrder(const std::vector<std::vector<Entry>>& adjList, int start)"}}}},
    {"Mordix",
     "mordix",
     false,
     {{{1, "hasEdge"}, {2, "degree"}, {3, "removeEdge"}, {5, "bool cells"}, {7, "bfsOrder"}}},
     {{{"hasEdge", 2, 1, "bool hasEdge(const Cell adjMatrix[][vertexCount], int u, int v)"},
       {"degree", 1, 2, "int degree(const Cell adjMatrix[][vertexCount], int u)"},
       {"removeEdge", 2, 3, "bool removeEdge(Cell adjMatrix[][vertexCount], int u, int v)"},
       {"addEdge", 2, 5, ""},
       {"displayMatrix", 0, 5, ""},
       {"bfsOrder", 1, 7,
        "int bfsOrder(const Cell adjMatrix[][vertexCount], int start, int order[])"}}}},
}};

// The program whose files and runners are named `key`.
constexpr const Program& programNamed(const std::string_view key)
{
    for (const Program& program : programs) {
        if (key == program.key) {
            return program;
        }
    }
    return programs[0];
}

// The function that exercise `number` of `program` asks to write, or nullptr for an exercise that
// changes what the program has (weights, bool cells).
constexpr const Function* asked(const Program& program, const int number)
{
    for (const Function& function : program.functions) {
        if (function.exercise == number && function.declaration[0] != '\0') {
            return &function;
        }
    }
    return nullptr;
}

namespace detail {

inline bool isNamePart(const char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// One parameter without its name: the last name outside <> and [], and the space before it.
inline std::string unnamed(const std::string& parameter)
{
    int depth = 0;
    std::string::size_type start = std::string::npos;
    std::string::size_type end = std::string::npos;
    for (std::string::size_type i = 0; i < parameter.size(); ++i) {
        const char c = parameter[i];
        depth += c == '<' || c == '[' ? 1 : c == '>' || c == ']' ? -1 : 0;
        if (depth == 0 && isNamePart(c) && (i == 0 || !isNamePart(parameter[i - 1]))) {
            start = i;
        }
        if (depth == 0 && isNamePart(c) &&
            (i + 1 == parameter.size() || !isNamePart(parameter[i + 1]))) {
            end = i + 1;
        }
    }
    if (start == std::string::npos || start == 0) {
        return parameter;
    }
    const std::string::size_type from = parameter[start - 1] == ' ' ? start - 1 : start;
    return parameter.substr(0, from) + parameter.substr(end);
}

// `text` with every whole name `word` replaced by `by`.
inline std::string replaced(const std::string& text, const std::string& word, const std::string& by)
{
    std::string out;
    for (std::string::size_type i = 0; i < text.size();) {
        const bool whole = text.compare(i, word.size(), word) == 0 &&
                           (i == 0 || !isNamePart(text[i - 1])) &&
                           (i + word.size() == text.size() || !isNamePart(text[i + word.size()]));
        out += whole ? by : text.substr(i, 1);
        i += whole ? word.size() : 1;
    }
    return out;
}

} // namespace detail

// A declaration of the table as a line of the check asks for it: the program's own types in place
// of Entry, Cell and vertexCount, and no parameter names, as in
// "bool hasEdge(const std::vector<std::vector<int>>&, int, int)".
inline std::string declared(const Function& function, const std::string& entry,
                            const std::string& cell, const std::string& vertices)
{
    const std::string text = function.declaration;
    const auto open = text.find('(');
    std::string out = text.substr(0, open + 1);
    std::string::size_type at = open + 1;
    while (at < text.size()) {
        auto comma = text.find(", ", at);
        const auto last = comma == std::string::npos;
        if (last) {
            comma = text.size() - 1; // the closing parenthesis
        }
        out += detail::unnamed(text.substr(at, comma - at)) + (last ? ")" : ", ");
        at = last ? text.size() : comma + 2;
    }
    return detail::replaced(detail::replaced(detail::replaced(out, "Entry", entry), "Cell", cell),
                            "vertexCount", vertices);
}

} // namespace __graphs::table

#endif
