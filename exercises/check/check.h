// What the checks of Lirvane and Mordix share. A check program includes one program's source with
// its main renamed, then this file. It finds at compile time which of the functions the exercises
// ask for are there, and runs one case at a time, each in a process of its own started by
// exercises/check.cmake, which reads what the case wrote in its report file.
#ifndef GRAPHS_EXERCISES_CHECK_H
#define GRAPHS_EXERCISES_CHECK_H

#include <cstddef>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// A generic lambda that calls the function `name` with its arguments. Its return type is the
// call, so a call that cannot be made is no match for std::is_invocable rather than an error.
// The call depends on the arguments' types, so its name is looked up when it is tried: at this
// point in the file, where the program's functions are declared, and in the namespaces of the
// arguments (std for the lists, none for the matrix), where no function of these names lives.
// A name the program does not declare is found nowhere, and the call is no match.
#define GRAPHS_CALLER(name)                                                                        \
    [](auto&&... arguments) -> decltype(name(std::forward<decltype(arguments)>(arguments)...)) {   \
        return name(std::forward<decltype(arguments)>(arguments)...);                              \
    }

namespace check {

// Converts to a reference to any type, so that a call with k of these matches any function of k
// parameters, whatever their types: the way to see that a name is declared when the call that
// the exercise asks for does not match. Named only in unevaluated calls, so never defined.
struct Any {
    template <class T> operator T&() const;
};

// Whether a function reachable through F takes between 0 and 6 arguments of some types.
template <class F> constexpr bool takesSomeArguments()
{
    return std::is_invocable_v<F> || std::is_invocable_v<F, Any> ||
           std::is_invocable_v<F, Any, Any> || std::is_invocable_v<F, Any, Any, Any> ||
           std::is_invocable_v<F, Any, Any, Any, Any> ||
           std::is_invocable_v<F, Any, Any, Any, Any, Any> ||
           std::is_invocable_v<F, Any, Any, Any, Any, Any, Any>;
}

// What a program holds of a function an exercise asks for.
enum class Found {
    no,          // nothing of that name
    notCallable, // the name, but no call with the asked arguments that returns the asked type
    callable,    // a call with the asked arguments returns the asked type
};

// How a function reached through the caller F is found, for a call with arguments of the types
// Arguments that must return R.
template <class R, class F, class... Arguments> constexpr Found find()
{
    if constexpr (std::is_invocable_v<F, Arguments...>) {
        return std::is_same_v<std::invoke_result_t<F, Arguments...>, R> ? Found::callable
                                                                        : Found::notCallable;
    } else {
        return takesSomeArguments<F>() ? Found::notCallable : Found::no;
    }
}

// The name of a type as the student writes it, or "" for one these checks do not name.
template <class T> std::string typeName()
{
    if constexpr (std::is_same_v<T, bool>) {
        return "bool";
    } else if constexpr (std::is_same_v<T, char>) {
        return "char";
    } else if constexpr (std::is_same_v<T, signed char>) {
        return "signed char";
    } else if constexpr (std::is_same_v<T, unsigned char>) {
        return "unsigned char";
    } else if constexpr (std::is_same_v<T, short>) {
        return "short";
    } else if constexpr (std::is_same_v<T, unsigned short>) {
        return "unsigned short";
    } else if constexpr (std::is_same_v<T, int>) {
        return "int";
    } else if constexpr (std::is_same_v<T, unsigned>) {
        return "unsigned";
    } else if constexpr (std::is_same_v<T, long>) {
        return "long";
    } else if constexpr (std::is_same_v<T, unsigned long>) {
        return "unsigned long";
    } else if constexpr (std::is_same_v<T, long long>) {
        return "long long";
    } else if constexpr (std::is_same_v<T, unsigned long long>) {
        return "unsigned long long";
    } else if constexpr (std::is_same_v<T, float>) {
        return "float";
    } else if constexpr (std::is_same_v<T, double>) {
        return "double";
    } else if constexpr (std::is_same_v<T, std::pair<int, int>>) {
        return "std::pair<int, int>";
    } else {
        return "";
    }
}

// Where an exercise stands, as the line of check-exercises says it.
enum class State { notStarted, failing, ready };

struct Status {
    State state;
    std::string text; // the declaration to write, or why it is failing; empty when ready
};

// The usual status of a function an exercise asks for: `problem` is why the cases cannot run
// though the function is there, or "".
inline Status statusOf(const Found found, const std::string& name, const std::string& declaration,
                       const std::string& problem)
{
    switch (found) {
    case Found::no:
        return {State::notStarted, "write " + declaration};
    case Found::notCallable:
        return {State::failing, name + " found, but not callable as " + declaration};
    case Found::callable:
        break;
    }
    return problem.empty() ? Status{State::ready, ""} : Status{State::failing, problem};
}

// What one case writes for exercises/check.cmake, a line each, flushed at once so that a case
// that crashes leaves what it wrote before: "case <what it runs>", then for a case whose right
// ending is a stop of the program, "exit <status>" and "stderr <the line it must write>", and at
// the end "right" or "wrong <what is wrong>".
class Report {
public:
    explicit Report(const char* path, std::string capturePath)
        : file(std::fopen(path, "w"), &std::fclose),
          capture(std::move(capturePath))
    {
    }

