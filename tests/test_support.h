// Test helpers: stand-ins for the streams the programs write to, and checks that several
// programs' tests share.
#pragma once

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

// Stand-ins for the streams the programs write to. GoogleTest's own capture of stdout is internal,
// not public API, and has no way to see flushes or to fail a write.

// A string buffer that also keeps a copy of its whole content at every flush.
class FlushRecorder : public std::stringbuf {
public:
    const std::vector<std::string>& flushes() const
    {
        return snapshots;
    }

protected:
    int sync() override
    {
        snapshots.push_back(str());
        return 0;
    }

private:
    std::vector<std::string> snapshots;
};

// A buffer on which every write fails with ENOSPC, as on a full disk.
class FailingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type /*ch*/) override
    {
        errno = ENOSPC;
        return traits_type::eof();
    }
    int sync() override
    {
        errno = ENOSPC;
        return -1;
    }
};

// Points a stream at another buffer for the lifetime of the object.
class Redirect {
public:
    Redirect(std::ostream& target, std::streambuf& buffer)
        : stream(target),
          saved(target.rdbuf(&buffer))
    {
    }
    ~Redirect()
    {
        stream.rdbuf(saved);
        stream.clear();
    }
    Redirect(const Redirect&) = delete;
    Redirect& operator=(const Redirect&) = delete;

private:
    std::ostream& stream;
    std::streambuf* saved;
};

// Everything left to read from a C stream, and the whole of a file: GoogleTest reads neither.
inline std::string readAll(std::FILE* stream)
{
    std::string content;
    for (int ch = std::fgetc(stream); ch != EOF; ch = std::fgetc(stream)) {
        content.push_back(static_cast<char>(ch));
    }
    return content;
}

// The whole content of a file, byte for byte. A file that cannot be read fails the test.
inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return "";
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the refresh script says to do about an output other than the expected one: the refresh
// command when a refresh would keep the new output, else why it would not, or nothing when a
// program failed. It runs the built programs, as the refresh does.
inline std::string refreshHint()
{
    const std::string command =
        "'" GRAPHS_CMAKE "' -DMODE=hint -P '" GRAPHS_REFRESH_SCRIPT "' 2>&1 </dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::string("(cannot run the refresh script: ") + std::strerror(errno) + ")\n";
    }
    std::string hint = readAll(pipe);
    pclose(pipe);
    return hint;
}

// The line of the file at `path` (from the project's root) that starts with `start`, from 1, or 1
// where there is none: where a failure points, so that it points into the student's own code.
inline int lineStarting(const std::string& path, const std::string& start)
{
    std::ifstream in(SOURCE_DIR + path);
    int number = 1;
    for (std::string line; std::getline(in, line); ++number) {
        if (line.rfind(start, 0) == 0) {
            return number;
        }
    }
    return 1;
}

// Runs a program's main in the test. A main that throws, as on a bad edge, fails the test with the
// exception's message, and there is no status; the built program ends there by std::terminate.
// GoogleTest would catch the exception too, but its report says nothing of what it means here.
inline std::optional<int> runMain(int (*programMain)(), const std::string& program)
{
    try {
        return programMain();
    } catch (const std::exception& error) {
        const std::string source = program + "/main.cpp";
        ADD_FAILURE_AT(source.c_str(), lineStarting(source, "int main()"))
            << program << "'s main threw instead of returning: " << error.what()
            << "\n(the built program ends there; " << program << ".output shows how)";
        return std::nullopt;
    }
}

// Checks what a program's main returned and printed against tests/expected/<program>.txt, byte for
// byte. The test of the built program, <program>.output, shows a difference line by line, so this
// one points at the first line that differs, and says what to do.
inline void expectMainPrinted(const std::optional<int> status, const std::string& printed,
                              const std::string& program)
{
    if (!status) {
        return;
    }
    EXPECT_EQ(*status, 0);
    const std::string shown = "tests/expected/" + program + ".txt";
    const std::string expected = readFile(EXPECTED_DIR + program + ".txt");
    if (printed == expected) {
        return;
    }
    const auto [printedEnd, expectedEnd] =
        std::mismatch(printed.begin(), printed.end(), expected.begin(), expected.end());
    const auto line = static_cast<int>(std::count(printed.begin(), printedEnd, '\n')) + 1;
    const auto lines = static_cast<int>(std::count(expected.begin(), expected.end(), '\n'));
    std::ostringstream where;
    if (line > lines) {
        where << "main prints more lines than " << shown << ", whose last is line " << lines;
    } else {
        where << "what main prints first differs from " << shown << " at its line " << line;
    }
    ADD_FAILURE_AT(shown.c_str(), std::max(1, std::min(line, lines)))
        << where.str() << "; " << program << ".output shows how\n"
        << (*status == 0 ? refreshHint() : "");
}

