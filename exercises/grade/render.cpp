// What exercises/grade-class writes from the judge's results files (graphs-check-results 1): a
// hand-in's row of grades.csv, its feedback and Gradescope's results.json, and the class's
// header and summary.md. One CSV writer, one JSON writer (exercises/judge/json.h). Run as
//   render header <points table>
//   render hand-in <points table> <results.json or -> <folder>
//                  (writes row, feedback, json and visible, what Gradescope's students see)
//   render summary <points table> <hand-ins> <errors> <results.json>...
//   render first-error <points table> <results.json>               (its first error line)
// A hand-in's name, status, what it ignored and its isolation come from GRADE_NAME,
// GRADE_STATUS, GRADE_IGNORED and GRADE_ISOLATION. A points table that cannot be read stops it
// with exit status 2 and the line at fault.
#include "../judge/json.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Prints one line on standard error and ends the process with status 2. It does not return, so
// Reader::fail and the readers below need no error value to hand back to their callers.
[[noreturn]] void stop(const std::string& why)
{
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(2);
}

// An unset variable reads as an empty string, the same as one set to nothing. The null test is
// needed because a std::string must not be built from a null pointer.
std::string setting(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// A JSON value, as much of JSON as a results file uses.
struct Value {
    // Tells which of the fields below holds the value. The others keep their defaults, and
    // readResults relies on that: the text of a number is empty, and the number of a text is 0.
    enum class Kind { null, boolean, number, text, list, object } kind = Kind::null;
    bool truth = false;
    double number = 0;
    std::string text;
    std::vector<Value> items;
    // Members stay in the order of the file, and a repeated key is kept twice; the lookup below
    // then finds the first.
    std::vector<std::pair<std::string, Value>> members;

    // Looks a member up by name. A missing key, or a Value that is not an object, gives a null
    // Value, so that l["title"].text reads as empty instead of failing.
    const Value& operator[](const std::string& key) const
    {
        // Static, so that the reference returned stays valid after the call.
        static const Value none;
        for (const auto& member : members) {
            if (member.first == key) {
                return member.second;
            }
        }
        return none;
    }
};

// A recursive descent parser over one text. All its methods move the one cursor at_ forward, and
// each leaves it just after what it has read. An error does not come back as a value: fail ends
// the process.
class Reader {
public:
    // The text is held by reference and must outlive the Reader; the file's name is copied, and
    // serves the error messages.
    Reader(const std::string& text, const std::string& file)
        : text_(text),
          file_(file)
    {
    }

    // Reads one value and accepts nothing but blanks after it. The value may be of any kind here:
    // a text that is not an object is turned away later, when readResults looks for its format.
    Value document()
    {
        Value v = value();
        blanks();
        if (at_ != text_.size()) {
            fail("text after the object");
        }
        return v;
    }

private:
    const std::string& text_;
    std::string file_;
    // The offset in bytes of the next character to read, at most text_.size().
    std::size_t at_ = 0;

    // The byte named is where the cursor stands, which can be just past the culprit: for a text
    // that starts with "\q, the quote, the backslash and the q are already read, so the message
    // says byte 3.
    [[noreturn]] void fail(const std::string& what) const
    {
        stop(file_ + ": not a results file: " + what + " at byte " + std::to_string(at_));
    }

    void blanks()
    {
        while (at_ < text_.size() && std::string(" \t\r\n").find(text_[at_]) != std::string::npos) {
            ++at_;
        }
    }

    // Moves past the character c if it comes next after blanks. When it does not, the blanks stay
    // skipped, which costs nothing since blanks mean nothing between tokens.
    bool take(const char c)
    {
        blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    // Writes a code as one, two or three bytes. For 0xE9 the second branch gives 0xC0 | 3 = 0xC3,
    // then 0x80 | 0x29 = 0xA9. The largest code that four hexadecimal digits can give, 0xFFFF,
    // fits the three-byte form.
    static void appendUtf8(std::string& out, const unsigned code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Reads a quoted string, a member's key or a text value alike, and returns it with its escapes
    // resolved. The cursor ends after the closing quote.
    std::string string()
    {
        if (!take('"')) {
            fail("a string expected");
        }
        std::string out;
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last byte has nothing after it; without this test the next read
            // would carry at_ beyond the end of the text.
            if (at_ >= text_.size()) {
                fail("an escape cut short");
            }
            c = text_[at_++];
            // The two strings run in parallel: the place of a letter in the first picks its
            // character in the second. The n at index 5 gives the line feed at index 5, so an
            // escape added to one must be added at the same place in the other.
            const std::string named = "\"\\/bfnrt";
            const std::string meant = "\"\\/\b\f\n\r\t";
            if (named.find(c) != std::string::npos) {
                out += meant[named.find(c)];
            } else if (c == 'u' && at_ + 4 <= text_.size()) {
                appendUtf8(out,
                           static_cast<unsigned>(std::stoul(text_.substr(at_, 4), nullptr, 16)));
                at_ += 4;
            } else {
                fail("an unknown escape");
            }
        }
        // The loop stops at a closing quote or at the end of the text; the latter means that the
        // quote never came.
        if (at_ >= text_.size()) {
            fail("a string not ended");
        }
        ++at_;
        return out;
    }

    // Chooses the kind of value by its first character, and calls itself for what lists and
    // objects contain.
    Value value()
    {
        blanks();
        Value v;
        if (at_ >= text_.size()) {
            fail("a value expected");
        }
        const char c = text_[at_];
        if (c == '{') {
            ++at_;
            v.kind = Value::Kind::object;
            // An empty object is settled here because the loop below expects at least one member.
            // For the same reason a comma before the closing brace is refused: string() then finds
            // no quote.
            if (!take('}')) {
                do {
                    std::string key = string();
                    if (!take(':')) {
                        fail("':' expected");
                    }
                    v.members.emplace_back(std::move(key), value());
                } while (take(','));
                if (!take('}')) {
                    fail("'}' expected");
                }
            }
        } else if (c == '[') {
            ++at_;
            v.kind = Value::Kind::list;
            // As with objects, an empty list is settled first, and a comma before the closing
            // bracket fails as a missing value.
            if (!take(']')) {
                do {
                    v.items.push_back(value());
                } while (take(','));
                if (!take(']')) {
                    fail("']' expected");
                }
            }
        } else if (c == '"') {
            v.kind = Value::Kind::text;
            v.text = string();
        } else if (text_.compare(at_, 4, "true") == 0 || text_.compare(at_, 5, "false") == 0) {
            v.kind = Value::Kind::boolean;
            v.truth = c == 't';
            at_ += v.truth ? 4 : 5;
        } else if (text_.compare(at_, 4, "null") == 0) {
            // Moving the cursor is enough, since a new Value is null already.
            at_ += 4;
        } else {
            std::size_t used = 0;
            try {
                // The slice spares copying the rest of the file for each number. std::stod sets
                // used to the count of characters it took, which is how far the cursor moves, and
                // throws when the slice starts with no number.
                v.number = std::stod(text_.substr(at_, 32), &used);
            } catch (const std::exception&) {
                fail("a value expected");
            }
            v.kind = Value::Kind::number;
            at_ += used;
        }
        return v;
    }
};

// One line of the points table: the most that the answers and the wording of an exercise can earn
// in one program. The exercise and the program together identify a row and match it with the
// judge's lines and cases.
struct Row {
    int exercise;
    std::string program;
    double answer;
    double wording;
};

// Returns the rows in the table's order, which the columns of grades.csv, the feedback and the
// summary all follow. The first line at fault stops the program.
std::vector<Row> readPoints(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        stop(path + ": cannot be read");
    }
    std::vector<Row> rows;
    std::string line;
    // The count goes up for skipped lines too, so that a message gives the line's number in the
    // file.
    for (int number = 1; std::getline(in, line); ++number) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::vector<std::string> field;
        std::string f;
        while (fields >> f) {
            field.push_back(f);
        }
        // Digits alone, at least one: a sign is refused, so no row can carry negative points.
        const auto whole = [](const std::string& s) {
            return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
        };
        // A whole number, or digits on both sides of one dot: 2 and 1.5 pass, while ".5", "2." and
        // "1.2.3" do not.
        const auto figure = [&whole](const std::string& s) {
            const std::size_t dot = s.find('.');
            return dot == std::string::npos ? whole(s)
                                            : whole(s.substr(0, dot)) && whole(s.substr(dot + 1));
        };
        // Checked before the conversions below, because atoi and atof turn a word into 0 without a
        // sign of trouble.
        if (field.size() != 4 || !whole(field[0]) || !figure(field[2]) || !figure(field[3])) {
            stop(path + ":" + std::to_string(number) +
                 ": expected <exercise> <program> <points for the answers> <points for the "
                 "wording>, found: " +
                 line);
        }
        const int exercise = std::atoi(field[0].c_str());
        // A second row for the same exercise and program would add the same line's points to the
        // total twice. The numbers are compared, not their spelling, so 07 repeats 7.
        for (const Row& row : rows) {
            if (row.exercise == exercise && row.program == field[1]) {
                stop(path + ":" + std::to_string(number) + ": exercise " + field[0] + ", " +
                     field[1] + " is already in the table");
            }
        }
        rows.push_back(
            {exercise, field[1], std::atof(field[2].c_str()), std::atof(field[3].c_str())});
    }
    return rows;
}

