// What a run of exercise 6's measurement found, and how it is written down: measurements.csv,
// which this code reads back, and measurements.md, the charts it draws from that file. It knows
// nothing of the programs, so it builds whatever state the exercises are in.
#ifndef GRAPHS_MEASURE_RESULTS_H
#define GRAPHS_MEASURE_RESULTS_H

#include <cstddef>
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

// The CSV's header: `columns`, then the median, lowest and highest of each time of `times`.
template <std::size_t N>
std::string csvHeaderOf(const std::string& columns, const char* const (&times)[N])
{
    std::string header = columns;
    for (const char* name : times) {
        for (const char* part : {"median", "lowest", "highest"}) {
            header += std::string(",") + name + "_ns_" + part;
        }
    }
    return header;
}

// Whether the row of CSV fields `cells` is of a dense graph; throws std::runtime_error saying
// why if it has not `columns` fields or its graph is neither sparse nor dense.
bool denseField(const std::vector<std::string>& cells, std::size_t columns);

// Reads the times `members` of `row`, each median, lowest and highest, from the fields of
// `cells` from `cell` on; false if one is not a number.
template <class R, std::size_t N>
bool parseSpreads(const std::vector<std::string>& cells, std::size_t cell, R& row,
                  Spread R::*const (&members)[N])
{
    bool numbers = true;
    for (Spread R::*const member : members) {
        Spread& spread = row.*member;
        numbers = numbers && parseField(cells[cell], spread.median) &&
                  parseField(cells[cell + 1], spread.lowest) &&
                  parseField(cells[cell + 2], spread.highest);
        cell += 3;
    }
    return numbers;
}

// A line `# name: value` for each pair.
void writeProvenance(std::ostream& out, const Provenance& provenance);

// Writes the record's provenance, `header`, then a line per row: its vertices, graph and edges,
// what `counts` writes of it, then its times `members`, each median, lowest and highest, to two
// decimals.
template <class Rec, class Counts, class R, std::size_t N>
void writeRecord(std::ostream& out, const Rec& record, const std::string& header, Counts counts,
                 Spread R::*const (&members)[N])
{
    writeProvenance(out, record.provenance);
    out << header << '\n';
    for (const R& row : record.rows) {
        out << row.vertices << ',' << (row.dense ? "dense" : "sparse") << ',' << row.edges;
        counts(out, row);
        for (Spread R::*const member : members) {
            const Spread& spread = row.*member;
            out << ',' << fixed(spread.median, 2) << ',' << fixed(spread.lowest, 2) << ','
                << fixed(spread.highest, 2);
        }
        out << '\n';
    }
}

// Reads the provenance lines, then the header, which must be `header`, then hands each line after
// it to `row`; throws std::runtime_error naming the line it, or `row`, cannot read.
Provenance readCsvLines(std::istream& in, const std::string& header,
                        const std::function<void(const std::string&)>& row);

// A record of type Rec from what writeRecord wrote with `header`, each row read by `parse`; throws
// std::runtime_error naming the line it cannot read.
template <class Rec, class Parse>
Rec readRecord(std::istream& in, const std::string& header, Parse parse)
{
    Rec record;
    record.provenance = readCsvLines(
        in, header, [&](const std::string& line) { record.rows.push_back(parse(line)); });
    return record;
}

// The provenance as a Markdown list.
std::string provenanceText(const Provenance& provenance);

// The opening of a page of charts: the provenance, then what its charts show, up to how the
// charts of both kinds of graph are told apart; the page says the rest.
std::string chartsOpening(const Provenance& provenance);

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