// Captures what is written to C's stdout (file descriptor 1) until text() is called. If stdout
// cannot be redirected, the constructor throws, which fails the test with the reason.
class StdoutCapture {
public:
    StdoutCapture()
        : file(std::tmpfile()),
          saved(-1)
    {
        if (file == nullptr) {
            fail("tmpfile()");
        }
        std::fflush(stdout);
        saved = dup(STDOUT_FILENO);
        if (saved < 0) {
            fail("dup(STDOUT_FILENO)");
        }
        if (dup2(fileno(file), STDOUT_FILENO) < 0) {
            fail("dup2(<temporary file>, STDOUT_FILENO)");
        }
    }
    ~StdoutCapture()
    {
        restore();
        std::fclose(file);
    }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    std::string text()
    {
        restore();
        std::rewind(file);
        return readAll(file);
    }

private:
    [[noreturn]] void fail(const std::string& call)
    {
        const std::string reason = std::strerror(errno);
        if (saved >= 0) {
            close(saved);
        }
        if (file != nullptr) {
            std::fclose(file);
        }
        throw std::runtime_error("StdoutCapture cannot capture stdout: " + call +
                                 " failed: " + reason);
    }

    void restore()
    {
        if (saved >= 0) {
            std::fflush(stdout);
            dup2(saved, STDOUT_FILENO);
            close(saved);
            saved = -1;
        }
    }

    std::FILE* file;
    int saved;
};

// Names a parameterized case after its `name` field in test listings; GoogleTest's
// PrintToStringParamName would print the whole case.
template <class Case> std::string caseName(const testing::TestParamInfo<Case>& param)
{
    return param.param.name;
}

// An edge with an index outside a graph of three vertices, and what an error must say of it after
// the name of the function.
struct BadEdge {
    int u;
    int v;
    const char* message;
};

inline const std::vector<BadEdge> badEdgesForThreeVertices = {
    {3, 0, "vertex 3 is out of range; valid vertices are 0 to 2"},
    {0, 3, "vertex 3 is out of range; valid vertices are 0 to 2"},
    {-1, 0, "vertex -1 is out of range; valid vertices are 0 to 2"},
    {0, -1, "vertex -1 is out of range; valid vertices are 0 to 2"},
    {INT_MAX, 1, "vertex 2147483647 is out of range; valid vertices are 0 to 2"},
    {1, INT_MIN, "vertex -2147483648 is out of range; valid vertices are 0 to 2"},
    {INT_MIN, 2, "vertex -2147483648 is out of range; valid vertices are 0 to 2"},
    {2, 10, "vertex 10 is out of range; valid vertices are 0 to 2"},
};

// Expects call() to throw std::out_of_range whose message is exactly `message`; GoogleTest's
// EXPECT_THROW checks the type only.
template <class Call> void expectOutOfRange(Call call, const std::string& message)
{
    try {
        call();
        ADD_FAILURE() << "no exception, expected: " << message;
    } catch (const std::out_of_range& error) {
        EXPECT_EQ(error.what(), message);
    }
}

// Runs a program's main with std::cout failing every write as on a full disk: main must return 1
// and say so in exactly one line on std::cerr.
inline void expectWriteErrorReported(int (*programMain)(), const std::string& name)
{
    FailingBuffer out;
    std::stringbuf err;
    const Redirect redirectOut(std::cout, out);
    const Redirect redirectErr(std::cerr, err);
    const std::optional<int> status = runMain(programMain, name);
    if (status) {
        EXPECT_EQ(*status, 1);
        EXPECT_EQ(err.str(), name + ": write error: " + std::strerror(ENOSPC) + "\n");
    }
}

// A regular expression that matches `text` exactly, character for character. Where the runtime's
// own words come first, only a regular expression can pin the message that follows them.
inline std::string literally(const std::string& text)
{
    std::string pattern;
    for (const char ch : text) {
        if (ch != '\0' && std::strchr("\\^$.|?*+()[]{}", ch) != nullptr) {
            pattern.push_back('\\');
        }
        pattern.push_back(ch);
    }
    return pattern;
}

// The stderr of a program that std::terminate ended for an uncaught std::out_of_range with this
// message. GCC's runtime shows the message after "what():  ", LLVM's after the type and ": ".
inline std::string terminatedBy(const std::string& message)
{
    return "std::out_of_range.*: +" + literally(message) + "\n$";
}
