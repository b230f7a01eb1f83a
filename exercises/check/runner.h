// What the runners of Lirvane and Mordix share: reading the one case the judge wrote for them, and
// writing what they observe, a line each and flushed at once, to the file the driver names, so
// that standard output stays the program's own and a process that dies leaves what it wrote.
//   <runner> status OBSERVATIONS       where each exercise stands, and what the program holds
//   <runner> run CASE OBSERVATIONS     builds the case's graph, makes its calls, and reports
// A runner decides nothing: the judge compares what it reports with a model of the graph.
#ifndef GRAPHS_EXERCISES_RUNNER_H
#define GRAPHS_EXERCISES_RUNNER_H

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "protocol.h"

namespace __graphs {

class Observations {
public:
    explicit Observations(const std::string& where)
        : file(std::fopen(where.c_str(), "w")),
          name(where)
    {
    }
    Observations(const Observations&) = delete;
    Observations& operator=(const Observations&) = delete;
    ~Observations()
    {
        if (file != nullptr) {
            std::fclose(file);
        }
    }

    bool opened() const
    {
        return file != nullptr;
    }

    // The file's descriptor, on which a signal handler may write a line of its own.
    int descriptor() const
    {
        return fileno(file);
    }

    // The file's name, beside which a runner may keep what a call printed.
    const std::string& path() const
    {
        return name;
    }

    void write(const std::string& key, const std::string& value = "")
    {
        std::fprintf(file, "%s %s\n", key.c_str(), escaped(value).c_str());
        std::fflush(file);
    }

    void status(const int exercise, const Status& status)
    {
        static const char* const states[] = {"not-started", "failing", "ready"};
        write("exercise", std::to_string(exercise) + " " + states[static_cast<int>(status.state)] +
                              " " + status.text);
    }

private:
    std::FILE* file;
    std::string name;
};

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

// One case as the judge wrote it: "vertices N", then "edge U V W" and "call NAME ARGUMENTS..."
// lines, the edges and the calls each in their order.
struct Case {
    int vertices = 0;
    std::vector<Edge> edges;
    std::vector<Call> calls;
};

inline Case readCase(const char* path)
{
    Case read;
    std::ifstream in(path);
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
    const bool asksStatus = args.size() == 2 && args[0] == "status";
    if (!asksStatus && !(args.size() == 3 && args[0] == "run")) {
        std::fprintf(stderr, "usage: %s status OBSERVATIONS | run CASE OBSERVATIONS\n", argv[0]);
        return 2;
    }
    // Static, so that a handler that atexit runs at the end of the process still has it.
    static Observations observations(args.back());
    if (!observations.opened()) {
        std::perror(args.back().c_str());
        return 2;
    }
    if (asksStatus) {
        status(observations);
        return 0;
    }
    run(readCase(args[1].c_str()), observations);
    observations.write("end");
    return 0;
}

} // namespace __graphs

#endif
