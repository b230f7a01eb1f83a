// What the tests of both measurements' results share: a checked-in file's text, the reading of
// CSVs that must fail, and the checks of a recorded run and of the page that shows its charts.
#ifndef GRAPHS_MEASURE_RESULTS_TEST_H
#define GRAPHS_MEASURE_RESULTS_TEST_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// The file's text with LF line ends, as a checkout with CRLF ones holds the same.
inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string lines = text.str();
    lines.erase(std::remove(lines.begin(), lines.end(), '\r'), lines.end());
    return lines;
}

inline std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

// A CSV that cannot be read, and the message that says why.
struct Unreadable {
    std::string csv;
    std::string message;
};

// Expects `read` to throw each case's message for its CSV.
template <class Read> void expectUnreadable(const std::vector<Unreadable>& cases, Read read)
{
    for (const Unreadable& bad : cases) {
        std::istringstream in(bad.csv);
        try {
            read(in);
            ADD_FAILURE() << "read:\n" << bad.csv;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(bad.message, error.what());
        }
    }
}

// Expects the recorded run to say where and how it was measured, each with a value, and to hold
// 18 rows.
template <class Record> void expectRecordedProvenance(const Record& record)
{
    std::vector<std::string> names;
    for (const auto& pair : record.provenance) {
        names.push_back(pair.first);
        EXPECT_FALSE(pair.second.empty()) << pair.first;
    }
    EXPECT_EQ((std::vector<std::string>{"processor", "cores", "compiler", "build", "date",
                                        "exercises", "work", "command"}),
              names);
    EXPECT_EQ(18U, record.rows.size());
}

// Expects the exercise's page to show, once, what is `drawn` from the recorded run, named as the
// measurement's `charts` file, and no other charts.
inline void expectPageShows(const std::string& drawn, const std::string& charts)
{
    const std::string exercise = readFile(GRAPHS_EXERCISE);
    EXPECT_EQ(1U, count(exercise, "\n" + drawn))
        << GRAPHS_EXERCISE << " does not show, once, what is drawn from " GRAPHS_RECORDED_CSV
        << ", the " << charts << " of the same run:\n"
        << drawn;
    EXPECT_EQ(count(drawn, "```mermaid"), count(exercise, "```mermaid"))
        << GRAPHS_EXERCISE << " shows charts other than the recorded run's";
}

#endif
