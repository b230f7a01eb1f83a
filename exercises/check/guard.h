// The runners' guards around each call of a program's function. The runner's own handlers of the
// signals that end a call gone wrong must still be in place after the call: a program that
// catches the standard library's abort and jumps back would otherwise pass a read outside the
// lists for a refusal. Mordix's matrix lies between regions that no read or write may touch, and
// each case runs twice at once, in a silent rehearsal with the matrix against its lower region
// and for real with it against its upper one, since only one end of it can meet a page boundary.
// POSIX only, like the runners' processes.
#ifndef GRAPHS_EXERCISES_GUARD_H
#define GRAPHS_EXERCISES_GUARD_H

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#if defined(_LIBCPP_DEBUG_LEVEL) && _LIBCPP_DEBUG_LEVEL >= 2
#include "libcxx_debug.h"
#endif

// A reserved name, which no program may declare, so that no helper of a program meets it.
namespace __graphs::guard {

struct Signal {
    int number;
    const char* name;
};

// The signals that end a call that crashed, trapped, or was stopped by the library's checks.
inline constexpr Signal watched[] = {
    {SIGABRT, "SIGABRT"}, {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"},
    {SIGILL, "SIGILL"},   {SIGTRAP, "SIGTRAP"},
};

// Names the guard a signal at an address shows, as an observation line ("guard ...\n"), or
// returns nullptr for a crash of another kind. Called inside the signal handler.
using Classifier = const char* (*)(int number, const void* address);

inline Classifier classifier = nullptr;
// Where the handler writes that line: the observations, or in a rehearsal its pipe.
inline int reportTo = -1;

// Writes all of `text` to `descriptor`, with calls a signal handler may make.
inline void writeAll(const int descriptor, const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t wrote = write(descriptor, text, left);
        if (wrote <= 0) {
            return;
        }
        text += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
}

// Reports the guard touched, if any, then ends the process with the signal, as it would have
// ended without this handler.
inline void onSignal(const int number, siginfo_t* info, void* /*context*/)
{
    if (classifier != nullptr && reportTo >= 0) {
        if (const char* line = classifier(number, info->si_addr)) {
            writeAll(reportTo, line);
        }
    }
    std::signal(number, SIG_DFL);
    std::raise(number);
}

inline void install()
{
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (const Signal& watchedSignal : watched) {
        sigaction(watchedSignal.number, &action, nullptr);
    }
}

// The name of the first watched signal whose handler is no longer the runner's, or nullptr.
inline const char* replaced()
{
    for (const Signal& watchedSignal : watched) {
        struct sigaction now {};
        if (sigaction(watchedSignal.number, nullptr, &now) != 0 ||
            (now.sa_flags & SA_SIGINFO) == 0 || now.sa_sigaction != onSignal) {
            return watchedSignal.name;
        }
    }
    return nullptr;
}

// The observation line that says so, or "" while every handler is the runner's.
inline std::string handlerLine()
{
    const char* name = replaced();
    return name == nullptr ? "" : std::string("handler ") + name;
}

// The observation lines of a fault below an array, in its pages while they are read-only, and
// above it; nullptr for none.
struct FenceLines {
    const char* below;
    const char* inside;
    const char* above;
};
inline constexpr FenceLines matrixLines = {"guard below\n", "guard const\n", "guard above\n"};

// An array of `bytes` bytes inside pages of its own, with a region on each side that no access
// may touch, each large enough for 4096 rows of `rowBytes` bytes: an index far past either end
// lands in it as surely as the next row. The matrix's, unless `lines` name another array.
class Fence {
public:
    Fence(const std::size_t matrixBytes, const std::size_t rowBytes,
          const FenceLines& faultLines = matrixLines)
        : lines(faultLines),
          page(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))),
          bytes(matrixBytes),
          inner(roundUp(matrixBytes)),
          outer(roundUp(rowBytes * 4096))
    {
        void* got = mmap(nullptr, outer + inner + outer, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (got == MAP_FAILED) {
            return;
        }
        start = static_cast<char*>(got);
        if (mprotect(start, outer, PROT_NONE) != 0 ||
            mprotect(start + outer + inner, outer, PROT_NONE) != 0) {
            start = nullptr;
        }
    }
    Fence(const Fence&) = delete;
    Fence& operator=(const Fence&) = delete;
    ~Fence() = default; // the pages live as long as the process: the handler at exit reads them

    bool made() const
    {
        return start != nullptr;
    }

    // The matrix's first byte: against the lower region, or ending against the upper one.
    void* place(const bool low) const
    {
        return start + outer + (low ? 0 : inner - bytes);
    }

    // The matrix's pages read-only, or writable again.
    void readOnly(const bool only) const
    {
        mprotect(start + outer, inner, only ? PROT_READ : PROT_READ | PROT_WRITE);
    }

    // The observation line of a fault at `address`: in the region below the array, in the one
    // above it, or in the array's own pages while they are read-only; nullptr elsewhere.
    const char* where(const void* address) const
    {
        const char* at = static_cast<const char*>(address);
        if (start == nullptr || at < start || at >= start + outer + inner + outer) {
            return nullptr;
        }
        return at < start + outer           ? lines.below
               : at < start + outer + inner ? lines.inside
                                            : lines.above;
    }

private:
    // `size` rounded up to whole pages, one at least.
    std::size_t roundUp(const std::size_t size) const
    {
        return size == 0 ? page : (size + page - 1) / page * page;
    }

    FenceLines lines;
    std::size_t page;
    std::size_t bytes;
    std::size_t inner;
    std::size_t outer;
    char* start = nullptr;
};

// The silent rehearsal of a case, in a child process that makes each call just before the real
// process does, with its standard output, standard error and observations going nowhere. What
// its handler reports comes back through a pipe, and the real process writes it as its own.
class Rehearsal {
public:
    Rehearsal() = default;
    Rehearsal(const Rehearsal&) = delete;
    Rehearsal& operator=(const Rehearsal&) = delete;
    ~Rehearsal() = default;