    bool opened() const
    {
        return file != nullptr;
    }

    void describe(const std::string& what)
    {
        description = what;
        write("case " + what);
    }

    const std::string& what() const
    {
        return description;
    }

    // The case is right only if the program stops with `status` after writing `line` and a
    // newline on standard error, and nothing else there.
    void expectStop(const int status, const std::string& line)
    {
        write("exit " + std::to_string(status));
        write("stderr " + line);
    }

    // The first wrong thing is the one reported.
    void wrong(const std::string& why)
    {
        if (!failed) {
            write("wrong " + why);
            failed = true;
        }
    }

    void finish()
    {
        if (!failed) {
            write("right");
        }
    }

    // A file the case may send standard output to, to read what a function printed.
    const std::string& capturePath() const
    {
        return capture;
    }

private:
    void write(const std::string& line)
    {
        std::string flat = line;
        for (char& c : flat) {
            if (c == '\n' || c == '\r') {
                c = ' ';
            }
        }
        std::fprintf(file.get(), "%s\n", flat.c_str());
        std::fflush(file.get());
    }

    std::unique_ptr<std::FILE, decltype(&std::fclose)> file;
    std::string capture;
    std::string description;
    bool failed = false;
};

struct Case {
    int exercise;
    std::function<void(Report&)> run;
};

struct Exercise {
    int number;
    const char* title;
    Status status;
};

// A string as C++ would quote it, so that spaces and line ends in printed text show.
inline std::string inQuotes(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + '"';
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first line where `printed` differs from `expected`, as "line N is ..., but it should be
// ...", or "" when they are the same.
inline std::string firstDifference(const std::string& printed, const std::string& expected)
{
    std::istringstream got(printed);
    std::istringstream want(expected);
    std::string gotLine;
    std::string wantLine;
    for (int line = 1;; ++line) {
        const bool hasGot = static_cast<bool>(std::getline(got, gotLine));
        const bool hasWant = static_cast<bool>(std::getline(want, wantLine));
        if (!hasGot && !hasWant) {
            break;
        }
        if (!hasWant) {
            return "line " + std::to_string(line) + " is " + inQuotes(gotLine) +
                   ", but there should be no such line";
        }
        if (!hasGot) {
            return "line " + std::to_string(line) + " is missing; it should be " +
                   inQuotes(wantLine);
        }
        if (gotLine != wantLine) {
            return "line " + std::to_string(line) + " is " + inQuotes(gotLine) +
                   ", but it should be " + inQuotes(wantLine);
        }
    }
    return printed == expected ? "" : "the text does not end with a line end";
}

// The check program's own main:
//   <program> list                   one line per exercise: number|title|state|text|cases
//   <program> run N K REPORT CAPTURE runs case K (from 0) of exercise N, writing REPORT
inline int checkMain(const int argc, const char* const* argv,
                     const std::vector<Exercise>& exercises, const std::vector<Case>& cases)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "list") {
        for (const Exercise& exercise : exercises) {
            std::size_t count = 0;
            for (const Case& c : cases) {
                count += c.exercise == exercise.number ? 1 : 0;
            }
            static const char* const states[] = {"not started", "failing", "ready"};
            std::printf("%d|%s|%s|%s|%zu\n", exercise.number, exercise.title,
                        states[static_cast<int>(exercise.status.state)],
                        exercise.status.text.c_str(), count);
        }
        return 0;
    }
    if (args.size() != 5 || args[0] != "run") {
        std::fprintf(stderr, "usage: %s list | run EXERCISE CASE REPORT CAPTURE\n", argv[0]);
        return 2;
    }
    const int number = std::stoi(args[1]);
    const std::size_t wanted = std::stoul(args[2]);
    std::size_t index = 0;
    for (const Case& c : cases) {
        if (c.exercise != number || index++ != wanted) {
            continue;
        }
        Report report(args[3].c_str(), args[4]);
        if (!report.opened()) {
            std::perror(args[3].c_str());
            return 2;
        }
        try {
            c.run(report);
        } catch (const std::exception& e) {
            report.wrong(report.what() + " threw an exception: " + inQuotes(e.what()));
        } catch (...) {
            report.wrong(report.what() + " threw something that is not a std::exception");
        }
        report.finish();
        return 0;
    }
    std::fprintf(stderr, "%s: exercise %d has no case %zu\n", argv[0], number, wanted);
    return 2;
}

} // namespace check

#endif
