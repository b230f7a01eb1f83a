#include "search_results.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The four times of a row, in the order of the CSV's columns and of the table.
constexpr const char* timeNames[] = {"lists_search", "matrix_search", "lists_vertex",
                                     "matrix_vertex"};

Spread SearchRow::*const timeMembers[] = {&SearchRow::listsSearch, &SearchRow::matrixSearch,
                                          &SearchRow::listsVertex, &SearchRow::matrixVertex};

std::string csvHeader()
{
    std::string header = "vertices,graph,edges,reached,lists_entries,matrix_cells";
    for (const char* name : timeNames) {
        for (const char* part : {"median", "lowest", "highest"}) {
            header += std::string(",") + name + "_ns_" + part;
        }
    }
    return header;
}

SearchRow parseRow(const std::string& line)
{
    const std::vector<std::string> cells = csvFields(line);
    constexpr std::size_t columns = 6 + 3 * std::size(timeNames);
    SearchRow row{};
    if (cells.size() != columns) {
        throw std::runtime_error("it has " + std::to_string(cells.size()) + " fields, not " +
                                 std::to_string(columns));
    }
    if (cells[1] != "sparse" && cells[1] != "dense") {
        throw std::runtime_error("its graph is '" + cells[1] + "', neither sparse nor dense");
    }
    row.dense = cells[1] == "dense";
    bool numbers = parseField(cells[0], row.vertices) && parseField(cells[2], row.edges) &&
                   parseField(cells[3], row.reached) && parseField(cells[4], row.entries) &&
                   parseField(cells[5], row.cells);
    std::size_t cell = 6;
    for (Spread SearchRow::*const member : timeMembers) {
        Spread& spread = row.*member;
        numbers = numbers && parseField(cells[cell], spread.median) &&
                  parseField(cells[cell + 1], spread.lowest) &&
                  parseField(cells[cell + 2], spread.highest);
        cell += 3;
    }
    if (!numbers || row.vertices <= 0 || row.reached <= 0) {
        throw std::runtime_error("a field that should be a number is not one");
    }
    return row;
}

Spread divided(const Spread& spread, const int by)
{
    return Spread{spread.median / by, spread.lowest / by, spread.highest / by};
}

using Value = double (*)(const SearchRow&);

} // namespace

void setPerVertex(SearchRow& row)
{
    row.listsVertex = divided(row.listsSearch, row.reached);
    row.matrixVertex = divided(row.matrixSearch, row.reached);
}

void writeSearchCsv(std::ostream& out, const SearchRecord& record)
{
    writeProvenance(out, record.provenance);
    out << csvHeader() << '\n';
    for (const SearchRow& row : record.rows) {
        out << row.vertices << ',' << (row.dense ? "dense" : "sparse") << ',' << row.edges << ','
            << row.reached << ',' << row.entries << ',' << row.cells;
        for (Spread SearchRow::*const member : timeMembers) {
            const Spread& spread = row.*member;
            out << ',' << fixed(spread.median, 2) << ',' << fixed(spread.lowest, 2) << ','
                << fixed(spread.highest, 2);
        }
        out << '\n';
    }
}

SearchRecord readSearchCsv(std::istream& in)
{
    SearchRecord record;
    record.provenance = readCsvLines(
        in, csvHeader(), [&](const std::string& line) { record.rows.push_back(parseRow(line)); });
    return record;
}

std::string drawSearchCharts(const SearchRecord& record)
{
    std::string text = provenanceText(record.provenance);
    // Lines of at most 100 characters, as the rest of the exercise's text.
    text += "\n"
            "Each point of a chart is the median of the runs; the table under the charts gives "
            "each time as its\n"
            "median (lowest–highest). The vertex axis doubles at each step, so its even spacing "
            "reads as a log\n"
            "scale. Lists in blue (E ≈ 2V) and teal (E ≈ V²/4), the matrix in orange (E ≈ 2V) and "
            "purple\n"
            "(E ≈ V²/4). A search starts at vertex 0; the time per vertex is the time of a search "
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
