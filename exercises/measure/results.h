// What a run of exercise 6's measurement found, and how it is written down: measurements.csv,
// which this code reads back, and measurements.md, the charts it draws from that file. It knows
// nothing of the programs, so it builds whatever state the exercises are in.
#ifndef GRAPHS_MEASURE_RESULTS_H
#define GRAPHS_MEASURE_RESULTS_H

#include <functional>
#include <istream>
#include <ostream>
#include <sstream>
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

// Where and how a run was measured, as (name, value) pairs in the order written.
using Provenance = std::vector<std::pair<std::string, std::string>>;

// Its provenance, then its rows.
struct Record {
    Provenance provenance;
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

// What the results of exercise 6's measurement and of exercise 7's share.

// `value` with `decimals` digits after the point.
std::string fixed(double value, int decimals);

// The fields of a line of a CSV, split at its commas.
std::vector<std::string> csvFields(const std::string& line);

// The whole of `text` as a number of type T, or false.
template <class T> bool parseField(const std::string& text, T& value)
{
    std::istringstream in(text);
    in >> value;
    return !text.empty() && !in.fail() && in.peek() == std::istringstream::traits_type::eof();
}

// A line `# name: value` for each pair.
void writeProvenance(std::ostream& out, const Provenance& provenance);

// Reads the provenance lines, then the header, which must be `header`, then hands each line after
// it to `row`; throws std::runtime_error naming the line it, or `row`, cannot read.
Provenance readCsvLines(std::istream& in, const std::string& header,
                        const std::function<void(const std::string&)>& row);

// The provenance as a Markdown list.
std::string provenanceText(const Provenance& provenance);

// A chart's opening, in the palette both measurements use, up to its y axis.
std::string chartHead(const std::string& title, const std::string& unit, const std::string& axis);

// A series of a chart: one value a row, for the rows of one density, to one decimal. Rows are of
// any type with `vertices` and `dense`.
template <class R, class Value>
std::string series(const std::vector<R>& rows, const bool dense, const Value value)
{
    std::string text = "[";
    for (const R& row : rows) {
        if (row.dense == dense) {
            text += (text.size() > 1 ? ", " : "") + fixed(value(row), 1);
        }
    }
    return text + ']';
}

// A chart of the lists against the matrix, on both kinds of graph, over the rows' vertex counts.
template <class R, class Value>
std::string chart(const std::vector<R>& rows, const std::string& title, const std::string& unit,
                  const Value lists, const Value matrix)
{
    std::string axis;
    for (const R& row : rows) {
        if (!row.dense) {
            axis += (axis.empty() ? "" : ", ") + std::to_string(row.vertices);
        }
    }
    std::string text = chartHead(title, unit, axis);
    text += "    line \"lists, E ≈ 2V\" " + series(rows, false, lists) + "\n";
    text += "    line \"matrix, E ≈ 2V\" " + series(rows, false, matrix) + "\n";
    text += "    line \"lists, E ≈ V²/4\" " + series(rows, true, lists) + "\n";
    text += "    line \"matrix, E ≈ V²/4\" " + series(rows, true, matrix) + "\n";
    return text + "```\n";
}

#endif
