// Test helpers: stand-ins for the streams the programs write to, and checks that several
// programs' tests share.
#pragma once

#include <climits>
#include <cstdio>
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

// A buffer on which every write fails, as on a full disk.
class FailingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type /*ch*/) override
    {
        return traits_type::eof();
    }
    int sync() override
    {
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

// Captures what is written to C's stdout (file descriptor 1) until text() is called.
class StdoutCapture {
public:
    StdoutCapture()
        : file(std::tmpfile()),
          saved(dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        dup2(fileno(file), STDOUT_FILENO);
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

// Expects addEdge(u, v) to throw std::out_of_range that names the bad vertex and the range 0 to 2.
template <class AddEdge> void expectRejectedForThreeVertices(AddEdge addEdge, const BadEdge& edge)
{
    try {
        addEdge(edge.u, edge.v);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("vertex " + std::to_string(edge.bad) + " "), std::string::npos)
            << message;
        EXPECT_NE(message.find("0 to 2"), std::string::npos) << message;
    }
}

// Runs a program's main with std::cout failing every write: main must fail and say so, in one
// line on std::cerr that starts with the program's name.
inline void expectWriteErrorReported(int (*programMain)(), const std::string& name)
{
    FailingBuffer out;
    std::stringbuf err;
    const Redirect redirectOut(std::cout, out);
    const Redirect redirectErr(std::cerr, err);
    EXPECT_NE(programMain(), 0);
    const std::string message = err.str();
    EXPECT_EQ(message.rfind(name + ": write error", 0), 0U) << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
}
