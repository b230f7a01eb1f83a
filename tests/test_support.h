// Test helpers that several programs' tests share: stand-ins for the streams the programs write
// to, the bad edges every addEdge must refuse, and a model of what a graph holds. All of it is in
// namespace support, so that no name here meets a name of the program that a test includes.
#pragma once

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace support {

// GoogleTest's own capture of stdout is internal, not public API, and cannot see flushes.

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

// Each text that `flushes` holds once, in order: a flush with nothing new written adds nothing
// that a reader sees.
inline std::vector<std::string> distinct(std::vector<std::string> flushes)
{
    flushes.erase(std::unique(flushes.begin(), flushes.end()), flushes.end());
    return flushes;
}

// What a reader sees of `text` when it is flushed after every line: the text up to each line feed.
inline std::vector<std::string> lineByLine(const std::string& text)
{
    std::vector<std::string> prefixes;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', end + 1)) {
        prefixes.push_back(text.substr(0, end + 1));
    }
    return prefixes;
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
        std::string content;
        for (int ch = std::fgetc(file); ch != EOF; ch = std::fgetc(file)) {
            content.push_back(static_cast<char>(ch));
        }
        return content;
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

using Edges = std::vector<std::pair<int, int>>;

// What a graph holds after `edges` were added in order, as the two representations must store
// it: every vertex's neighbours in the order they were added, each edge in both endpoints' lists
// (a self-loop twice in its own), and whether two vertices are joined at all.
class GraphModel {
public:
    GraphModel(const int vertices, const Edges& edges)
        : neighbours(vertices)
    {
        for (const auto& [u, v] : edges) {
            neighbours.at(u).push_back(v);
            neighbours.at(v).push_back(u);
        }
    }

    const std::vector<std::vector<int>>& lists() const
    {
        return neighbours;
    }

    bool joined(const int u, const int v) const
    {
        const std::vector<int>& list = neighbours.at(u);
        return std::find(list.begin(), list.end(), v) != list.end();
    }

private:
    std::vector<std::vector<int>> neighbours;
};

// 300 sets of 0 to 11 edges between vertices below `vertices`, the same on every run and every
// system: the standard fixes the numbers std::mt19937 gives (its distributions it does not).
// Repeats and self-loops come up often.
inline std::vector<Edges> randomEdgeSets(const int vertices)
{
    std::mt19937 random(20261222);
    const auto vertex = [&random, vertices]() -> int { return random() % vertices; };
    std::vector<Edges> sets;
    for (int set = 0; set < 300; ++set) {
        Edges& edges = sets.emplace_back(random() % 12);
        for (auto& [u, v] : edges) {
            u = vertex();
            v = vertex();
        }
    }
    return sets;
}

} // namespace support