// A figure as grades.csv writes it: at most two decimals, no trailing zeros.
std::string figure(const double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", x);
    std::string s = text;
    // The two decimals are always printed, so the dot stops the erasing before it reaches the
    // whole part: 2.50 becomes 2.5, and 10.00 becomes "10." and then 10.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    // A tiny negative figure such as -0.001 prints as -0.00 and is stripped to -0.
    return s == "-0" ? "0" : s;
}

// Quotes a field only when it holds a character that could upset the row, and doubles the quotes
// inside: a"b becomes "a""b".
std::string csv(const std::string& field)
{
    if (field.find_first_of("\",\r\n\t") == std::string::npos) {
        return field;
    }
    std::string out = "\"";
    for (const char c : field) {
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return out + "\"";
}

// What the judge says of one exercise in one program. The state decides whether the line can score
// at all and which column of the summary counts it.
struct Line {
    std::string title, state, text;
    double points = 0;
};

// One case of the judge's. The part is compared with "wording" and "answer" to find the points it
// shares in; an outcome other than "pass" earns nothing, and "skipped" marks a case that was not
// run.
struct Case {
    int exercise;
    std::string program, part;
    bool hidden;
    std::string outcome, rule, detail;
};

using Key = std::pair<int, std::string>;

// One hand-in's results.
struct Results {
    // One line for each exercise and program; if the file repeats one, the later replaces the
    // earlier. The map orders them by exercise and then by program, which first-error relies on.
    std::map<Key, Line> lines;
    std::vector<Case> cases;
};

// Turns a results file into lines and cases. The path "-" and a file of nothing but blanks both
// give empty Results, which stand for a hand-in with nothing judged.
Results readResults(const std::string& path)
{
    Results r;
    if (path == "-") {
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    // The parentheses around the first iterator keep this from being read as the declaration of a
    // function. The file is opened as binary so that the offsets in error messages are those of
    // its bytes.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        return r;
    }
    const Value top = Reader(text, path).document();
    // This also stops a text whose top value is not an object, since the lookup then gives an
    // empty text.
    if (top["format"].text != "graphs-check-results 1") {
        stop(path + ": not a results file: its format is not graphs-check-results 1");
    }
    for (const Value& l : top["lines"].items) {
        Line line{l["title"].text, l["state"].text, l["text"].text, l["points"].number};
        r.lines[{static_cast<int>(l["exercise"].number), l["program"].text}] = line;
    }
    for (const Value& c : top["cases"].items) {
        r.cases.push_back({static_cast<int>(c["exercise"].number), c["program"].text,
                           c["part"].text, c["hidden"].truth, c["outcome"].text, c["rule"].text,
                           c["detail"].text});
    }
    return r;
}

// The hand-in as the environment describes it. The status is text whose wording steers the report:
// "graded", "empty", or a reason after "refused: " or "error: ".
struct HandIn {
    std::string name, status, ignored, isolation;

    bool errored() const
    {
        // The 7 is the length of "error: ". A shorter status compares as different, without going
        // out of range.
        return status.compare(0, 7, "error: ") == 0;
    }
};

// Renders one hand-in in four forms from the same three inputs. The points come from score() and
// worth(), and the tests that results.json and the students' view show both come from tests(). It
// keeps references, so the rows, the results and the hand-in must outlive it.
class Report {
public:
    Report(const std::vector<Row>& rows, const Results& results, const HandIn& handIn)
        : rows_(rows),
          r_(results),
          h_(handIn)
    {
    }

    // What a line scores, unrounded: its parts' points shared by their cases, a part with no
    // case worth its points when the line reads done; none for a line that was not judged or a
    // hand-in that could not be graded. Only a figure written out is rounded, once, so a total is
    // the rounded sum of the lines' exact points. The judge's own points are rounded already.
    double score(const Row& row) const
    {
        const auto line = r_.lines.find({row.exercise, row.program});
        if (h_.errored() || line == r_.lines.end()) {
            return 0;
        }
        const std::string& state = line->second.state;
        // These states score nothing, whatever cases the results hold for the line.
        if (state == "error" || state == "not started" || state == "does not compile") {
            return 0;
        }
        const std::vector<const Case*> mine = casesOf(row);
        double got = 0;
        for (const std::pair<std::string, double>& part :
             {std::make_pair(std::string("answer"), row.answer),
              std::make_pair(std::string("wording"), row.wording)}) {
            const bool any = std::any_of(mine.begin(), mine.end(),
                                         [&part](const Case* c) { return c->part == part.first; });
            // A part without cases cannot be shared out, so it is earned whole or not at all. With
            // 3 points for the answer over four cases, three of them passed, and 1 for a wording
            // without cases, a failing line gets 2.25 and nothing for the wording.
            if (!any && state == "done") {
                got += part.second;
            }
        }
        for (const Case* c : mine) {
            got += c->outcome == "pass" ? worth(row, *c, mine) : 0;
        }
        return got;
    }

    // The fields must keep the order that header() writes: the name, a figure for each row of the
    // table, then the total, status, ignored and isolation. A hand-in that could not be graded
    // gets empty figures, since a 0 would read as a grade.
    std::string row() const
    {
        std::string out = csv(h_.name);
        double total = 0;
        for (const Row& row : rows_) {
            // The exact score is added, not the printed one: three lines worth a third of a point
            // each show 0.33, yet total 1.
            total += score(row);
            out += "," + (h_.errored() ? std::string() : figure(score(row)));
        }
        return out + "," + (h_.errored() ? std::string() : figure(total)) + "," + csv(h_.status) +
               "," + csv(h_.ignored) + "," + csv(h_.isolation) + "\n";
    }

    std::string feedback() const
    {
        double total = 0;
        double most = 0;
        for (const Row& row : rows_) {
            total += score(row);
            most += row.answer + row.wording;
        }
        std::string out = "# " + h_.name + "\n\nStatus: " + h_.status +
                          ". Points: " + figure(total) + " of " + figure(most) + ".\n";
        if (!errorNote().empty()) {
            out += "\n" + errorNote() + "\n";
        }
        // An empty or refused hand-in gets one sentence here instead of a section for each row.
        if (!nothingGraded().empty()) {
            out += "\n" + nothingGraded() + "\n";
        } else {
            for (const Row& row : rows_) {
                out += "\n## " + title(row) + ": " + figure(score(row)) + " of " +
                       figure(row.answer + row.wording) + "\n\n" + lineText(row) + "\n";
                const std::string visible = failures(row, "visible");
                if (!visible.empty()) {
                    out += "\nVisible cases failed:\n" + visible;
                }
                const std::string hidden = failures(row, "hidden");
                if (!hidden.empty()) {
                    out += "\nHidden cases failed, by their rule:\n" + hidden;
                }
            }
        }
        if (!h_.ignored.empty()) {
            out += "\nIgnored, since only Lirvane/main.cpp, Mordix/main.cpp, Tandrel/main.cpp and "
                   "answers.md are graded: " +
                   h_.ignored + "\n";
        }
        return out;
    }

    // Gradescope's results.json: a test per line, its hidden cases a test of their own.
    std::string gradescope() const
    {
        // Summed from score() instead of from the tests, whose figures are rounded one by one.
        double total = 0;
        for (const Row& row : rows_) {
            total += score(row);
        }
        const std::vector<Test> all = tests();
        std::string list;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Test& t = all[i];
            // The names and outputs carry text from outside and go through json::quoted; the
            // visibility is one of two fixed words from tests() and is written as it is.
            list += "    {\"name\": " + json::quoted(t.name) + ", \"score\": " + figure(t.score) +
                    ", \"max_score\": " + figure(t.max) + ", \"visibility\": \"" + t.visibility +
                    "\", \"output\": " + json::quoted(t.output) + "}" +
                    (i + 1 < all.size() ? ",\n" : "\n");
        }
        return "{\n  \"score\": " + figure(total) + ",\n  \"output\": " + json::quoted(output()) +
               ",\n  \"visibility\": \"visible\",\n  \"stdout_visibility\": \"hidden\",\n  "
               "\"tests\": [\n" +
               list + "  ]\n}\n";
    }

    // What Gradescope shows a student before the grades are published: the output and the
    // visible tests of results.json, and nothing of a hidden case.
    std::string visible() const
    {
        std::string out = "# " + h_.name + "\n\n" + output() + "\n";
        // Each test's output already ends its last line, so nothing is added after it.
        for (const Test& t : tests()) {
            if (t.visibility == "visible") {
                out += "\n## " + t.name + ": " + figure(t.score) + " of " + figure(t.max) + "\n\n" +
                       t.output;
            }
        }
        return out;
    }

private:
    const std::vector<Row>& rows_;
    const Results& r_;
    const HandIn& h_;

    // The points a case is worth: its part's points shared by the part's cases.
    static double worth(const Row& row, const Case& c, const std::vector<const Case*>& mine)
    {
        // The case c is itself in mine, so n is at least 1 and the division holds. Three points
        // over four answer cases make 0.75 each.
        const long n = std::count_if(mine.begin(), mine.end(),
                                     [&c](const Case* other) { return other->part == c.part; });
        return (c.part == "wording" ? row.wording : row.answer) / static_cast<double>(n);
    }

    // One entry of Gradescope's list. The visibility is "visible" or "after_published", and
    // visible() picks by it.
    struct Test {
        std::string name;
        double score, max;
        std::string output, visibility;
    };

    // The pointers lead into r_.cases and stay good as long as those results are neither changed
    // nor destroyed. The cases keep the order of the file.
    std::vector<const Case*> casesOf(const Row& row) const
    {
        std::vector<const Case*> mine;
        for (const Case& c : r_.cases) {
            if (c.exercise == row.exercise && c.program == row.program) {
                mine.push_back(&c);
            }
        }
        return mine;
    }

    // Gradescope's tests: a line's visible cases, then its hidden ones, published later; a line
    // with no case, one test of its text.
    std::vector<Test> tests() const
    {
        std::vector<Test> all;
        for (const Row& row : rows_) {
            const std::string head = title(row);
            const std::vector<const Case*> mine = casesOf(row);
            if (mine.empty()) {
                // For an empty or refused hand-in, the sentence on the whole hand-in replaces the
                // text of a line that does not exist.
                const std::string why = nothingGraded().empty() ? lineText(row) : nothingGraded();
                all.push_back({head, score(row), row.answer + row.wording, why + "\n", "visible"});
                continue;
            }
            for (const bool hidden : {false, true}) {
                double got = 0;
                double max = 0;
                int n = 0;
                int passes = 0;
                for (const Case* c : mine) {
                    if (c->hidden != hidden) {
                        continue;
                    }
                    ++n;
                    // The share is reckoned over all the line's cases, not over this group. With 3
                    // points over four answer cases, one of them hidden, the visible test is out
                    // of 2.25 and the hidden one out of 0.75.
                    max += worth(row, *c, mine);
                    if (c->outcome == "pass") {
                        // A hand-in that could not be graded earns nothing here, as in score(),
                        // though its passes are still counted in the text.
                        got += h_.errored() ? 0 : worth(row, *c, mine);
                        ++passes;
                    }
                }
                // A group without cases gets no test, so a line may have a visible test, a hidden
                // one, or both.
                if (n == 0) {
                    continue;
                }
                if (!hidden) {
                    all.push_back({head, got, max,
                                   visibleText(row, n, passes) + "\n" + failures(row, "visible"),
                                   "visible"});
                } else {
                    all.push_back(
                        {head + ": hidden cases", got, max,
                         std::to_string(n) + (n == 1 ? " hidden case, " : " hidden cases, ") +
                             std::to_string(passes) + " passed\n" + failures(row, "hidden"),
                         "after_published"});
                }
            }
        }
        return all;
    }

    // A line as its visible test gives it: a judged line by its visible cases alone, since the
    // line's own text may quote a hidden case's rule.
    std::string visibleText(const Row& row, const int n, const int passes) const
    {
        const auto line = r_.lines.find({row.exercise, row.program});
        // A line in another state, or no line at all, has a reason to give instead of a count.
        if (line == r_.lines.end() ||
            (line->second.state != "done" && line->second.state != "failing")) {
            return lineText(row);
        }
        return std::to_string(passes) + " of " + std::to_string(n) +
               (n == 1 ? " visible case passed" : " visible cases passed");
    }

    std::string output() const
    {
        return (errorNote().empty() ? "" : errorNote() + " ") + "Status: " + h_.status + "." +
               (h_.ignored.empty() ? "" : " Ignored: " + h_.ignored + ".");
    }

    // The exercise's name is known from the judge's line alone; without one, the heading is the
    // number and the program.
    std::string title(const Row& row) const
    {
        const auto line = r_.lines.find({row.exercise, row.program});
        if (line == r_.lines.end()) {
            return std::to_string(row.exercise) + " " + row.program;
        }
        return std::to_string(row.exercise) + " " + line->second.title + ", " + row.program;
    }

    std::string lineText(const Row& row) const
    {
        const auto line = r_.lines.find({row.exercise, row.program});
        if (line == r_.lines.end()) {
            // A graded hand-in without this line means that the check did not print it; otherwise
            // the status itself is the explanation.
            return "no line: " + (h_.status == "graded" ? "the check printed none" : h_.status);
        }
        return line->second.text;
    }

    // An empty result means that there was something to grade, and callers test for that. The
    // reason is kept whole: "refused: too large" gives "the hand-in was refused: too large."
    std::string nothingGraded() const
    {
        if (h_.status == "empty") {
            return "Nothing was graded: the hand-in holds none of Lirvane/main.cpp, "
                   "Mordix/main.cpp, Tandrel/main.cpp and answers.md, the files that are graded.";
        }
        if (h_.status.compare(0, 9, "refused: ") == 0) {
            return "Nothing was graded: the hand-in was " + h_.status + ".";
        }
        return "";
    }

    // Empty unless the status starts with "error: "; callers use that to leave the note out.
    std::string errorNote() const
    {
        if (!h_.errored()) {
            return "";
        }
        return "This hand-in could not be graded, through no fault of its own: " + h_.status +
               ". It has no grade yet: the points below are not one.";
    }

    // The failing cases of a line of one visibility, a bullet each.
    std::string failures(const Row& row, const std::string& visibility) const
    {
        // Stays empty when nothing failed, and feedback() then drops the heading too.
        std::string out;
        for (const Case& c : r_.cases) {
            if (c.exercise != row.exercise || c.program != row.program || c.outcome == "pass" ||
                (c.hidden ? "hidden" : "visible") != visibility) {
                continue;
            }
            std::string what = c.detail;
            // A case that was not run has no observation of its own to show, so its rule and the
            // reason replace the detail.
            if (c.outcome == "skipped") {
                what =
                    c.rule + ": not run, since an earlier case of this function hit the time limit";
            }
            // The rule stands in when the judge gave no detail, so that no bullet is left blank.
            out += "- " + std::string(c.part == "wording" ? "wording: " : "") +
                   (what.empty() ? c.rule : what) + "\n";
        }
        return out;
    }
};

