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
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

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

// Everything left to read from a C stream.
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

// The lines of `text`, each with its line feed; a last line without one is marked as diff does.
inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(in.eof() ? line + "\n\\ No newline at end of file\n" : line + "\n");
    }
    return lines;
}

// Every line of both texts, as git diff shows a change: " " a line both have, "-" a line only
// `before` has, "+" a line only `after` has, from a longest common run of lines.
inline std::string lineDiff(const std::string& before, const std::string& after)
{
    const std::vector<std::string> a = linesOf(before);
    const std::vector<std::string> b = linesOf(after);
    // common[i][j]: how many lines a[i...] and b[j...] have in common, in order.
    std::vector<std::vector<std::size_t>> common(a.size() + 1,
                                                 std::vector<std::size_t>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;) {
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                        : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::string diff;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            diff += " " + a[i++];
            ++j;
        } else if (j == b.size() || (i < a.size() && common[i + 1][j] >= common[i][j + 1])) {
            diff += "-" + a[i++];
        } else {
            diff += "+" + b[j++];
        }
    }
    return diff;
}

// Checks what a program's main returned and printed against the expected output in the file at
// expectedPath, byte for byte. A difference shows as git diff shows a change: - the expected
// line, + the line printed now. Only a main that succeeded suggests making its output the
// expected one.
inline void expectMainPrinted(const int status, const std::string& printed,
                              const std::string& expectedPath)
{
    EXPECT_EQ(status, 0);
    const std::string expected = readFile(expectedPath);
    if (printed != expected) {
        ADD_FAILURE() << "what main printed differs from the expected output:\n--- " << expectedPath
                      << " (expected)\n+++ what main prints now\n"
                      << lineDiff(expected, printed) << (status == 0 ? REFRESH_HINT : "");
    }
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

// Names a parameterized case after its `name` field in test listings.
template <class Case> std::string caseName(const testing::TestParamInfo<Case>& param)
{
    return param.param.name;
}

// An edge with an index outside a graph of three vertices, and the index an error must name.
struct BadEdge {
    int u;
    int v;
    int bad;
};

inline const std::vector<BadEdge> badEdgesForThreeVertices = {
    {3, 0, 3},
    {0, 3, 3},
    {-1, 0, -1},
    {0, -1, -1},
    {INT_MAX, 1, INT_MAX},
    {1, INT_MIN, INT_MIN},
    {INT_MIN, 2, INT_MIN},
    {2, 10, 10},
};

// Expects call() to throw std::out_of_range whose message is exactly `message`.
template <class Call> void expectOutOfRange(Call call, const std::string& message)
{
    try {
        call();
        ADD_FAILURE() << "no exception, expected: " << message;
    } catch (const std::out_of_range& error) {
        EXPECT_EQ(error.what(), message);
    }
}

// What Tandrel's and Lirvane's addEdge say of vertex `bad` in a graph whose last vertex is `last`;
// `prefix` names the function.
inline std::string outOfRangeMessage(const std::string& prefix, const int bad, const int last)
{
    return prefix + "vertex " + std::to_string(bad) + " is out of range; valid vertices are 0 to " +
           std::to_string(last);
}

// Expects addEdge(u, v) to throw std::out_of_range with exactly the message for a graph of three
// vertices.
template <class AddEdge>
void expectRejectedForThreeVertices(AddEdge addEdge, const BadEdge& edge, const std::string& prefix)
{
    expectOutOfRange([&] { addEdge(edge.u, edge.v); }, outOfRangeMessage(prefix, edge.bad, 2));
}

// Runs a program's main with std::cout failing every write as on a full disk: main must return 1
// and say so in exactly one line on std::cerr.
inline void expectWriteErrorReported(int (*programMain)(), const std::string& name)
{
    FailingBuffer out;
    std::stringbuf err;
    const Redirect redirectOut(std::cout, out);
    const Redirect redirectErr(std::cerr, err);
    EXPECT_EQ(programMain(), 1);
    EXPECT_EQ(err.str(), name + ": write error: " + std::strerror(ENOSPC) + "\n");
}

// A regular expression that matches `text` exactly, character for character.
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
