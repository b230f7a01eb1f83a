// Running one case: the runner started as a process of its own (through the launcher, when one is
// given), the case alone on its standard input, its observations on descriptor 3, what it prints
// on 1 and 2, each read with a bound, and a time limit that stops it.
#ifndef GRAPHS_JUDGE_PROCESSES_H
#define GRAPHS_JUDGE_PROCESSES_H

#include <cstddef>
#include <string>
#include <vector>

namespace judge {

struct Launch {
    std::vector<std::string> command; // the runner and its arguments
    std::string launcher;             // "" for none
    int seconds = 5;
    std::string input;  // the runner's standard input
    std::string folder; // where it runs
};

struct Ran {
    enum class How {
        exited,     // with `code`
        signalled,  // by `signal`
        timeLimit,  // stopped at the time limit
        notStarted, // the runner could not start: `reason`
        lost,       // the launcher did not end in time, or the judge could not run it: `reason`
    };
    How how = How::lost;
    int code = 0;
    int signal = 0;
    std::string reason;
    std::string out;
    std::string err;
    std::string observed;
    bool observedCut = false;
};

// The most that is kept of a run's standard output and error, and of its report.
constexpr std::size_t printedLimit = 64u << 10;
constexpr std::size_t reportLimit = 16u << 20;

Ran run(const Launch& launch);

// A signal's name, such as SIGABRT, or "signal N".
std::string signalName(int signal);

// A fresh empty folder for the runs, and its removal with whatever a run left in it.
std::string makeFolder();
void removeFolder(const std::string& folder);

} // namespace judge

#endif
