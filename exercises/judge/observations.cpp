// Reading a runner's reports with bounds (see observations.h): no regular expression, no number
// taken without its range, no count trusted.
#include "observations.h"

#include <algorithm>

#include "protocol.h"
#include "wording.h"

namespace judge {

namespace {

// Turns the text a runner wrote into a Status or an Observed, one line at a time, each line split
// into a key and a value. reportLines cuts the text into lines for both parsers and notes a cut or
// overlong report apart, in cutShort. The parsers choose by key, pass graphs and orders to the
// helpers here, and stop at the first problem. That problem takes precedence over the one in
// cutShort, which is used only when the lines themselves gave none.
constexpr std::size_t lineLimit = 4u << 20;
// Longer text from an exercise's standing or an exception is shortened to this, not refused.
constexpr std::size_t wordLimit = 4096;

// A whole number of at most nine digits, or false.
bool number(const std::string& text, int& value)
{
    std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    // Refuses "" and a lone "-". Nine digits reach 999999999 at most, which a 32-bit int holds, so
    // the sum below cannot overflow.
    if (i == text.size() || text.size() - i > 9) {
        return false;
    }
    int read = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        read = read * 10 + (text[i] - '0');
    }
    // Written only on success; a refused text leaves the caller's value as it was.
    value = text[0] == '-' ? -read : read;
    return true;
}

std::string shown(const std::string& text)
{
    return inQuotes(text, 60);
}

// Splits the report into lines; a line longer than lineLimit, or the report cut, is a problem.
std::vector<std::string> reportLines(const std::string& text, const bool cut, std::string& problem)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
            // When the report was cut, a last line without its newline is expected, and the
            // message after the loop gives the cause instead.
            if (problem.empty() && !cut) {
                problem = "the runner's report stops halfway through a line";
            }
            // Not read: what it would say is cut off.
            lines.push_back("");
            break;
        }
        if (end - start > lineLimit && problem.empty()) {
            problem = "the runner wrote a line of " + std::to_string(end - start) +
                      " characters, more than the " + std::to_string(lineLimit) +
                      " these checks read";
        }
        // Only the kept part is shortened: start still moves past the whole line, so the rest of
        // it is not taken for a new one.
        lines.push_back(text.substr(start, std::min(end - start, lineLimit)));
        // Steps over the newline, so "a\nb\n" gives two lines and no empty third.
        start = end + 1;
    }
    if (cut && problem.empty()) {
        problem = "the runner's report is longer than the " + std::to_string(reportLimit >> 20) +
                  " MiB these checks read";
    }
    return lines;
}

// Reads a count and then one part for each vertex: "2|1:5|0:5" is two lists, 0 holding neighbour 1
// with weight 5 and 1 holding neighbour 0 with weight 5. Neighbours are not compared with the
// count, so an entry may name a vertex that has no list.
bool parseLists(const std::string& value, Graph& graph, std::string& problem)
{
    const std::vector<std::string> parts = split(value, '|');
    int count = 0;
    if (!number(parts[0], count) || count < 0 || count > mostVertices) {
        problem = "the runner reported " + shown(parts[0]) + " lists";
        return false;
    }
    if (static_cast<int>(parts.size()) - 1 != count) {
        problem = "the runner reported " + std::to_string(count) + " lists, but wrote " +
                  std::to_string(parts.size() - 1);
        return false;
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::vector<std::pair<int, int>> list;
        for (const std::string& word : split(parts[i], ' ')) {
            // Two spaces together or one at the end leave empty words; a part with nothing else is
            // a vertex with an empty list.
            if (word.empty()) {
                continue;
            }
            const auto colon = word.find(':');
            int neighbour = 0;
            int weight = 0;
            // Without a colon, substr(0, npos) is the whole word and the weight stays 0, so "3" is
            // read as neighbour 3, weight 0.
            if (!number(word.substr(0, colon), neighbour) ||
                (colon != std::string::npos && !number(word.substr(colon + 1), weight))) {
                // The count is part 0, so part i is the list of vertex i - 1.
                problem = "the runner reported an entry " + shown(word) + " in vertex " +
                          std::to_string(i - 1) + "'s list";
                return false;
            }
            list.emplace_back(neighbour, weight);
        }
        graph.lists.push_back(list);
    }
    // Set only once every part is read; after a failure graph.lists may hold the first few lists
    // with reported not set here.
    graph.reported = true;
    return true;
}