void write(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A file that could not be opened shows here as well, since writing to it sets the stream's
    // error state.
    if (!out) {
        stop("cannot write " + path);
    }
}

std::string header(const std::vector<Row>& rows)
{
    std::string out = "name";
    for (const Row& row : rows) {
        out += "," + csv(std::to_string(row.exercise) + " " + row.program);
    }
    return out + ",total,status,ignored,isolation\n";
}

// Counts hand-ins, not cases. The number of hand-ins and of errors comes from the caller, while
// those checked are counted here, as the results that hold at least one line.
std::string summary(const std::vector<Row>& rows, const std::vector<Results>& all,
                    const int handIns, const int errors)
{
    int checked = 0;
    std::map<std::pair<Key, std::string>, int> tally;
    std::map<Key, std::string> titles;
    using Fault = std::tuple<std::string, int, std::string, std::string, std::string>;
    // How many hand-ins failed each fault: the program, exercise, visibility, part and rule taken
    // together.
    std::map<Fault, int> failedBy;
    std::map<std::pair<std::string, int>, int> skippedBy;
    for (const Results& r : all) {
        checked += r.lines.empty() ? 0 : 1;
        for (const auto& line : r.lines) {
            ++tally[{line.first, line.second.state}];
            titles[line.first] = line.second.title;
        }
        // Both sets start anew for each hand-in: one that fails three cases of the same rule, with
        // the same part and visibility, adds 1 to that fault, not 3.
        std::set<Fault> seen;
        std::set<std::pair<std::string, int>> looped;
        for (const Case& c : r.cases) {
            if (c.outcome == "skipped") {
                // A case not run after a time limit says nothing of its rule: counted apart.
                if (looped.insert({c.program, c.exercise}).second) {
                    ++skippedBy[{c.program, c.exercise}];
                }
            } else if (c.outcome != "pass") {
                const Fault fault{c.program, c.exercise, c.hidden ? "hidden" : "visible", c.part,
                                  c.rule};
                if (seen.insert(fault).second) {
                    ++failedBy[fault];
                }
            }
        }
    }
    std::string out = "# Summary of " + std::to_string(handIns) +
                      (handIns == 1 ? " hand-in, " : " hand-ins, ") + std::to_string(checked) +
                      " of them checked; " + std::to_string(errors) +
                      " could not be graded (status error: in grades.csv)" +
                      (errors == 0 ? "" : ", with no grade: never publish theirs") +
                      "\n\n| exercise and program | done | failing | not started | "
                      "does not compile | error |\n|---|---|---|---|---|---|\n";
    for (const Row& row : rows) {
        const Key key{row.exercise, row.program};
        const std::string name =
            titles.count(key) != 0
                ? std::to_string(row.exercise) + " " + titles[key] + ", " + row.program
                : std::to_string(row.exercise) + " " + row.program;
        out += "| " + name + " |";
        for (const char* state : {"done", "failing", "not started", "does not compile", "error"}) {
            // A state that no hand-in had is not in the tally; the lookup adds it as 0, which is
            // what the cell must show.
            out += " " + std::to_string(tally[{key, state}]) + " |";
        }
        out += "\n";
    }
    out += "\nHand-ins that were empty or refused are in none of the counts: see grades.csv.\n\n"
           "## The cases failed most often\n\n";
    // A map cannot be sorted by its counts, so its entries are copied out. The stable sort leaves
    // equal counts in the map's order, by program and then exercise, so the same results give the
    // same list.
    std::vector<std::pair<Fault, int>> order(failedBy.begin(), failedBy.end());
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (order.empty()) {
        out += "None.\n";
    }
    // The list ends at ten faults, however many there are.
    for (std::size_t i = 0; i < order.size() && i < 10; ++i) {
        const Fault& f = order[i].first;
        const int n = order[i].second;
        out += std::to_string(i + 1) + ". " + std::to_string(n) + " hand-in" + (n == 1 ? "" : "s") +
               ": exercise " + std::to_string(std::get<1>(f)) + ", " + std::get<0>(f) + ", " +
               std::get<2>(f) + " case" + (std::get<3>(f) == "wording" ? ", its wording" : "") +
               ": " + std::get<4>(f) + "\n";
    }
    std::string looping;
    for (const auto& s : skippedBy) {
        // The key is the program and then the exercise, hence second before first.
        looping += (looping.empty() ? "" : "; ") + std::string("exercise ") +
                   std::to_string(s.first.second) + ", " + s.first.first + ": " +
                   std::to_string(s.second) + " hand-in" + (s.second == 1 ? "" : "s");
    }
    if (!looping.empty()) {
        out += "\nNot counted above: the cases not run after a case of the same function hit the "
               "time limit (" +
               looping + ").\n";
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) {
        stop("usage: render header|hand-in|summary|first-error <points table> ...");
    }
    // The table is read before the command is looked at, so a table at fault stops each of the
    // four commands alike.
    const std::vector<Row> rows = readPoints(args[1]);
    if (args[0] == "header" && args.size() == 2) {
        std::fputs(header(rows).c_str(), stdout);
    } else if (args[0] == "hand-in" && args.size() == 4) {
        const Results results = readResults(args[2]);
        const HandIn handIn{setting("GRADE_NAME"), setting("GRADE_STATUS"),
                            setting("GRADE_IGNORED"), setting("GRADE_ISOLATION")};
        // The report refers to rows, results and handIn, which live until the four files are
        // written.
        const Report report(rows, results, handIn);
        // The folder must exist already: opening a file for writing does not create one.
        write(args[3] + "/row", report.row());
        write(args[3] + "/feedback", report.feedback());
        write(args[3] + "/json", report.gradescope());
        write(args[3] + "/visible", report.visible());
    } else if (args[0] == "summary" && args.size() >= 4) {
        std::vector<Results> all;
        // The results files follow the command, the table and the two counts. With none of them,
        // the summary still prints, with zeros.
        for (std::size_t i = 4; i < args.size(); ++i) {
            all.push_back(readResults(args[i]));
        }
        std::fputs(
            summary(rows, all, std::atoi(args[2].c_str()), std::atoi(args[3].c_str())).c_str(),
            stdout);
    } else if (args[0] == "first-error" && args.size() == 3) {
        // The first line of the results that reads error, as a hand-in's status names it.
        const Results results = readResults(args[2]);
        // First means lowest exercise number and then program name, by the map's order, not the
        // order of the file. When no line reads error, nothing is printed and the exit status is
        // still 0.
        for (const auto& line : results.lines) {
            if (line.second.state == "error") {
                std::printf("%d %s, %s: %s\n", line.first.first, line.second.title.c_str(),
                            line.first.second.c_str(), line.second.text.c_str());
                break;
            }
        }
    } else {
        stop("usage: render header|hand-in|summary|first-error <points table> ...");
    }
    return 0;
}
