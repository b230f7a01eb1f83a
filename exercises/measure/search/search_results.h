// What a run of exercise 7's measurement found, and how it is written down: searches.csv, which
// this code reads back, and searches.md, the charts it draws from that file. It knows nothing of
// the programs, so it builds whatever state the exercises are in.
#ifndef GRAPHS_MEASURE_SEARCH_RESULTS_H
#define GRAPHS_MEASURE_SEARCH_RESULTS_H

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "results.h"

struct SearchRow {
    int vertices;
    bool dense;
    long long edges;
    int reached;        // the vertices a search from 0 reaches
    long long entries;  // the entries of their lists
    long long cells;    // the cells of their rows
    Spread listsSearch; // ns per search
    Spread matrixSearch;
    Spread listsVertex; // ns per vertex reached: the search's time over `reached`
    Spread matrixVertex;
};

struct SearchRecord {
    Provenance provenance;
    std::vector<SearchRow> rows;
};

// The times per vertex reached of a row whose times per search are set.
void setPerVertex(SearchRow& row);

// The CSV: a line `# name: value` for each provenance pair, a header, then a line per row with
// the counts, then the times per search and per vertex reached to two decimals.
void writeSearchCsv(std::ostream& out, const SearchRecord& record);

// Reads what writeSearchCsv wrote; throws std::runtime_error naming the line it cannot read.
SearchRecord readSearchCsv(std::istream& in);

// The Markdown of searches.md: the provenance, two Mermaid charts (the median time per search
// and per vertex reached) and a table of the counts and of every time's spread.
std::string drawSearchCharts(const SearchRecord& record);

#endif
