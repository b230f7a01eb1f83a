// The drawing of exercise 7's results: what searches.md shows of a searches.csv, and the charts
// that exercises/7-recorded-run.md shows, which must be what it draws from the recorded run.
#include <sstream>
#include <string>

#include "results_test.h"
#include "search_results.h"

namespace {

// The 18 columns: six counts, then median, lowest and highest for each of four times. The closing
// line end lets a test append rows directly, and is cut off again where the header is quoted in a
// message.
const std::string header =
    "vertices,graph,edges,reached,lists_entries,matrix_cells,lists_search_ns_median,"
    "lists_search_ns_lowest,lists_search_ns_highest,matrix_search_ns_median,"
    "matrix_search_ns_lowest,matrix_search_ns_highest,lists_vertex_ns_median,"
    "lists_vertex_ns_lowest,lists_vertex_ns_highest,matrix_vertex_ns_median,"
    "matrix_vertex_ns_lowest,matrix_vertex_ns_highest\n";

// Two sizes of each kind of graph; the sparse graph of 32 vertices reaches 30 of them.
const std::string tinyRun = "# processor: a test\n"
                            "# date: today\n" +
                            header +
                            "16,sparse,30,16,60,256,400.00,300.00,500.00,320.00,310.00,330.00,"
                            "25.00,18.75,31.25,20.00,19.38,20.63\n"
                            "32,sparse,64,30,120,960,600.00,590.00,610.00,1200.00,1100.00,"
                            "1300.00,20.00,19.67,20.33,40.00,36.67,43.33\n"
                            "16,dense,60,16,120,256,500.00,490.00,510.00,300.00,290.00,310.00,"
                            "31.25,30.63,31.88,18.75,18.13,19.38\n"
                            "32,dense,250,32,500,1024,1600.00,1500.00,1700.00,1100.00,1000.00,"
                            "1200.00,50.00,46.88,53.13,34.38,31.25,37.50\n";

// The tiny CSV goes through the reader and then the drawing, so the expected text depends on both.
// Times per search change from ns to µs on the way: a median of 400.00 is drawn as 0.4.
TEST(SearchResults, ChartTheMedianTimesPerSearchAndPerVertex)
{
    std::istringstream in(tinyRun);
    const std::string drawn = drawSearchCharts(readSearchCsv(in));
    // Position 0 means that the drawing opens with the provenance, before any prose or chart.
    EXPECT_EQ(0U, drawn.find("- processor: a test\n- date: today\n\n"));
    EXPECT_EQ(2U, count(drawn, "```mermaid\n"));
    // Two values lie exactly halfway between two one-decimal numbers, and are drawn with the even
    // last digit: 31.25 as 31.2 and 18.75 as 18.8.
    for (const char* const line : {
             "    title \"Breadth-first search from 0: µs per search\"\n"
             "    x-axis \"vertices V, doubling\" [16, 32]\n"
             "    y-axis \"µs\"\n"
             "    line \"lists, E ≈ 2V\" [0.4, 0.6]\n"
             "    line \"matrix, E ≈ 2V\" [0.3, 1.2]\n"
             "    line \"lists, E ≈ V²/4\" [0.5, 1.6]\n"
             "    line \"matrix, E ≈ V²/4\" [0.3, 1.1]\n",
             "    title \"Breadth-first search from 0: ns per vertex reached\"\n"
             "    x-axis \"vertices V, doubling\" [16, 32]\n"
             "    y-axis \"ns\"\n"
             "    line \"lists, E ≈ 2V\" [25.0, 20.0]\n"
             "    line \"matrix, E ≈ 2V\" [20.0, 40.0]\n"
             "    line \"lists, E ≈ V²/4\" [31.2, 50.0]\n"
             "    line \"matrix, E ≈ V²/4\" [18.8, 34.4]\n",
             // The table gives the counts and each time's spread, per search in µs.
             "| 32 | sparse | 64 | 30 | 120 | 960 | 0.60 (0.59–0.61) | 1.20 (1.10–1.30) | "
             "20.0 (19.7–20.3) | 40.0 (36.7–43.3) |\n",
         }) {
        // Exactly one match is asked for, so a block that is drawn twice fails like one that is
        // absent.
        EXPECT_EQ(1U, count(drawn, line)) << "not drawn:\n" << line << "in:\n" << drawn;
    }
}

// The row has 32 vertices but reaches 30, which tells the two divisors apart: 600 / 30 is 20.0,
// while 600 / 32 would be 18.75.
TEST(SearchResults, TimePerVertexIsTheSearchsOverTheVerticesReached)
{
    // The two empty braces leave the times per vertex at zero until setPerVertex fills them.
    SearchRow row{32, false, 64, 30, 120, 960, {600.0, 590.0, 610.0}, {1200.0, 1100.0, 1300.0},
                  {}, {}};
    setPerVertex(row);
    EXPECT_EQ(20.0, row.listsVertex.median);
    // Exact equality holds because setPerVertex makes the same division of doubles.
    EXPECT_EQ(590.0 / 30, row.listsVertex.lowest);
    EXPECT_EQ(1300.0 / 30, row.matrixVertex.highest);
}

// Reading and then writing must give back the same bytes, which also covers the order of the rows
// and the two decimals of each time.
TEST(SearchResults, ReadBackAsWritten)
{
    std::istringstream in(tinyRun);
    const SearchRecord record = readSearchCsv(in);
    ASSERT_EQ(2U, record.provenance.size());
    ASSERT_EQ(4U, record.rows.size());
    EXPECT_EQ(30, record.rows[1].reached);
    // Cells are counted for reached vertices only: 30 rows of 32 cells make 960, not 1024.
    EXPECT_EQ(960, record.rows[1].cells);
    EXPECT_TRUE(record.rows[3].dense);
    std::ostringstream out;
    writeSearchCsv(out, record);
    EXPECT_EQ(tinyRun, out.str());
}

// Each text breaks one rule, and the message must give the line where it is broken. A reached
// count of 0 is refused like a word, since it divides the times per vertex.
TEST(SearchResults, NameTheLineTheyCannotRead)
{
    const std::string row = "16,sparse,30,16,60,256,1,1,1,1,1,1,1,1,1,1,1,1\n";
    expectUnreadable(
        {
            {row,
             "line 1 cannot be read: it is not the header " + header.substr(0, header.size() - 1)},
            {header + "16,sparse,30,16\n", "line 2 cannot be read: it has 4 fields, not 18"},
            {header + row + "16,medium,30,16,60,256,1,1,1,1,1,1,1,1,1,1,1,1\n",
             "line 3 cannot be read: its graph is 'medium', neither sparse nor dense"},
            {header + "16,sparse,30,0,60,256,1,1,1,1,1,1,1,1,1,1,1,1\n",
             "line 2 cannot be read: a field that should be a number is not one"},
        },
        [](std::istream& in) { readSearchCsv(in); });
}

// The recorded run, and the page that shows its charts, as checked in.
TEST(RecordedSearches, SayWhereAndHowTheyWereMeasured)
{
    std::ifstream in(GRAPHS_RECORDED_CSV);
    const SearchRecord record = readSearchCsv(in);
    expectRecordedProvenance(record);
}

// A change to the recorded CSV or to the wording of drawSearchCharts needs the page drawn again,
// or this fails.
TEST(RecordedSearches, AreWhatTheirPageShows)
{
    std::ifstream in(GRAPHS_RECORDED_CSV);
    const std::string drawn = drawSearchCharts(readSearchCsv(in));
    expectPageShows(drawn, "searches.md");
}

} // namespace
