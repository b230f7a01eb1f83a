/*
 * Turns measured rows into CSV, reads that CSV back and draws it as Markdown with Mermaid charts
 * and a table. writeCsv and readCsv share one header and one order of columns, so what one writes
 * the other can check and parse. drawCharts works from a Record alone, which lets charts be drawn
 * again from a saved file without measuring. The helpers for fields, provenance and chart heads
 * carry the parts of the format that do not depend on Row. Input that does not fit is reported by
 * throwing std::runtime_error.
 */
#include "results.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The four times of a row, in the order of the CSV's columns and of the table.
constexpr const char* timeNames[] = {"lists_lookup", "matrix_lookup", "lists_visit",
                                     "matrix_visit"};

// Pointers to members let one loop handle the four times. Their order must stay that of timeNames,
// or values would land under the wrong column names.
Spread Row::*const timeMembers[] = {&Row::listsLookup, &Row::matrixLookup, &Row::listsVisit,
                                    &Row::matrixVisit};

std::string densityName(const bool dense)
{
    return dense ? "dense" : "sparse";
}

// Used both to write a file and to check one, so a file with other columns is refused before a row
// is parsed.
std::string csvHeader()
{
    return csvHeaderOf("vertices,graph,edges,lists_bytes,matrix_bytes", timeNames);
}

Row parseRow(const std::string& line)
{
    const std::vector<std::string> cells = csvFields(line);
    // Five leading columns and three numbers for each of four times: 5 + 3 * 4 = 17.
    constexpr std::size_t columns = 5 + 3 * std::size(timeNames);
    Row row{};
    // This must come first: it throws unless there are exactly `columns` fields, which makes the
    // indexing below valid. It also deals with cells[1], which the number parsing skips.
    row.dense = denseField(cells, columns);
    const bool numbers = parseField(cells[0], row.vertices) && parseField(cells[2], row.edges) &&
                         parseField(cells[3], row.listsBytes) &&
                         parseField(cells[4], row.matrixBytes) &&
                         parseSpreads(cells, 5, row, timeMembers);
    // Zero vertices are refused as well, because drawCharts divides by this number.
    if (!numbers || row.vertices <= 0) {
        throw std::runtime_error("a field that should be a number is not one");
    }
    return row;
}

using Value = double (*)(const Row&);

} // namespace

std::string fixed(const double value, const int decimals)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

bool denseField(const std::vector<std::string>& cells, const std::size_t columns)
{
    if (cells.size() != columns) {
        throw std::runtime_error("it has " + std::to_string(cells.size()) + " fields, not " +
                                 std::to_string(columns));
    }
    if (cells[1] != "sparse" && cells[1] != "dense") {
        throw std::runtime_error("its graph is '" + cells[1] + "', neither sparse nor dense");
    }
    return cells[1] == "dense";
}

std::vector<std::string> csvFields(const std::string& line)
{
    std::vector<std::string> result;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) {
        result.push_back(field);
    }
    // getline yields no field after a final comma, so "a,b," would give two fields. The empty
    // third is added here to keep the count of columns true. Quotes have no special meaning, so a
    // field cannot contain a comma.
    if (!line.empty() && line.back() == ',') {
        result.emplace_back();
    }
    return result;
}

// Opens a mermaid code fence and leaves it open: the series and the closing fence must follow. The
// palette has to agree with the colours that chartsOpening and drawCharts name in words.
std::string chartHead(const std::string& title, const std::string& unit, const std::string& axis)
{
    return "```mermaid\n"
           "---\n"
           "config:\n"
           "  xyChart:\n"
           "    showLegend: true\n"
           "  themeVariables:\n"
           "    xyChart:\n"
           "      plotColorPalette: \"#2f7ed8, #d9480f, #0a9396, #ae3ec9\"\n"
           "---\n"
           "xychart-beta\n"
           "    title \"" +
           title + "\"\n    x-axis \"vertices V, doubling\" [" + axis + "]\n    y-axis \"" + unit +
           "\"\n";
}

// Writes the "# name: value" form that readCsvLines splits again, so a name must not contain ": "
// and neither part may contain a line end.
void writeProvenance(std::ostream& out, const Provenance& provenance)
{
    for (const auto& [name, value] : provenance) {
        out << "# " << name << ": " << value << '\n';
    }
}

