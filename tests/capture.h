// Test helpers that stand in for the streams the programs write to.
#pragma once

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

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
        std::string content;
        std::rewind(file);
        for (int ch = std::fgetc(file); ch != EOF; ch = std::fgetc(file)) {
            content.push_back(static_cast<char>(ch));
        }
        return content;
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
