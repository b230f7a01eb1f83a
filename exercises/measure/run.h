// What both measurements' programs share: their arguments, the command that remakes their
// results, the provenance of the machine and the build, the table's times, the drawing of a
// recorded CSV and the writing of the CSV and of the charts drawn from it.
#ifndef GRAPHS_MEASURE_RUN_H
#define GRAPHS_MEASURE_RUN_H

#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

#include "provenance.h"
#include "results.h"

#ifndef GRAPHS_BUILD_TYPE
#define GRAPHS_BUILD_TYPE "not known"
#endif
#ifndef GRAPHS_BUILD_FLAGS
#define GRAPHS_BUILD_FLAGS ""
#endif
// The command that remakes the results, when the build names one; otherwise the one that ran.
#ifndef GRAPHS_COMMAND
#define GRAPHS_COMMAND ""
#endif

// Reads the arguments [--quick] [FOLDER] into `quick` and `folder`; false if they are not those.
inline bool readArguments(const int argc, char** const argv, bool& quick, std::string& folder)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--quick") {
            quick = true;
        } else if (argument.rfind('-', 0) == 0 || i + 1 < argc) {
            return false;
        } else {
            folder = argument;
        }
    }
    return true;
}

// The command the build names, or else the one that ran.
inline std::string commandLine(const int argc, char** const argv)
{
    std::string command = GRAPHS_COMMAND;
    if (command.empty()) {
        command = argv[0];
        for (int i = 1; i < argc; ++i) {
            command += std::string(" ") + argv[i];
        }
    }
    return command;
}

// Where and how a run was measured, up to the date: what the run adds follows it.
inline Provenance machineProvenance()
{
    return {
        {"processor", processor()},
        {"cores", cores()},
        {"compiler", compiler()},
        {"build", std::string(GRAPHS_BUILD_TYPE) + ", flags `" + GRAPHS_BUILD_FLAGS + "`"},
        {"date", now()},
    };
}

// Prints a line `name: value` for each pair.
inline void printProvenance(const Provenance& provenance)
{
    for (const auto& [name, value] : provenance) {
        std::printf("%s: %s\n", name.c_str(), value.c_str());
    }
}

// A time of the table: its median, then its lowest and highest in brackets.
inline std::string timeText(const Spread& spread)
{
    char text[64] = {};
    std::snprintf(text, sizeof(text), "%.1f (%.1f-%.1f)", spread.median, spread.lowest,
                  spread.highest);
    return text;
}

// Prints what `draw` draws from the CSV at `path`: 0, or 1 after saying, as `program`, why not.
template <class Draw> int drawFile(const char* const program, const char* const path, Draw draw)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", program, path);
        return 1;
    }
    try {
        std::fputs(draw(in).c_str(), stdout);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s: %s: %s\n", program, path, error.what());
        return 1;
    }
    return 0;
}

// Writes the CSV with `write`, then the charts that `draw` draws from the file as written, as
// they are from a recorded one; false if either could not be written.
template <class Write, class Draw>
bool writeResults(const std::string& csvPath, const std::string& chartsPath, Write write, Draw draw)
{
    std::ofstream csv(csvPath);
    write(csv);
    csv.close();
    std::ifstream written(csvPath);
    std::ofstream charts(chartsPath);
    if (csv) {
        charts << draw(written);
    }
    charts.close();
    return csv && charts;
}

#endif
