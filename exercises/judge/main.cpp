// The judge of the exercises: built without any program's source, it runs every case itself,
// one runner process per case with that case alone on its standard input, compares what the
// runner observed with the model, prints a line per exercise and program, and writes the
// results file. Run as
//   exercises-judge --cases <folder> [--hidden <folder>] [--points <file>]
//                   [--launcher <executable>] [--time-limit <seconds>] [--results <file.json>]
//                   [--mode check|grade] [--build-folder <name shown in lines>]
//                   --program <name>=<runner or ->[,<compiler output file>] ...
// where <name> is lirvane, mordix, or mordix@<V> for Mordix's runner compiled again with
// vertexCount rewritten to V. A compiler output that is not empty means that the program did
// not compile. Exits with 0 when it judged (mode check); in mode grade with 1 when a line is
// failing, does not compile or errors; with 2, the reason on standard error and no results file,
// when it could not judge at all.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <thread>
#include <tuple>
#include <unistd.h>

#include "cases.h"
#include "judgement.h"
#include "observations.h"
#include "processes.h"
#include "results.h"
#include "wording.h"

namespace judge {

namespace {

// One compiled program as --program describes it. A program that no --program names keeps this
// default value, and start then reports it as an error for want of a path.
struct Runner {
    std::string path;   // "" when none was given
    std::string errors; // the compiler's output file, or ""
    int vertices = 0;   // for mordix@V, V
};

// What the command line asks for. main holds one runner per program key, while sizes collects the
// rebuilt ones in the order they were given.
struct Options {
    std::string cases;
    std::string hidden;
    std::string points;
    std::string launcher;
    int seconds = 5;
    std::string results;
    std::string mode = "check";
    std::string buildFolder = "build";
    std::map<std::string, Runner> main;               // by key
    std::map<std::string, std::vector<Runner>> sizes; // mordix@V, by key
};

// Kept apart from other runtime errors so that main can answer it with the usage text; both kinds
// end in exit status 2.
class Usage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Puts the current folder in front of a relative path. An empty path stays empty, so an option
// that was not given still reads as absent, and the path comes back unchanged if getcwd fails.
std::string absolute(const std::string& path)
{
    if (path.empty() || path[0] == '/') {
        return path;
    }
    char here[4096];
    return getcwd(here, sizeof here) == nullptr ? path : std::string(here) + "/" + path;
}

// Reads the arguments as pairs of option and value, throwing Usage at the first that does not fit.
// A program without a --program is let through here; judgeAll gives it error lines instead.
Options parseOptions(const std::vector<std::string>& args)
{
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Checked before the value is read, because args[++i] would otherwise run past the end. It
        // comes before the option's name is looked at, so an unknown last word is also told that
        // it needs a value.
        if (i + 1 == args.size()) {
            throw Usage(option + " needs a value");
        }
        const std::string value = args[++i];
        if (option == "--cases") {
            options.cases = value;
        } else if (option == "--hidden") {
            options.hidden = value;
        } else if (option == "--points") {
            options.points = value;
        } else if (option == "--launcher") {
            options.launcher = absolute(value);
        } else if (option == "--time-limit") {
            // atoi stops at the first character that is not a digit, so "5s" would pass as 5; the
            // search for other characters is what refuses it.
            options.seconds = std::atoi(value.c_str());
            if (options.seconds < 1 || options.seconds > 3600 ||
                value.find_first_not_of("0123456789") != std::string::npos) {
                throw Usage("--time-limit takes whole seconds from 1 to 3600, not " + value);
            }
        } else if (option == "--results") {
            options.results = value;
        } else if (option == "--mode") {
            if (value != "check" && value != "grade") {
                throw Usage("--mode is check or grade, not " + value);
            }
            options.mode = value;
        } else if (option == "--build-folder") {
            options.buildFolder = value;
        } else if (option == "--program") {
            // For mordix@7=build/r,err.txt the '=' is at 8 and the comma at 16, so the runner is
            // the 7 characters from 9, build/r, and the compiler output is err.txt.
            const auto equals = value.find('=');
            // The search starts at the '=', so that a comma in the name is not taken for the
            // separator. Without an '=' the result is not used, as the next check throws.
            const auto comma = value.find(',', equals == std::string::npos ? 0 : equals);
            if (equals == std::string::npos) {
                throw Usage("--program takes <name>=<runner>[,<compiler output>], not " + value);
            }
            std::string name = value.substr(0, equals);
            Runner runner;
            // Without a comma the length passed is npos, which makes substr take everything up to
            // the end.
            runner.path =
                value.substr(equals + 1, comma == std::string::npos ? comma : comma - equals - 1);
            // "-" becomes the empty path, which start reads as no runner; it is the way to name a
            // program that has a compiler output but nothing to run.
            runner.path = runner.path == "-" ? "" : absolute(runner.path);
            runner.errors = comma == std::string::npos ? "" : value.substr(comma + 1);
            const auto at = name.find('@');
            // Without an '@' the position is npos, and substr then gives the whole name as the
            // key.
            const std::string key = name.substr(0, at);
            const bool known =
                std::any_of(__graphs::table::programs.begin(), __graphs::table::programs.end(),
                            [&](const Program& p) { return key == p.key; });
            if (!known) {
                throw Usage("--program names lirvane, mordix or mordix@<V>, not " + name);
            }
            if (at == std::string::npos) {
                // A plain name given twice keeps the later runner, whereas each mordix@V adds one
                // more to its list.
                options.main[key] = runner;
                continue;
            }
            const std::string size = name.substr(at + 1);
            runner.vertices = std::atoi(size.c_str());
            // The same guard as for the time limit: atoi alone would read "7x" as 7. The test for
            // an empty size catches "mordix@".
            if (key != "mordix" || size.empty() || runner.vertices < 1 || runner.vertices > 512 ||
                size.find_first_not_of("0123456789") != std::string::npos) {
                throw Usage("--program " + name + ": a size is for mordix, from 1 to 512");
            }
            options.sizes[key].push_back(runner);
        } else {
            throw Usage("unknown option " + option);
        }
    }
    if (options.cases.empty()) {
        throw Usage("--cases <folder> is missing");
    }
    return options;
}

// At most `limit` bytes of a file; a file that cannot be read is "".
std::string readPrefix(const std::string& path, const std::size_t limit)
{
    // A short read sets the stream's fail bit but gcount still tells how many bytes arrived, so
    // the text is cut to that. For a file that did not open the count is 0.
    std::ifstream in(path, std::ios::binary);
    std::string text(limit, '\0');
    in.read(&text[0], static_cast<std::streamsize>(limit));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// Writes the case as the lines a runner reads in its run mode: the vertex count, then the edges,
// then the calls. With 3 vertices, an edge 0 to 1 of weight 4 and a call f on 0 and 2, the lines
// are "vertices 3", "edge 0 1 4" and "call f 0 2". runCase resolves the case first, so the numbers
// are those for the runner's size.
std::string caseInput(const Case& c)
{
    std::string text = "vertices " + std::to_string(c.vertices) + "\n";
    for (const Edge& edge : c.edges) {
        // The weight is written for every edge, whether or not the program is weighted, so an edge
        // line has three numbers in either case.
        text += "edge " + std::to_string(edge.u) + " " + std::to_string(edge.v) + " " +
                std::to_string(edge.w) + "\n";
    }
    for (const Call& call : c.calls) {
        text += "call " + call.name;
        for (const int a : call.arguments) {
            text += " " + std::to_string(a);
        }
        text += "\n";
    }
    return text;
}

// Everything a program's runner said before its cases: its status, or why there is none.
struct Started {
    // To be relied on only when state is empty; on most of start's early returns it is still the
    // default.
    Status status;
    std::string state; // "" when it started; else the state of every line
    std::string text;  // and the text of every line
};

// Starts runner processes and turns their ends into states and parts. It keeps a reference to the
// options, which must outlive it. One Judge is shared by all the threads of runGroups, so its
// methods leave its members unchanged; a method that wrote to one would need a lock.
class Judge {
public:
    Judge(const Options& given, const std::string& runIn)
        : options(given),
          folder(runIn)
    {
    }

    // Decides whether a runner's cases can be run, by asking the runner for its status with no
    // input. The checks go from what is known without a process to what needs one, and the first
    // that fails settles the state.
    Started start(const Program& program, const Runner& runner)
    {
        Started started;
        // Looked at before the path, so that a program given as "-" with compiler errors reads as
        // "does not compile" and not as a missing runner. An output file that is empty or cannot
        // be read counts as no errors.
        if (!runner.errors.empty()) {
            // Reads no more than 1048576 bytes, so that a huge compiler output does not fill
            // memory.
            const std::string errors = readPrefix(runner.errors, 1u << 20);
            if (!errors.empty()) {
                started.state = "does not compile";
                started.text = "does not compile: " + firstError(errors);
                return started;
            }
        }
        if (runner.path.empty()) {
            started.state = "error";
            started.text = std::string("error: no runner of ") + program.name + " was given";
            return started;
        }
        const Ran ran = launch(runner, "status", "");
        // These two ends are put down to the run itself and not to the student's program, hence
        // "error" and not "failing".
        if (ran.how == Ran::How::notStarted || ran.how == Ran::How::lost) {
            started.state = "error";
            started.text = std::string("error: the runner of ") + program.name +
                           " could not start: " + ran.reason;
            return started;
        }
        // After a time limit, a crash or a nonzero exit status the report is not parsed at all,
        // even if some of it was written.
        if (ran.how != Ran::How::exited || ran.code != 0) {
            started.state = "failing";
            started.text =
                "failing: the program stopped before its functions could be looked "
                "at, " +
                (ran.how == Ran::How::timeLimit
                     ? "as it did not end within " + std::to_string(options.seconds) + " s"
                 : ran.how == Ran::How::signalled
                     ? "as it crashed (" + signalName(ran.signal) + ")"
                     : "with exit status " + std::to_string(ran.code) + " after writing " +
                           spoken(ran.err) + " on standard error");
            return started;
        }
        started.status = parseStatus(program, ran.observed, ran.observedCut);
        // A runner can end with status 0 and still give a report that parseStatus objects to; that
        // counts against the program.
        if (!started.status.problem.empty()) {
            started.state = "failing";
            started.text = "failing: " + started.status.problem;
        }
        return started;
    }

    // Starts one process and waits for its result. `what` is the runner's only argument, "status"
    // or "run", and the time limit is the same for both.
    Ran launch(const Runner& runner, const std::string& what, const std::string& input) const
    {
        Launch l;
        l.command = {runner.path, what};
        l.launcher = options.launcher;
        l.seconds = options.seconds;
        l.input = input;
        l.folder = folder;
        return judge::run(l);
    }

    // Runs case `c` on `runner` at `vertices` and judges it; `limit` says whether it hit the time
    // limit.
    std::vector<Part> runCase(const Program& program, Case c, const Runner& runner,
                              const Status& status, const std::string& size, bool& limit)
    {
        // `c` is a copy, so resolving it for one size leaves the loaded case as it was for the
        // next. A program with lists takes the vertex count from the case; otherwise the count is
        // the one this runner reported. If the case cannot be resolved no process starts, and
        // `limit` keeps the caller's value.
        const std::string problem = resolve(c, program.lists ? c.vertices : status.vertices);
        if (!problem.empty()) {
            return {failedCase(c, problem, size)};
        }
        Ending ending;
        ending.ran = launch(runner, "run", caseInput(c));
        ending.timeLimit = options.seconds;
        // Nothing of the program ran to be compared, so the case gets one error part instead of a
        // judgement.
        if (ending.ran.how == Ran::How::notStarted || ending.ran.how == Ran::How::lost) {
            Part part;
            part.outcome = "error";
            part.detail = part.hiddenDetail = std::string("the runner of ") + program.name +
                                              " could not start: " + ending.ran.reason;
            return {part};
        }
        // Parsed however the process ended, so that judgeCase can weigh what was observed before a
        // crash or time limit together with the ending.
        const Observed seen =
            parseObserved(ending.ran.observed, ending.ran.observedCut, program.lists);
        limit = ending.ran.how == Ran::How::timeLimit;
        return judgeCase(program, c, status.weighted, seen, ending, size);
    }

    const Options& options;
    std::string folder;
};

// The cases of one program. hiddenAsked is set once a hidden file opens, even if it holds no case,
// and it makes the printed counts mention hidden cases.
struct Loaded {
    std::vector<Case> cases;
    bool hiddenAsked = false;
};

// Puts the hidden cases after the others, so that within a group a visible case that fails is
// quoted in the line ahead of a hidden one.
Loaded loadCases(const Program& program, const Options& options)
{
    Loaded loaded;
    loaded.cases = readCases(program, options.cases + "/" + program.key + ".cases", false);
    if (!options.hidden.empty()) {
        const std::string path = options.hidden + "/" + program.key + ".cases";
        // A hidden folder may lack the file of one program; judgeAll refuses it only when it has
        // neither.
        if (std::ifstream(path)) {
            loaded.hiddenAsked = true;
            for (const Case& c : readCases(program, path, true)) {
                loaded.cases.push_back(c);
            }
        }
    }
    return loaded;
}

// The cases of one exercise at one size, run one after another, so that after a case that hits
// the time limit the function's others are not run; the groups run side by side.
struct Group {
    // The pointers own nothing: they lead into vectors of judgeAll, which must not grow or move
    // until runGroups has returned.
    const Program* program;
    const Loaded* loaded;
    int exercise;
    const Runner* runner;
    const Started* started;
    std::string size;
    std::vector<std::pair<const Case*, Part>> parts;
};

// Goes through the program's cases in file order and takes those of the group's exercise. It
// writes to its own group's parts and to no other, which is why the threads need no lock around
// them.
void runGroup(Judge& judge, Group& group)
{
    bool timedOut = false;
    for (const Case& c : group.loaded->cases) {
        if (c.exercise != group.exercise) {
            continue;
        }
        // Reached only for a rebuilt size, since judgeAll makes no groups when the program's own
        // runner did not start. The cases are failed one by one, so that they still appear in the
        // counts and records.
        if (!group.started->state.empty()) {
            Part part = failedCase(c, "with " + group.size + ": " + group.started->text);
            part.outcome = group.started->state == "error" ? "error" : "fail";
            group.parts.emplace_back(&c, part);
            continue;
        }
        const Standing& standing = group.started->status.exercises.at(group.exercise);
        // Also only for a rebuilt size: judgeAll has already found the exercise ready in the
        // program's own status.
        if (standing.state != "ready") {
            group.parts.emplace_back(&c, failedCase(c, "with " + group.size + ", the exercise is " +
                                                           standing.state + ": " + standing.text));
            continue;
        }
        // Without this, a function that never ends would cost the full limit for every case; at 5
        // seconds, twenty cases would take 100. The flag belongs to the group, so another size of
        // the same exercise starts afresh.
        if (timedOut) {
            Part part;
            part.outcome = "skipped";
            part.detail = part.hiddenDetail = c.calls[0].name + " was not run after a case of the "
                                                                "same function hit the time limit";
            group.parts.emplace_back(&c, part);
            continue;
        }
        // Stays false when runCase returns before it has an ending to look at.
        bool limit = false;
        for (const Part& part : judge.runCase(*group.program, c, *group.runner,
                                              group.started->status, group.size, limit)) {
            group.parts.emplace_back(&c, part);
        }
        // Cannot clear an earlier time limit, as the loop does not get this far once the flag is
        // set.
        timedOut = limit;
    }
}

// Runs the groups, up to four at once where the judge keeps the time limits itself, one at a time
// through a launcher, which may hold a whole user's processes for each run.
void runGroups(Judge& judge, std::vector<Group>& groups, const bool sideBySide)
{
    // hardware_concurrency may give 0 when the number is not known, hence the minimum of 1. With 2
    // cores there are 2 workers, with 16 there are 4, and with a launcher 1.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = sideBySide ? std::min<std::size_t>(4, cores) : 1;
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic counter hands each index to one worker only. With three groups the workers
        // draw 0, 1 and 2 between them, and each stops when it draws 3 or more.
        for (std::size_t g = next++; g < groups.size(); g = next++) {
            runGroup(judge, groups[g]);
        }
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread is a worker too; with one worker no thread is made.
    for (std::size_t w = 1; w < workers; ++w) {
        threads.emplace_back(work);
    }
    work();
    // judgeAll reads the groups' parts as soon as this function returns, so every worker must have
    // ended by then.
    for (std::thread& thread : threads) {
        thread.join();
    }
}

// Marks every descriptor the judge was given beyond 0 to 2 to close on exec, so that no runner
// inherits one (a build tool's job server, say).
void closeInheritedOnExec()
{
    // The numbers are collected first and marked after the listing is closed. The listing's own
    // descriptor is among them, but it is closed by then and fcntl merely fails on it.
    std::vector<int> open;
    // Uses the first of the two folders that opens, as not every system has /proc. If neither
    // opens, nothing is marked.
    for (const char* listing : {"/proc/self/fd", "/dev/fd"}) {
        if (DIR* dir = opendir(listing)) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                // Skips the entries "." and "..", which atoi would turn into 0.
                if (isDigits(name)) {
                    open.push_back(std::atoi(name.c_str()));
                }
            }
            closedir(dir);
            break;
        }
    }
    for (const int fd : open) {
        if (fd > 2) {
            // Adds the flag to those the descriptor already has instead of replacing them.
            fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
        }
    }
}

