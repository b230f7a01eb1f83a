// The drawing of exercise 6's results: what measurements.md shows of a measurements.csv, and the
// charts that exercises/6-recorded-run.md shows, which must be what it draws from the recorded run.
#include <sstream>
#include <string>

#include "results.h"
#include "results_test.h"

namespace {

// Checks the reading, writing and drawing of results against small CSVs held as text, then against
// the recorded run. The tiny CSV is parsed, drawn and written back, and damaged ones must fail
// with exact messages. The recorded CSV takes the same path through readCsv and drawCharts, and
// its drawing is compared with the exercise's page. The header is shared by these cases and ends
// in a line break, which the expected messages cut off. It must stay above tinyRun, which is built
// from it when the program starts.
const std::string header =
    "vertices,graph,edges,lists_bytes,matrix_bytes,lists_lookup_ns_median,lists_lookup_ns_lowest,"
    "lists_lookup_ns_highest,matrix_lookup_ns_median,matrix_lookup_ns_lowest,"
    "matrix_lookup_ns_highest,lists_visit_ns_median,lists_visit_ns_lowest,"
    "lists_visit_ns_highest,matrix_visit_ns_median,matrix_visit_ns_lowest,"
    "matrix_visit_ns_highest\n";

// Two sizes of each kind of graph, each time's median apart from its lowest and highest.
const std::string tinyRun = "# processor: a test\n"
                            "# date: today\n" +
                            header +
                            "16,sparse,30,720,1024,10.04,9.00,30.00,1.26,1.00,2.00,8.00,7.00,"
                            "9.00,20.00,19.00,40.00\n"
                            "32,sparse,64,1500,4096,11.00,10.00,12.00,1.50,1.00,2.00,9.00,8.00,"
                            "10.00,40.00,39.00,41.00\n"
                            "16,dense,60,1000,1024,12.00,11.00,13.00,1.10,1.00,2.00,7.00,6.00,"
                            "8.00,18.00,17.00,19.00\n"
                            "32,dense,250,3600,4096,15.00,14.00,16.00,1.20,1.00,2.00,10.00,9.00,"
                            "11.00,35.00,34.00,36.00\n";

TEST(Spread, IsTheMedianTheLowestAndTheHighest)
{
    // Unsorted on purpose: the middle of the list as given is 4, but the median is 3.
    const Spread odd = spreadOf({5.0, 1.0, 4.0, 2.0, 3.0});
    EXPECT_EQ(3.0, odd.median);
    EXPECT_EQ(1.0, odd.lowest);
    EXPECT_EQ(5.0, odd.highest);
    // Sorted, these are 1, 2, 3, 4, 8, 9, so the median is (3 + 4) / 2 = 3.5, where the mean would
    // be 4.5.
    const Spread even = spreadOf({4.0, 1.0, 3.0, 2.0, 9.0, 8.0});
    EXPECT_EQ(3.5, even.median);
    EXPECT_EQ(1.0, even.lowest);
    EXPECT_EQ(9.0, even.highest);
}

TEST(Results, ChartTheBytesPerVertexAndTheMedianTimes)
{
    std::istringstream in(tinyRun);
    const std::string drawn = drawCharts(readCsv(in));
    // Position 0 means that the page opens with the provenance, in the CSV's order.
    EXPECT_EQ(0U, drawn.find("- processor: a test\n- date: today\n\n"));
    EXPECT_EQ(3U, count(drawn, "```mermaid\n"));
    // The axis takes its sizes from the sparse rows alone, so four rows give two marks, not four.
    EXPECT_EQ(3U, count(drawn, "    x-axis \"vertices V, doubling\" [16, 32]\n"));
    // Each chart is matched as one block, so its lines must also stand in this order. For the
    // sparse lists, 720 / 16 = 45.0 and 1500 / 32 = 46.875, drawn as 46.9. The median 1.26 is
    // drawn as 1.3, where its lowest would give 1.0.
    for (const char* const line : {
             // bytes / V
             "    title \"Memory: bytes per vertex\"\n"
             "    x-axis \"vertices V, doubling\" [16, 32]\n"
             "    y-axis \"bytes\"\n"
             "    line \"lists, E ≈ 2V\" [45.0, 46.9]\n"
             "    line \"matrix, E ≈ 2V\" [64.0, 128.0]\n"
             "    line \"lists, E ≈ V²/4\" [62.5, 112.5]\n"
             "    line \"matrix, E ≈ V²/4\" [64.0, 128.0]\n",
             "    title \"Are u and v joined? ns per query\"\n"
             "    x-axis \"vertices V, doubling\" [16, 32]\n"
             "    y-axis \"ns\"\n"
             "    line \"lists, E ≈ 2V\" [10.0, 11.0]\n"
             "    line \"matrix, E ≈ 2V\" [1.3, 1.5]\n"
             "    line \"lists, E ≈ V²/4\" [12.0, 15.0]\n"
             "    line \"matrix, E ≈ V²/4\" [1.1, 1.2]\n",
             "    title \"Visit every neighbour of u: ns per vertex\"\n"
             "    x-axis \"vertices V, doubling\" [16, 32]\n"
             "    y-axis \"ns\"\n"
             "    line \"lists, E ≈ 2V\" [8.0, 9.0]\n"
             "    line \"matrix, E ≈ 2V\" [20.0, 40.0]\n"
             "    line \"lists, E ≈ V²/4\" [7.0, 10.0]\n"
             "    line \"matrix, E ≈ V²/4\" [18.0, 35.0]\n",
             // The table gives each time's spread.
             "| 16 | sparse | 30 | 720 | 1024 | 10.0 (9.0–30.0) | 1.3 (1.0–2.0) | 8.0 (7.0–9.0) | "
             "20.0 (19.0–40.0) |\n",
         }) {
        EXPECT_EQ(1U, count(drawn, line)) << "not drawn:\n" << line << "in:\n" << drawn;
    }
}

TEST(Results, ReadBackAsWritten)
{
    std::istringstream in(tinyRun);
    const Record record = readCsv(in);
    // ASSERT ends the test here if the size is wrong, before the pairs are indexed.
    ASSERT_EQ(2U, record.provenance.size());
    EXPECT_EQ("date", record.provenance[1].first);
    EXPECT_EQ("today", record.provenance[1].second);
    ASSERT_EQ(4U, record.rows.size());
    EXPECT_TRUE(record.rows[2].dense);
    EXPECT_EQ(250, record.rows[3].edges);
    EXPECT_EQ(30.0, record.rows[0].listsLookup.highest);
    std::ostringstream out;
    writeCsv(out, record);
    // The text can match exactly because tinyRun gives its times to two decimals, as writeCsv
    // does.
    EXPECT_EQ(tinyRun, out.str());
}

TEST(Results, NameTheLineTheyCannotRead)
{
    const std::string row = "16,sparse,30,720,1024,1,1,1,1,1,1,1,1,1,1,1,1\n";
    expectUnreadable(
        {
            {"# a comment\n" + header,
             "line 1 cannot be read: it is a comment with no 'name: value'"},
            {row,
             "line 1 cannot be read: it is not the header " + header.substr(0, header.size() - 1)},
            {header + "16,sparse,30\n", "line 2 cannot be read: it has 3 fields, not 17"},
            {header + row + "16,medium,30,720,1024,1,1,1,1,1,1,1,1,1,1,1,1\n",
             "line 3 cannot be read: its graph is 'medium', neither sparse nor dense"},
            {header + "16,sparse,30,720,1024,1,1,1,1,1,1,1,1,1,1,1,x\n",
             "line 2 cannot be read: a field that should be a number is not one"},
            {"# processor: a test\n",
             "it has no header line " + header.substr(0, header.size() - 1)},
        },
        [](std::istream& in) { readCsv(in); });
}

// The recorded run, and the page that shows its charts, as checked in.
TEST(RecordedRun, SaysWhereAndHowItWasMeasured)
{
    std::ifstream in(GRAPHS_RECORDED_CSV);
    const Record record = readCsv(in);
    // The names must match in order and number, so a provenance pair added to the measurement
    // needs the shared check changed too.
    expectRecordedProvenance(record);
}

TEST(RecordedRun, IsWhatItsPageShows)
{
    std::ifstream in(GRAPHS_RECORDED_CSV);
    const std::string drawn = drawCharts(readCsv(in));
    // The file name only serves the failure message. The page must hold the drawn text exactly, so
    // a change to the wording of drawCharts needs the page updated as well.
    expectPageShows(drawn, "measurements.md");
}

} // namespace
