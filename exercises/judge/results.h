// The judge's results: a line per exercise and program as check-exercises prints it, a record
// per case and part, the points when a points table is given, and the one JSON results file.
#ifndef GRAPHS_JUDGE_RESULTS_H
#define GRAPHS_JUDGE_RESULTS_H

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace judge {

struct CaseRecord {
    int exercise;
    std::string program;
    std::string part; // answer or wording
    bool hidden;
    std::string outcome; // pass, fail, skipped, error
    std::string rule;
    std::string detail;
};

struct Line {
    int exercise;
    std::string title;
    std::string program;
    std::string state; // done, failing, not started, does not compile, error
    std::string text;  // after "<exercise> <title>, <program>: "
    int cases = 0;
    int hidden = 0;
    int passed = 0;
    double points = 0;
    double possible = 0;
    std::vector<std::size_t> groups = {}; // the judge's groups of cases for the line
};

// The teacher's points: per exercise and program, the answers' and the wording's.
using Points = std::map<std::pair<int, std::string>, std::pair<double, double>>;

// Reads a points file, "<exercise> <program> <answers> <wording>" a line; throws Malformed.
Points readPoints(const std::string& path);

// Gives each line its points: the cases of each part share the part's points equally; a part
// with no case is worth its points when the line is done; a line that errors earns none.
void award(std::vector<Line>& lines, const std::vector<CaseRecord>& cases, const Points& points);

// The lines as printed, each ending in a line end.
std::string printed(const std::vector<Line>& lines);

// The results file's text; with `points`, the points of each line and in all.
std::string resultsJson(const std::vector<Line>& lines, const std::vector<CaseRecord>& cases,
                        const std::string& libraryChecks, bool points);

} // namespace judge

#endif