// Works in stages: read the inputs, start each program, plan the groups, run them, then sum up,
// print and write the results. Lines and groups refer to each other by index, so neither list may
// be reordered before the summing up is done.
int judgeAll(const Options& options)
{
    // Cases and points are read before any runner starts, so that input that cannot be read ends
    // the judge through an exception, with status 2 and nothing printed as judged.
    std::vector<Loaded> loaded;
    for (const Program& program : __graphs::table::programs) {
        loaded.push_back(loadCases(program, options));
    }
    if (!options.hidden.empty() &&
        std::none_of(loaded.begin(), loaded.end(), [](const Loaded& l) { return l.hiddenAsked; })) {
        throw Malformed(options.hidden + " holds neither lirvane.cases nor mordix.cases");
    }
    const Points points = options.points.empty() ? Points{} : readPoints(options.points);
    closeInheritedOnExec();
    // Made after the inputs are read, so that an exception from them leaves no folder behind.
    const std::string folder = makeFolder();
    if (folder.empty()) {
        throw std::runtime_error("cannot make a folder for the runs in TMPDIR or /tmp");
    }
    Judge judge(options, folder);
    std::vector<Line> lines;
    std::vector<CaseRecord> records;
    std::string libraryChecks;
    std::vector<Group> groups;
    std::vector<std::size_t> pending; // the lines whose cases run
    // What the groups point at stays where it is while they run.
    std::vector<Runner> runners(__graphs::table::programs.size());
    // These vectors get their full length at once because the groups keep the addresses of their
    // elements, and growing one could move them.
    std::vector<Started> starts(__graphs::table::programs.size());
    std::vector<std::vector<std::pair<Runner, Started>>> sized(__graphs::table::programs.size());
    for (std::size_t p = 0; p < __graphs::table::programs.size(); ++p) {
        const Program& program = __graphs::table::programs[p];
        const auto given = options.main.find(program.key);
        Runner& runner = runners[p];
        runner = given == options.main.end() ? Runner{} : given->second;
        Started& started = starts[p];
        started = judge.start(program, runner);
        // The same program rebuilt at other sizes, each with its own status.
        std::vector<std::pair<Runner, Started>>& others = sized[p];
        // Rebuilt sizes are started only if the program's own runner did. The list must be
        // complete before the loop over the exercises, which takes the addresses of its elements.
        if (started.state.empty() && options.sizes.count(program.key) != 0) {
            for (const Runner& other : options.sizes.at(program.key)) {
                others.emplace_back(other, judge.start(program, other));
            }
        }
        for (const __graphs::table::Exercise& exercise : program.exercises) {
            Line line{exercise.number, exercise.title, program.name, "", "", 0, 0, 0, 0, 0};
            // The whole program is out, so each of its exercises gets a line with the same text,
            // and no group or case record.
            if (!started.state.empty()) {
                line.state = started.state;
                line.text = started.text;
                lines.push_back(line);
                continue;
            }
            const Standing& standing = started.status.exercises.at(exercise.number);
            if (standing.state != "ready") {
                // Any standing other than ready or failing is shown as "not started", which does
                // not count as failing in mode grade.
                line.state = standing.state == "failing" ? "failing" : "not started";
                line.text = line.state + ": " + standing.text;
                lines.push_back(line);
                continue;
            }
            // Each size in turn: the program's own, then each rebuilt one; each a group of cases
            // run later, the groups side by side.
            line.groups.push_back(groups.size());
            // The empty size stands for the program as it was given. This group comes first, so
            // its failures are the first to be quoted.
            groups.push_back({&program, &loaded[p], exercise.number, &runner, &started, "", {}});
            // The names must be bound by reference: `&other` and `&otherStarted` are kept in the
            // group, and addresses of copies would dangle after each turn.
            for (const auto& [other, otherStarted] : others) {
                line.groups.push_back(groups.size());
                groups.push_back({&program,
                                  &loaded[p],
                                  exercise.number,
                                  &other,
                                  &otherStarted,
                                  "vertexCount rewritten to " + std::to_string(other.vertices),
                                  {}});
            }
            // An index and not a pointer, because lines goes on growing and may move its elements.
            pending.push_back(lines.size());
            lines.push_back(line);
        }
        if (started.state.empty() && !started.status.checks.empty()) {
            // If both programs report checks, the later text replaces the earlier one, so it is
            // printed once.
            libraryChecks = started.status.checks;
        }
    }
    runGroups(judge, groups, options.launcher.empty());
    for (const std::size_t index : pending) {
        Line& line = lines[index];
        std::string first;
        std::string error;
        int skipped = 0;
        // The groups are read in the order they were planned, not the order in which they
        // finished, so the output does not depend on the threads.
        for (const std::size_t g : line.groups) {
            for (const auto& [c, part] : groups[g].parts) {
                if (part.outcome != "skipped") {
                    // Counts parts, so a case judged on both answer and wording adds 2, and a case
                    // run at another size adds again. Skipped parts are counted separately.
                    line.cases += 1;
                    line.hidden += c->hidden ? 1 : 0;
                } else {
                    skipped += 1;
                }
                line.passed += part.pass() ? 1 : 0;
                // For a hidden case only the text at the rule's level goes into the line and the
                // record, so that neither gives the case away.
                const std::string detail = part.pass() ? ""
                                           : c->hidden ? part.hiddenDetail
                                                       : part.detail;
                // Kept apart from the first failure because an error takes the line even when a
                // failure came before it.
                if (part.outcome == "error" && error.empty()) {
                    error = detail;
                }
                if (!part.pass() && first.empty()) {
                    first = detail;
                }
                records.push_back({line.exercise, line.program, part.part, c->hidden, part.outcome,
                                   c->rule, detail});
            }
        }
        {
            const Loaded& cases = *groups[line.groups.front()].loaded;
            const std::string title = line.title;
            // With 5 counted, 2 of them hidden and 1 skipped, this gives " (5 cases, 2 hidden, 1
            // not run after the time limit)"; the skipped one is not among the 5.
            const std::string counts =
                " (" + std::to_string(line.cases) + (line.cases == 1 ? " case" : " cases") +
                (cases.hiddenAsked ? ", " + std::to_string(line.hidden) + " hidden" : "") +
                (skipped > 0 ? ", " + std::to_string(skipped) + " not run after the time limit"
                             : "") +
                ")";
            if (!error.empty()) {
                line.state = "error";
                line.text = "error" + counts + ": " + error;
            } else if (line.cases == 0 && first.empty()) {
                // An exercise without a single case must not read as done, as nothing was tested.
                line.state = "error";
                line.text = "error: no case of " + title + " ran";
            } else if (first.empty()) {
                line.state = "done";
                line.text = "done" + counts;
            } else {
                line.state = "failing";
                line.text = "failing" + counts + ": " + first;
            }
        }
    }
    removeFolder(folder);
    // Must wait until the loop above has used the indexes in `pending`. Being stable, the sort
    // keeps the programs in the table's order within an exercise.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.exercise < b.exercise; });
    award(lines, records, points);
    // First, so that a student on a library that checks less is told before any line reads done.
    std::string out = libraryChecks.empty() ? "" : libraryChecks + "\n";
    // Each measurement's line in its exercise's place: exercise 6 has no line of its own.
    std::vector<Line> before;
    std::vector<Line> after;
    for (const Line& line : lines) {
        (line.exercise < 6 ? before : after).push_back(line);
    }
    out += printed(before);
    out += "6 measurements: run cmake --build " + options.buildFolder +
           " --target measure --parallel, then answer exercises/6-measure.md for your teacher\n";
    out += printed(after);
    out += "7 measurements: run cmake --build " + options.buildFolder +
           " --target measure-search --parallel, then answer exercises/7-breadth-first.md for "
           "your teacher\n";
    // Counts "failing", "does not compile" and "error" alike; the number decides both the closing
    // message and the exit status of mode grade.
    const auto failing = std::count_if(lines.begin(), lines.end(), [](const Line& line) {
        return line.state != "done" && line.state != "not started";
    });
    if (options.mode == "grade" && failing > 0) {
        out += "grade-exercises: " + std::to_string(failing) + " failing\n";
    }
    // Printed and flushed before the results file is tried, so that the lines are there even when
    // the file cannot be written.
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    if (!options.results.empty()) {
        std::ofstream file(options.results, std::ios::binary);
        file << resultsJson(lines, records, libraryChecks, !options.points.empty());
        // One test covers both a file that did not open and a write that failed, since either
        // leaves the stream in a failed state.
        if (!file.flush()) {
            std::fprintf(stderr, "exercises-judge: %s cannot be written\n",
                         options.results.c_str());
            return 2;
        }
    }
    return options.mode == "grade" && failing > 0 ? 1 : 0;
}

} // namespace

} // namespace judge

// Usage is caught ahead of std::exception because it derives from it; in the other order the usage
// text would never be shown. Both handlers fall through to status 2.
int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return judge::judgeAll(judge::parseOptions(args));
    } catch (const judge::Usage& e) {
        std::fprintf(stderr,
                     "exercises-judge: %s\nusage: exercises-judge --cases <folder> [--hidden "
                     "<folder>] [--points <file>] [--launcher <executable>] [--time-limit "
                     "<seconds>] [--results <file.json>] [--mode check|grade] [--build-folder "
                     "<name>] --program <name>=<runner or ->[,<compiler output>] ...\n",
                     e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 2;
}
