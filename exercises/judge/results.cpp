// The judge's lines, points and results file (see results.h).
#include "results.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "cases.h"
#include "json.h"
#include "wording.h"

namespace judge {

namespace {

// Takes digits with at most one dot inside: "2.5" passes, while ".5", "5.", "-1" and "1e3" do not.
// The bound of 9 characters keeps stod within range, and `value` is set only on success.
bool pointsNumber(const std::string& text, double& value)
{
    if (text.empty() || text.size() > 9 || text[0] == '.' || text.back() == '.') {
        return false;
    }
    int dots = 0;
    for (const char c : text) {
        dots += c == '.' ? 1 : 0;
        if ((c < '0' || c > '9') && c != '.') {
            return false;
        }
    }
    if (dots > 1) {
        return false;
    }
    value = std::stod(text);
    return true;
}

// Writes up to three decimals without idle zeros: 2.5 becomes "2.500", then "2.5". The dot stops
// the loop, so 10 goes from "10.000" to "10." and then "10", keeping its own zero.
std::string number(const double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string out = text;
    while (out.back() == '0') {
        out.pop_back();
    }
    if (out.back() == '.') {
        out.pop_back();
    }
    return out;
}

} // namespace

Points readPoints(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        throw Malformed(path + ": cannot be read");
    }
    Points points;
    std::string line;
    // Blank lines and # lines count too, so that the number in a message is the line's place in
    // the file.
    for (int n = 1; std::getline(in, line); ++n) {
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        std::vector<std::string> fields;
        // Several spaces in a row give empty fields, which are dropped. A tab between two words
        // does not part them.
        for (const std::string& field : split(text, ' ')) {
            if (!field.empty()) {
                fields.push_back(field);
            }
        }
        double answers = 0;
        double wording = 0;
        // The count is tested first, so the fields exist when they are read. The exercise is
        // compared as text: "03" does not match 3, and stoi below only meets the number of an
        // exercise in the table.
        const bool known =
            fields.size() == 4 &&
            std::any_of(__graphs::table::programs.begin(), __graphs::table::programs.end(),
                        [&](const Program& p) {
                            return fields[1] == p.name &&
                                   std::any_of(p.exercises.begin(), p.exercises.end(),
                                               [&](const __graphs::table::Exercise& e) {
                                                   return fields[0] == std::to_string(e.number);
                                               });
                        });
        if (!known || !pointsNumber(fields[2], answers) || !pointsNumber(fields[3], wording)) {
            throw Malformed(path + ":" + std::to_string(n) +
                            ": expected <exercise> <program> <points for the answers> <points "
                            "for the wording> of an exercise of the program, found: " +
                            text);
        }
        const auto key = std::make_pair(std::stoi(fields[0]), fields[1]);
        // A second entry is refused, as it would otherwise silently replace the first.
        if (points.count(key) != 0) {
            throw Malformed(path + ":" + std::to_string(n) + ": exercise " + fields[0] + ", " +
                            fields[1] + " is already in the table");
        }
        points[key] = {answers, wording};
    }
    return points;
}

// Adds to each line's points, so the lines must come with 0 points and be awarded once.
void award(std::vector<Line>& lines, const std::vector<CaseRecord>& cases, const Points& points)
{
    for (Line& line : lines) {
        const auto found = points.find({line.exercise, line.program});
        if (found == points.end()) {
            continue;
        }
        const auto [answers, wording] = found->second;
        // Set before the states that earn nothing are passed over, so that such a line still
        // counts in the possible total.
        line.possible = answers + wording;
        if (line.state == "error" || line.state == "not started" ||
            line.state == "does not compile") {
            continue;
        }
        for (const auto& [part, worth] :
             {std::make_pair("answer", answers), std::make_pair("wording", wording)}) {
            int count = 0;
            int passed = 0;
            for (const CaseRecord& c : cases) {
                if (c.exercise == line.exercise && c.program == line.program && c.part == part) {
                    // A skipped or errored case counts here but not as passed, so it lowers the
                    // share.
                    count += 1;
                    passed += c.outcome == "pass" ? 1 : 0;
                }
            }
            // With no case there is nothing to divide by, so the line's state decides between all
            // the points and none.
            if (count == 0) {
                line.points += line.state == "done" ? worth : 0;
            } else {
                // `worth` is a double and is multiplied first, so no share is lost to whole-number
                // division: 2 points with 1 of 4 cases passed give 0.5.
                line.points += worth * passed / count;
            }
        }
    }
}

std::string printed(const std::vector<Line>& lines)
{
    std::string out;
    for (const Line& line : lines) {
        out += std::to_string(line.exercise) + " " + line.title + ", " + line.program + ": " +
               line.text + "\n";
    }
    return out;
}

// Builds the JSON by hand: texts go through json::quoted, and a comma stands before each entry but
// the first, so an empty list is still valid.
std::string resultsJson(const std::vector<Line>& lines, const std::vector<CaseRecord>& cases,
                        const std::string& libraryChecks, const bool points)
{
    std::string out = "{\n  \"format\": \"graphs-check-results 1\",\n  \"library_checks\": " +
                      json::quoted(libraryChecks) + ",\n  \"lines\": [";
    double total = 0;
    double possible = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        out += std::string(i == 0 ? "" : ",") +
               "\n    {\"exercise\": " + std::to_string(line.exercise) +
               ", \"title\": " + json::quoted(line.title) +
               ", \"program\": " + json::quoted(line.program) +
               ", \"state\": " + json::quoted(line.state) +
               ", \"text\": " + json::quoted(line.text) +
               ", \"cases\": " + std::to_string(line.cases) +
               ", \"hidden\": " + std::to_string(line.hidden) +
               ", \"passed\": " + std::to_string(line.passed);
        if (points) {
            out +=
                ", \"points\": " + number(line.points) + ", \"possible\": " + number(line.possible);
            // The totals add the unrounded points: three lines of one third each print 0.333, yet
            // the total prints 1.
            total += line.points;
            possible += line.possible;
        }
        out += "}";
    }
    out += "\n  ],\n  \"cases\": [";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const CaseRecord& c = cases[i];
        out += std::string(i == 0 ? "" : ",") +
               "\n    {\"exercise\": " + std::to_string(c.exercise) +
               ", \"program\": " + json::quoted(c.program) + ", \"part\": " + json::quoted(c.part) +
               ", \"hidden\": " + (c.hidden ? "true" : "false") +
               ", \"outcome\": " + json::quoted(c.outcome) + ", \"rule\": " + json::quoted(c.rule) +
               ", \"detail\": " + json::quoted(c.detail) + "}";
    }
    out += "\n  ]";
    if (points) {
        out += ",\n  \"points\": " + number(total) + ", \"possible\": " + number(possible);
    }
    return out + "\n}\n";
}

} // namespace judge