// Rows are parted by '|' and cells by spaces, with no count in front: "0 1|1 0" is two rows of
// two. Rows of unequal length are accepted as they come, so a reader of the matrix cannot assume
// it is square.
bool parseMatrix(const std::string& value, Graph& graph, std::string& problem)
{
    const std::vector<std::string> rows = split(value, '|');
    if (static_cast<int>(rows.size()) > mostVertices) {
        problem = "the runner reported a matrix of " + std::to_string(rows.size()) + " rows";
        return false;
    }
    for (const std::string& row : rows) {
        std::vector<int> cells;
        for (const std::string& word : split(row, ' ')) {
            int cell = 0;
            if (word.empty()) {
                continue;
            }
            // The size is tested before the cell is added, so a row never grows past mostVertices.
            if (!number(word, cell) || static_cast<int>(cells.size()) >= mostVertices) {
                // The row being read is not in the matrix yet, so the matrix's size is that row's
                // index from 0.
                problem = "the runner reported a cell " + shown(word) + " in row " +
                          std::to_string(graph.matrix.size());
                return false;
            }
            cells.push_back(cell);
        }
        graph.matrix.push_back(cells);
    }
    graph.reported = true;
    return true;
}

// An order, "-" for a place left unwritten; a place is a whole number of at most ten digits.
bool parseOrder(const std::string& value, Seen& seen, std::string& problem)
{
    for (const std::string& word : split(value, ' ')) {
        if (word.empty()) {
            continue;
        }
        if (seen.order.size() >= mostPlaces) {
            problem = "the runner reported an order of more than " + std::to_string(mostPlaces) +
                      " places";
            return false;
        }
        // Tested before the sign is, since a "-" with no digits would be refused below.
        if (word == "-") {
            seen.order.emplace_back();
            continue;
        }
        const std::size_t sign = word[0] == '-' ? 1 : 0;
        long long place = 0;
        // Ten digits, one more than number() takes, cover every 32-bit int, such as 2147483647,
        // and even 9999999999 fits in a long long.
        bool good = word.size() > sign && word.size() - sign <= 10;
        for (std::size_t i = sign; good && i < word.size(); ++i) {
            good = word[i] >= '0' && word[i] <= '9';
            place = place * 10 + (word[i] - '0');
        }
        if (!good) {
            problem = "the runner reported " + shown(word) + " in an order";
            return false;
        }
        seen.order.emplace_back(sign == 1 ? -place : place);
    }
    seen.ordered = true;
    return true;
}

} // namespace

Status parseStatus(const Program& program, const std::string& text, const bool cut)
{
    Status status;
    bool ended = false;
    std::string cutShort;
    const std::vector<std::string> lines = reportLines(text, cut, cutShort);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        // The empty last line stands for one that was cut off. Read as a line of its own it could
        // raise a problem that hides the real cause in cutShort.
        if (line.empty() && n + 1 == lines.size() && !cutShort.empty()) {
            break;
        }
        const auto [key, value] = __graphs::field(line);
        // Comes before the keys are looked at, so whatever follows the end is a problem, even a
        // line that would be good earlier.
        if (ended) {
            status.problem = "the runner wrote " + shown(line) + " after the end of its status";
            break;
        }
        // A key meant for the other kind of program fails its condition and falls through to the
        // last branch, where it is a problem.
        if (key == "weighted" && program.lists) {
            status.weighted = value == "1";
        } else if (key == "vertices" && !program.lists) {
            if (!number(value, status.vertices) || status.vertices < 1 ||
                status.vertices > mostVertices) {
                status.problem = "the runner reported " + shown(value) + " vertices";
                break;
            }
        } else if (key == "exercise") {
            const auto space = value.find(' ');
            int exercise = 0;
            // A value such as "3 failing two cases" gives exercise 3, state "failing" and text
            // "two cases". The number must be one of the program's own; with no space the whole
            // value is the number and the state is empty, which is refused below.
            const bool known = number(value.substr(0, space), exercise) &&
                               std::any_of(program.exercises.begin(), program.exercises.end(),
                                           [&](const __graphs::table::Exercise& e) {
                                               return e.number == exercise;
                                           });
            Standing standing;
            const std::string rest = space == std::string::npos ? "" : value.substr(space + 1);
            const auto second = rest.find(' ');
            standing.state = rest.substr(0, second);
            standing.text = second == std::string::npos ? "" : trimmed(rest.substr(second + 1));
            if (!known || (standing.state != "ready" && standing.state != "failing" &&
                           standing.state != "not-started")) {
                status.problem = "the runner reported an exercise " + shown(value);
                break;
            }
            // Refusing repeats, along with unknown numbers, is what lets the comparison of sizes
            // at the end show that an exercise is missing.
            if (status.exercises.count(exercise) != 0) {
                status.problem =
                    "the runner reported exercise " + std::to_string(exercise) + " twice";
                break;
            }
            if (standing.text.size() > wordLimit) {
                standing.text = standing.text.substr(0, wordLimit) + "...";
            }
            status.exercises[exercise] = standing;
        } else if (key == "library-checks" && program.lists) {
            status.checks = libraryChecks(value);
        } else if (key == "end") {
            ended = true;
        } else {
            status.problem = "the runner's status holds a line " + shown(line);
            break;
        }
    }
    // Comes before the check for the end, because a cut report usually lacks its end too and the
    // cut is the better explanation.
    if (status.problem.empty() && !cutShort.empty()) {
        status.problem = cutShort;
    }
    if (status.problem.empty() && !ended) {
        status.problem = "the runner's status has no end";
    }
    // An accepted vertices line leaves at least 1, so a negative value here means that none was
    // read.
    if (status.problem.empty() && !program.lists && status.vertices < 0) {
        status.problem = "the runner did not report vertexCount";
    }
    if (status.problem.empty() && status.exercises.size() != program.exercises.size()) {
        status.problem = "the runner reported " + std::to_string(status.exercises.size()) +
                         " exercises, not " + std::to_string(program.exercises.size());
    }
    return status;
}

