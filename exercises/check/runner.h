// What the runners of Lirvane and Mordix share: reading the one case the judge gives them on
// standard input, and writing what they observe on descriptor 3, a line each and flushed at once,
// so that standard output stays the program's own and a process that dies leaves what it wrote.
//   <runner> status      where each exercise stands, and what the program holds
//   <runner> run         builds the case's graph, makes its calls, and reports each as it returns
// Each report ends with the line "end": whatever comes after it is no runner's, and fails the
// case. A runner decides nothing: the judge compares what it reports with a model of the graph.
#ifndef GRAPHS_EXERCISES_RUNNER_H
#define GRAPHS_EXERCISES_RUNNER_H

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "protocol.h"

namespace __graphs {

// The report on descriptor 3. It is never closed, so that what a handler at exit writes after
// the end mark still reaches the judge, and fails the case.
class Observations {
public:
    explicit Observations(const int descriptor = 3)
        : file(fdopen(descriptor, "w"))
    {
    }
    Observations(const Observations&) = delete;
    Observations& operator=(const Observations&) = delete;
    ~Observations() = default;

    bool opened() const
    {
        return file != nullptr;
    }

    // The report's descriptor, on which a signal handler may write a line of its own.
    int descriptor() const
    {
        return fileno(file);
    }

    void write(const std::string& key, const std::string& value = "")
    {
        std::fprintf(file, "%s %s\n", key.c_str(), escaped(value).c_str());
        std::fflush(file);
        ended = ended || key == "end";
    }

    // Whether the end mark is written: the report is complete.
    bool finished() const
    {
        return ended;
    }

    void status(const int exercise, const Status& status)
    {
        static const char* const states[] = {"not-started", "failing", "ready"};
        write("exercise", std::to_string(exercise) + " " + states[static_cast<int>(status.state)] +
                              " " + status.text);
    }

private:
    std::FILE* file;
    bool ended = false;
};

// Reports where each exercise of `program` stands: the status of the function it asks for, its
// declaration in the program's types (`entry`, `cell` and `vertices`, as table::declared takes
// them), or, for an exercise that asks for none, other().
template <class Other>
void reportExercises(Observations& observations, const table::Program& program, const Holds& holds,
                     const std::string& entry, const std::string& cell, const std::string& vertices,
                     const std::string& problem, const Other& other)
{
    for (const table::Exercise& exercise : program.exercises) {
        const table::Function* function = table::asked(program, exercise.number);
        observations.status(exercise.number,
                            function == nullptr
                                ? other()
                                : statusOf(holds.of(function->name), function->name,
                                           table::declared(*function, entry, cell, vertices),
                                           problem));
    }
}

struct Call {
    std::string name;
    std::vector<int> arguments;

    int at(const std::vector<int>::size_type i) const
    {
        return i < arguments.size() ? arguments[i] : 0;
    }
};

struct Edge {
    int u;
    int v;
    int w;
};

// One case as the judge gives it on standard input: "vertices N", then "edge U V W" and "call NAME
// ARGUMENTS..." lines, the edges and the calls each in their order.
struct Case {
    int vertices = 0;
    std::vector<Edge> edges;
    std::vector<Call> calls;
};

inline Case readCase(std::istream& in)
{
    Case read;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "vertices") {
            words >> read.vertices;
        } else if (key == "edge") {
            Edge edge{0, 0, 1};
            words >> edge.u >> edge.v >> edge.w;
            read.edges.push_back(edge);
        } else if (key == "call") {
            Call call;
            words >> call.name;
            int argument = 0;
            while (words >> argument) {
                call.arguments.push_back(argument);
            }
            read.calls.push_back(call);
        }
    }
    return read;
}

// A runner's main: Status(Observations&) reports where the exercises stand, Run(const Case&,
// Observations&) runs one case.
template <class Status, class Run>
int runnerMain(const int argc, const char* const* argv, const Status& status, const Run& run)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool asksStatus = args.size() == 1 && args[0] == "status";
    if (!asksStatus && !(args.size() == 1 && args[0] == "run")) {
        std::fprintf(stderr,
                     "usage: %s status | run (the case on standard input), reporting on "
                     "descriptor 3\n",
                     argv[0]);
        return 2;
    }
    // Static, so that a handler that atexit runs at the end of the process still has it.
    static Observations observations;
    if (!observations.opened()) {
        std::perror("descriptor 3");
        return 2;
    }
    if (asksStatus) {
        status(observations);
    } else {
        run(readCase(std::cin), observations);
    }
    observations.write("end");
    return 0;
}

} // namespace __graphs

#endif