    // Forks; returns true in the child. Without a child, the real run goes on alone.
    bool start(const int observations)
    {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0) {
            return false;
        }
        if (pipe(fromChild) != 0) {
            close(toChild[0]);
            close(toChild[1]);
            return false;
        }
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) {
            for (const int end : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) {
                close(end);
            }
            return false;
        }
        if (pid == 0) {
#if defined(__linux__)
            // A call that never returns must not outlive the real process, which the time
            // limit stops.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
            const int nowhere = open("/dev/null", O_WRONLY);
            for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO, observations}) {
                dup2(nowhere, descriptor);
            }
            close(nowhere);
            close(toChild[1]);
            close(fromChild[0]);
            input = toChild[0];
            output = fromChild[1];
            reportTo = output;
            return true;
        }
        close(toChild[0]);
        close(fromChild[1]);
        child = pid;
        output = toChild[1];
        input = fromChild[0];
        return false;
    }

    // In the child: waits for the real process to reach the next call; false when it is gone.
    bool awaitTurn() const
    {
        char go = 0;
        return read(input, &go, 1) == 1;
    }

    // In the child: the call returned.
    void done() const
    {
        writeAll(output, "done\n");
    }

    // In the real process: lets the child make its next call (or build its graph, the first
    // time) and waits for it. Returns what the child's handler reported if that ended it
    // ("below" for "guard below"), and the signal that did in `signal`; otherwise "".
    std::string rehearse(int& signal)
    {
        if (child <= 0) {
            return "";
        }
        if (!first) {
            writeAll(output, "g");
        }
        first = false;
        std::string got;
        char buffer[256];
        ssize_t n = 0;
        while (got.find("done\n") == std::string::npos &&
               (n = read(input, buffer, sizeof buffer)) > 0) {
            got.append(buffer, static_cast<std::size_t>(n));
        }
        if (n > 0 || got.find("done\n") != std::string::npos) {
            return "";
        }
        // The child ended in that call: as a refusal does, or through a guard.
        int status = 0;
        waitpid(child, &status, 0);
        child = 0;
        close(output);
        close(input);
        const auto guard = got.find("guard ");
        if (guard == std::string::npos || !WIFSIGNALED(status)) {
            return "";
        }
        signal = WTERMSIG(status);
        const auto value = guard + std::strlen("guard ");
        return got.substr(value, got.find('\n', value) - value);
    }

private:
    pid_t child = 0;
    int input = -1;
    int output = -1;
    bool first = true;
};

// Ends the process with `signal` as the rehearsal ended, without this handler in the way.
[[noreturn]] inline void endWith(const int signal)
{
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

} // namespace __graphs::guard

#endif
