// What a run of exercise 6's measurement found, and how it is written down: measurements.csv,
// which this code reads back, and measurements.md, the charts it draws from that file. It knows
// nothing of the programs, so it builds whatever state the exercises are in.
#ifndef GRAPHS_MEASURE_RESULTS_H
#define GRAPHS_MEASURE_RESULTS_H

#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// The times of the runs of one measurement, in nanoseconds per item.
struct Spread {
    double median;
    double lowest;
    double highest;
};

// The median (of the two middle times when their count is even), the lowest and the highest.
Spread spreadOf(std::vector<double> times);

struct Row {
    int vertices;
    bool dense;
    long long edges;
    long long listsBytes;
    long long matrixBytes;
    Spread listsLookup; // ns per query
    Spread matrixLookup;
    Spread listsVisit; // ns per vertex visited
    Spread matrixVisit;
};

// Where and how a run was measured, as (name, value) pairs in the order written, then its rows.
struct Record {
    std::vector<std::pair<std::string, std::string>> provenance;
    std::vector<Row> rows;
};

// The CSV: a line `# name: value` for each provenance pair, a header, then a line per row with
// the bytes as counted and the times to two decimals.
void writeCsv(std::ostream& out, const Record& record);

// Reads what writeCsv wrote; throws std::runtime_error naming the line it cannot read.
Record readCsv(std::istream& in);

// The Markdown of measurements.md: the provenance, three Mermaid charts (bytes per vertex, and
// the median times of the lookup and of the visit) and a table of every time's spread.
std::string drawCharts(const Record& record);

#endif
