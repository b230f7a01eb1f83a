// The exercises' table, the one place that says which exercises each program has, their titles,
// and the functions a case may call with how many arguments and the exercise each belongs to.
// The judge reads it; it needs nothing of a program.
#ifndef GRAPHS_EXERCISES_TABLE_H
#define GRAPHS_EXERCISES_TABLE_H

#include <array>

namespace __graphs::table {

struct Exercise {
    int number;
    const char* title;
};

struct Function {
    const char* name;
    int arity;
    int exercise;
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
     {{{"hasEdge", 2, 1},
       {"degree", 1, 2},
       {"removeEdge", 2, 3},
       {"addEdge", 3, 4},
       {"displayAdjList", 0, 4},
       {"bfsOrder", 1, 7}}}},
    {"Mordix",
     "mordix",
     false,
     {{{1, "hasEdge"}, {2, "degree"}, {3, "removeEdge"}, {5, "bool cells"}, {7, "bfsOrder"}}},
     {{{"hasEdge", 2, 1},
       {"degree", 1, 2},
       {"removeEdge", 2, 3},
       {"addEdge", 2, 5},
       {"displayMatrix", 0, 5},
       {"bfsOrder", 1, 7}}}},
}};

} // namespace __graphs::table

#endif
