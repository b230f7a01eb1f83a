/*
 * Converts search measurements to CSV and back, and draws a record as Markdown with two charts and
 * a table. The CSV's header, its reader and its writer share one order of the four times, held in
 * two parallel arrays, so a column is added or moved in both at once. Reading takes the times per
 * vertex from the file as they stand; setPerVertex derives them for a row that has only its times
 * per search. Drawing needs a complete row, and changes units only as it prints.
 */
#include "search_results.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The four times of a row, in the order of the CSV's columns and of the table.
constexpr const char* timeNames[] = {"lists_search", "matrix_search", "lists_vertex",
                                     "matrix_vertex"};

// Entry i belongs to timeNames[i]. The two times per search must stay first, because the table
// picks unit and decimals by position.
Spread SearchRow::*const timeMembers[] = {&SearchRow::listsSearch, &SearchRow::matrixSearch,
                                          &SearchRow::listsVertex, &SearchRow::matrixVertex};

// Writer and reader both take the header from here, so a file is accepted only with the columns
// that the writer gives it.
std::string csvHeader()
{
    return csvHeaderOf("vertices,graph,edges,reached,lists_entries,matrix_cells", timeNames);
}

// Throws without a line number; the tests show the reader's message putting that in front.
SearchRow parseRow(const std::string& line)
{
    const std::vector<std::string> cells = csvFields(line);
    constexpr std::size_t columns = 6 + 3 * std::size(timeNames);
    SearchRow row{};
    // The column count, 6 + 3 * 4 = 18, is handed over here, before any cell is indexed, so that a
    // short line is refused first.
    row.dense = denseField(cells, columns);
    // Stops at the first field that does not parse. Field 1 is left out because it is the word
    // sparse or dense.
    const bool numbers = parseField(cells[0], row.vertices) && parseField(cells[2], row.edges) &&
                         parseField(cells[3], row.reached) && parseField(cells[4], row.entries) &&
                         parseField(cells[5], row.cells) &&
                         parseSpreads(cells, 6, row, timeMembers);
    // A reached count of 0 would make the times per vertex meaningless, so it is refused with the
    // same words as text.
    if (!numbers || row.vertices <= 0 || row.reached <= 0) {
        throw std::runtime_error("a field that should be a number is not one");
    }
    return row;
}

// The int divisor is converted to double, so nothing is truncated: 590 by 30 gives 19.67 to two
// decimals. It must not be 0.
Spread divided(const Spread& spread, const int by)
{
    return Spread{spread.median / by, spread.lowest / by, spread.highest / by};
}

using Value = double (*)(const SearchRow&);

} // namespace

// Needs both times per search and a positive `reached` to be set first.
void setPerVertex(SearchRow& row)
{
    row.listsVertex = divided(row.listsSearch, row.reached);
    row.matrixVertex = divided(row.matrixSearch, row.reached);
}

void writeSearchCsv(std::ostream& out, const SearchRecord& record)
{
    writeRecord(
        out, record, csvHeader(),
        [](std::ostream& line, const SearchRow& row) {
            // Starts with a comma because vertices, graph and edges already stand on the line.
            line << ',' << row.reached << ',' << row.entries << ',' << row.cells;
        },
        timeMembers);
}

SearchRecord readSearchCsv(std::istream& in)
{
    return readRecord<SearchRecord>(in, csvHeader(), parseRow);
}

std::string drawSearchCharts(const SearchRecord& record)
{
    std::string text = chartsOpening(record.provenance);
    // Continues the sentence that chartsOpening leaves open, so the two texts change together.
    text += "(E ≈ V²/4). A search starts at vertex 0; the time per vertex is the time of a search "
            "over the\n"
            "vertices it reached.\n\n";
    const std::vector<SearchRow>& rows = record.rows;
    text += chart(rows, "Breadth-first search from 0: µs per search", "µs",
                  Value{[](const SearchRow& row) { return row.listsSearch.median / 1000; }},
                  Value{[](const SearchRow& row) { return row.matrixSearch.median / 1000; }});
    text += '\n';
    text += chart(rows, "Breadth-first search from 0: ns per vertex reached", "ns",
                  Value{[](const SearchRow& row) { return row.listsVertex.median; }},
                  Value{[](const SearchRow& row) { return row.matrixVertex.median; }});
    text += "\n| V | graph | E | reached | lists entries read | matrix cells read | lists µs per "
            "search | matrix µs per search | lists ns per vertex | matrix ns per vertex |\n"
            "|--:|---|--:|--:|--:|--:|--:|--:|--:|--:|\n";
    for (const SearchRow& row : rows) {
        text += "| " + std::to_string(row.vertices) + " | " + (row.dense ? "dense" : "sparse") +
                " | " + std::to_string(row.edges) + " | " + std::to_string(row.reached) + " | " +
                std::to_string(row.entries) + " | " + std::to_string(row.cells);
        // Counts places in timeMembers: 0 and 1 are per search, 2 and 3 per vertex.
        int column = 0;
        for (Spread SearchRow::*const member : timeMembers) {
            // The times per search in µs, to two decimals; those per vertex in ns, to one.
            const bool perSearch = column++ < 2;
            const Spread spread = perSearch ? divided(row.*member, 1000) : row.*member;
            const int decimals = perSearch ? 2 : 1;
            text += " | " + fixed(spread.median, decimals) + " (" + fixed(spread.lowest, decimals) +
                    "–" + fixed(spread.highest, decimals) + ")";
        }
        text += " |\n";
    }
    return text;
}