// Reads in two stages, switched by `seen`: provenance lines up to the header, then rows, each
// passed to `row`. After the header a line starting with "# " is a row like any other. A header
// with no rows after it is accepted.
Provenance readCsvLines(std::istream& in, const std::string& header,
                        const std::function<void(const std::string&)>& row)
{
    Provenance provenance;
    std::string line;
    int number = 0;
    bool seen = false;
    while (std::getline(in, line)) {
        ++number;
        // A file saved with CRLF line ends keeps the '\r' after getline, which would make the
        // header comparison fail.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        try {
            if (!seen && line.rfind("# ", 0) == 0) {
                const std::size_t colon = line.find(": ");
                if (colon == std::string::npos) {
                    throw std::runtime_error("it is a comment with no 'name: value'");
                }
                // The first ": " divides the line, so a value may hold further ones. In "# a: b"
                // the colon is at 3: the name is the 1 character from 2, the value starts at 5.
                provenance.emplace_back(line.substr(2, colon - 2), line.substr(colon + 2));
            } else if (!seen) {
                // The match is exact, so even a blank line before the header is an error.
                if (line != header) {
                    throw std::runtime_error("it is not the header " + header);
                }
                seen = true;
            } else {
                row(line);
            }
        } catch (const std::runtime_error& error) {
            // Adds the line number, counted from 1, to errors from the row parser as well as to
            // those thrown above. Exceptions of other types pass through unchanged.
            throw std::runtime_error("line " + std::to_string(number) +
                                     " cannot be read: " + error.what());
        }
    }
    if (!seen) {
        throw std::runtime_error("it has no header line " + header);
    }
    return provenance;
}

std::string provenanceText(const Provenance& provenance)
{
    std::string text;
    for (const auto& [name, value] : provenance) {
        text += "- " + name + ": " + value + "\n";
    }
    return text;
}

// Takes the times by value because it sorts them, leaving the caller's in the order of the runs.
// Five times give the one at index 2 as the median; four give the mean of those at 1 and 2. An
// empty vector has no lowest or highest, so it throws.
Spread spreadOf(std::vector<double> times)
{
    if (times.empty()) {
        throw std::invalid_argument("spreadOf: no times");
    }
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    const double median =
        times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    return Spread{median, times.front(), times.back()};
}

void writeCsv(std::ostream& out, const Record& record)
{
    writeRecord(
        out, record, csvHeader(),
        [](std::ostream& line, const Row& row) {
            // Only the two byte counts are written here, the columns that parseRow reads back as
            // cells 3 and 4.
            line << ',' << row.listsBytes << ',' << row.matrixBytes;
        },
        timeMembers);
}

Record readCsv(std::istream& in)
{
    return readRecord<Record>(in, csvHeader(), parseRow);
}

// The text stops in the middle of a sentence, after "purple", and the caller must finish it, as
// drawCharts does with "(E ≈ V²/4)" and a remark on its own first chart.
std::string chartsOpening(const Provenance& provenance)
{
    // Lines of at most 100 characters, as the rest of the exercise's text.
    return provenanceText(provenance) +
           "\n"
           "Each point of a chart is the median of the runs; the table under the charts gives "
           "each time as its\n"
           "median (lowest–highest). The vertex axis doubles at each step, so its even spacing "
           "reads as a log\n"
           "scale. Lists in blue (E ≈ 2V) and teal (E ≈ V²/4), the matrix in orange (E ≈ 2V) and "
           "purple\n";
}

std::string drawCharts(const Record& record)
{
    std::string text = chartsOpening(record.provenance);
    text += "(E ≈ V²/4); the matrix's bytes do not depend on E, so in the first chart its purple "
            "line hides its\n"
            "orange one.\n\n";
    const std::vector<Row>& rows = record.rows;
    // Converting to double before dividing keeps the fraction: 1000 bytes over 16 vertices is
    // drawn as 62.5, not 62. Value turns each lambda into a plain function pointer.
    text += chart(
        rows, "Memory: bytes per vertex", "bytes",
        Value{[](const Row& row) { return static_cast<double>(row.listsBytes) / row.vertices; }},
        Value{[](const Row& row) { return static_cast<double>(row.matrixBytes) / row.vertices; }});
    text += '\n';
    text += chart(rows, "Are u and v joined? ns per query", "ns",
                  Value{[](const Row& row) { return row.listsLookup.median; }},
                  Value{[](const Row& row) { return row.matrixLookup.median; }});
    text += '\n';
    text += chart(rows, "Visit every neighbour of u: ns per vertex", "ns",
                  Value{[](const Row& row) { return row.listsVisit.median; }},
                  Value{[](const Row& row) { return row.matrixVisit.median; }});

    text += "\n| V | graph | E | lists bytes | matrix bytes | lists lookup ns | matrix lookup ns | "
            "lists visit ns | matrix visit ns |\n"
            "|--:|---|--:|--:|--:|--:|--:|--:|--:|\n";
    for (const Row& row : rows) {
        text += "| " + std::to_string(row.vertices) + " | " + densityName(row.dense) + " | " +
                std::to_string(row.edges) + " | " + std::to_string(row.listsBytes) + " | " +
                std::to_string(row.matrixBytes);
        // The cells follow the order of timeMembers, so the headings above must be changed
        // together with it. A time appears as "3.2 (3.0–4.1)", the median and then the range.
        for (Spread Row::*const member : timeMembers) {
            const Spread& spread = row.*member;
            text += " | " + fixed(spread.median, 1) + " (" + fixed(spread.lowest, 1) + "–" +
                    fixed(spread.highest, 1) + ")";
        }
        text += " |\n";
    }
    return text;
}