// Gathers the calls in the order reported, each later line going to the latest call. Repeated
// outcomes, guards, orders and graphs are passed over in favour of the first, while a malformed
// value or an unknown key ends the reading.
Observed parseObserved(const std::string& text, const bool cut, const bool lists)
{
    Observed seen;
    std::string problem;
    std::string cutShort;
    const std::vector<std::string> lines = reportLines(text, cut, cutShort);
    for (std::size_t n = 0; n < lines.size() && problem.empty(); ++n) {
        const std::string& line = lines[n];
        if (seen.end) {
            // What follows the end mark came from no call of the runner's.
            for (std::size_t k = n; k < lines.size(); ++k) {
                // The 1 is for the newline: lines of 2 and 1 characters left over add 5.
                seen.afterEnd += lines[k].size() + 1;
            }
            break;
        }
        if (line.empty() && n + 1 == lines.size() && !cutShort.empty()) {
            break;
        }
        const auto [key, value] = __graphs::field(line);
        // Points into seen.calls, so it is stale once a call is pushed; the branch that pushes
        // uses back() instead.
        Seen* last = seen.calls.empty() ? nullptr : &seen.calls.back();
        if (key == "call") {
            if (seen.calls.size() >= 64) {
                problem = "the runner reported more than 64 calls";
                break;
            }
            seen.calls.push_back(Seen{});
            seen.calls.back().name = value.substr(0, 64);
        } else if (key == "returned" || key == "printed" || key == "out_of_range" ||
                   key == "exception" || key == "thrown") {
            // A call has one outcome, the first after it: another is not the runner's.
            if (last == nullptr || last->came) {
                continue;
            }
            last->came = true;
            if (key == "returned") {
                last->returned = value.substr(0, 64);
            } else if (key == "printed") {
                // Printed text is kept whole, up to lineLimit, while a returned value is cut to 64
                // characters and an exception's text to wordLimit.
                last->printed = true;
                last->text = value;
            } else {
                last->thrown = key;
                last->what = value.substr(0, wordLimit);
            }
        } else if (key == "guard") {
            if (last != nullptr && last->guard.empty()) {
                last->guard = value.substr(0, 64);
            }
        } else if (key == "order") {
            // The first order stands; a later one for the same call is not even parsed, so it
            // cannot raise a problem.
            if (last != nullptr && !last->ordered) {
                parseOrder(value, *last, problem);
            }
        } else if (key == "end") {
            // Reading goes on, so that what follows can be measured. Unlike parseStatus, a report
            // without this line is not made a problem for that alone.
            seen.end = true;
        } else if ((key == "lists" && lists) || (key == "matrix" && !lists)) {
            // A graph reported before the first call is the one as built; after that it is the
            // state the latest call left.
            Graph& graph = last == nullptr ? seen.built : last->after;
            if (graph.reported) {
                continue;
            }
            if (lists) {
                parseLists(value, graph, problem);
            } else {
                parseMatrix(value, graph, problem);
            }
        } else {
            problem = "the runner's report holds a line " + shown(line);
        }
    }
    // A line cut short after the end mark is part of what came after it.
    seen.problem = !problem.empty() ? problem : seen.afterEnd > 0 ? "" : cutShort;
    return seen;
}

} // namespace judge
