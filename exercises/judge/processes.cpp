// Running one case as a process (see processes.h), with POSIX: fork and exec, pipes read with
// poll, and the time limit kept by the judge when no launcher keeps it.
#include "processes.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "wording.h"

namespace judge {

namespace {

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(const int fd = -1)
        : number(fd)
    {
    }
    // Two owners of one number would close it twice, and the second close could hit a descriptor
    // opened since under the same number.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        reset();
    }
    void reset(const int fd = -1)
    {
        if (number >= 0) {
            close(number);
        }
        number = fd;
    }
    int get() const
    {
        return number;
    }
    // Gives up the number without closing it, so whoever takes it must close it.
    int release()
    {
        const int fd = number;
        number = -1;
        return fd;
    }

private:
    int number;
};

// A copy of `fd` numbered 10 or above, closed on exec, so that the child's dup2 onto 0 to 4
// never overwrites a descriptor it still has to copy.
int high(const int fd)
{
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    close(fd);
    return copy;
}

bool makePipe(Descriptor& read, Descriptor& write)
{
    // Both ends are moved before either is checked: when one copy fails, the other is closed by
    // its Descriptor.
    int ends[2];
    if (pipe(ends) != 0) {
        return false;
    }
    read.reset(high(ends[0]));
    write.reset(high(ends[1]));
    return read.get() >= 0 && write.get() >= 0;
}

// One pipe as run reads it. The descriptor and the strings belong to the caller and must outlive
// it; `limit` is the most bytes kept in `into`.
struct Stream {
    int fd;
    std::string* into;
    std::size_t limit;
    bool* cut;
    bool open = true;
};

// Reads what there is of `stream` now; at its end, or on an error, it is closed.
void readSome(Stream& stream)
{
    char buffer[65536];
    while (stream.open) {
        const ssize_t got = read(stream.fd, buffer, sizeof buffer);
        if (got > 0) {
            const auto n = static_cast<std::size_t>(got);
            // Bytes past the limit are still read, then dropped, so that a writer is not left
            // blocked on a full pipe. With a limit of 65536, 60000 bytes held and 10000 just read,
            // 5536 are kept and `cut` is set.
            const std::size_t room =
                stream.into->size() < stream.limit ? stream.limit - stream.into->size() : 0;
            stream.into->append(buffer, std::min(n, room));
            if (n > room && stream.cut != nullptr) {
                *stream.cut = true;
            }
            continue;
        }
        // Nothing is there now, but a writer still holds the other end. This return depends on the
        // O_NONBLOCK that run sets; without it the read would block here.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        stream.open = false;
    }
}

// For the forked child only: sends errno to the judge through the exec pipe. It leaves by _exit,
// because exit would run the judge's exit handlers and flush its copied output buffers a second
// time.
[[noreturn]] void childFails(const int report, const int error)
{
    while (write(report, &error, sizeof error) < 0 && errno == EINTR) {
    }
    _exit(127);
}

} // namespace

std::string signalName(const int signal)
{
    switch (signal) {
    case SIGABRT:
        return "SIGABRT";
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGTRAP:
        return "SIGTRAP";
    case SIGFPE:
        return "SIGFPE";
    case SIGKILL:
        return "SIGKILL";
    case SIGTERM:
        return "SIGTERM";
    case SIGXCPU:
        return "SIGXCPU";
    case SIGPIPE:
        return "SIGPIPE";
    default:
        return "signal " + std::to_string(signal);
    }
}

// Writes the case to a file, makes the pipes, forks, and waits on the exec pipe to learn whether
// the program started. It then reads the pipes while watching for the end or the deadline, and
// last turns the launcher's words or the exit status into `how`.
Ran run(const Launch& launch)
{
    Ran ran;
    // Reads errno, so it must be called straight after the call that failed.
    const auto lost = [&ran](const std::string& why) {
        ran.how = Ran::How::lost;
        ran.reason = why + ": " + std::strerror(errno);
        return ran;
    };
    // From the first descriptor made to the fork: no other run's child may inherit one of them
    // before it is marked to close on exec.
    static std::mutex forking;
    std::unique_lock<std::mutex> held(forking);
    // The case on standard input: a file of the judge's, unlinked before the runner starts, so
    // that no other run can open it.
    std::string name = launch.folder + "/case-XXXXXX";
    Descriptor input(mkstemp(&name[0]));
    if (input.get() < 0) {
        return lost("the judge could not write the case");
    }
    unlink(name.c_str());
    const char* data = launch.input.data();
    std::size_t left = launch.input.size();
    while (left > 0) {
        const ssize_t wrote = write(input.get(), data, left);
        if (wrote <= 0) {
            return lost("the judge could not write the case");
        }
        data += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
    // The child shares this file offset, which the writing left at the end: without the rewind the
    // runner would read an empty case.
    if (lseek(input.get(), 0, SEEK_SET) != 0) {
        return lost("the judge could not write the case");
    }
    // The number is released first because high closes what it is given; otherwise reset would
    // close it again.
    input.reset(high(input.release()));

    Descriptor outRead, outWrite, errRead, errWrite, obsRead, obsWrite, chanRead, chanWrite,
        execRead, execWrite;
    const bool launched = !launch.launcher.empty();
    if (!makePipe(outRead, outWrite) || !makePipe(errRead, errWrite) ||
        !makePipe(obsRead, obsWrite) || (launched && !makePipe(chanRead, chanWrite)) ||
        !makePipe(execRead, execWrite)) {
        return lost("the judge could not make a pipe");
    }
    std::vector<std::string> words;
    if (launched) {
        words = {launch.launcher, std::to_string(launch.seconds)};
    }
    words.insert(words.end(), launch.command.begin(), launch.command.end());
    std::vector<char*> argv;
    // The pointers go into `words`, so they are taken only once it has stopped growing. With a
    // launcher L, 5 seconds and the command R x, the arguments are L 5 R x. All this is ready
    // before the fork, which leaves the child no memory to allocate.
    for (std::string& word : words) {
        argv.push_back(&word[0]);
    }
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) {
        return lost("the judge could not start a process");
    }
    if (pid == 0) {
        // The runner leads a group of its own, so that one kill of -pid also stops what it started
        // in that group. Parent and child both set it, as either may run first.
        setpgid(0, 0);
        const int sources[] = {input.get(), outWrite.get(), errWrite.get(), obsWrite.get(),
                               chanWrite.get()};
        // dup2's copies do not close on exec, so 0 to 3, and 4 for the launcher's channel, stay
        // open in the new program while the high-numbered sources close.
        for (int target = 0; target < (launched ? 5 : 4); ++target) {
            if (dup2(sources[target], target) < 0) {
                childFails(execWrite.get(), errno);
            }
        }
        if (!launched) {
            close(4);
            const auto seconds = static_cast<rlim_t>(launch.seconds);
            // This limits processor time, not time passed: with 5 seconds, SIGXCPU comes at 5 and
            // SIGKILL at 6. A runner that merely sleeps uses none of it and is left to the
            // deadline below.
            const rlimit cpu{seconds, seconds + 1};
            setrlimit(RLIMIT_CPU, &cpu);
        }
        if (chdir(launch.folder.c_str()) != 0) {
            childFails(execWrite.get(), errno);
        }
        // An ignored signal stays ignored across exec, so the default is restored in case the
        // judge ignores SIGPIPE.
        signal(SIGPIPE, SIG_DFL);
        execv(argv[0], argv.data());
        childFails(execWrite.get(), errno);
    }
    held.unlock();
    setpgid(pid, pid);
    // While the judge held a write end, that pipe would never come to its end, and the read of
    // execRead below would wait forever.
    for (Descriptor* end : {&input, &outWrite, &errWrite, &obsWrite, &chanWrite, &execWrite}) {
        end->reset();
    }
    int execError = 0;
    ssize_t got = 0;
    // A successful exec closes the write end and the read gives 0; a failed step in the child
    // gives its errno instead.
    while ((got = read(execRead.get(), &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof execError)) {
        int status = 0;
        waitpid(pid, &status, 0);
        ran.how = launched ? Ran::How::lost : Ran::How::notStarted;
        ran.reason =
            (launched ? "the launcher " + launch.launcher + " could not start: " : std::string()) +
            std::strerror(execError);
        return ran;
    }

    std::string channel;
    bool ignored = false;
    std::vector<Stream> streams = {{outRead.get(), &ran.out, printedLimit, &ignored},
                                   {errRead.get(), &ran.err, printedLimit, &ignored},
                                   {obsRead.get(), &ran.observed, reportLimit, &ran.observedCut}};
    if (launched) {
        streams.push_back({chanRead.get(), &channel, 4096, &ignored});
    }
    // Only the judge's read ends stop blocking; the runner's write ends keep their own flags.
    for (const Stream& stream : streams) {
        fcntl(stream.fd, F_SETFL, fcntl(stream.fd, F_GETFL) | O_NONBLOCK);
    }
    using Clock = std::chrono::steady_clock;
    // A launcher keeps the limit itself and gets 2 seconds more to report it: for a limit of 5,
    // the judge steps in at 7.
    const auto deadline = Clock::now() + std::chrono::seconds(launch.seconds + (launched ? 2 : 0));
    int status = 0;
    bool reaped = false;
    bool late = false;
    while (true) {
        std::vector<pollfd> polled;
        for (const Stream& stream : streams) {
            if (stream.open) {
                polled.push_back({stream.fd, POLLIN, 0});
            }
        }
        if (!reaped && waitpid(pid, &status, WNOHANG) == pid) {
            reaped = true;
            // What the runner left running has no say in this case: it is stopped, and the
            // pipes are read to what they hold now.
            kill(-pid, SIGKILL);
        }
        if (polled.empty() && reaped) {
            break;
        }
        const auto now = Clock::now();
        if (now >= deadline && !reaped) {
            late = true;
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            reaped = true;
        }
        // With every pipe at its end the runner is ending: look again soon.
        const int wait = reaped ? 0 : polled.empty() ? 1 : 20;
        const int ready = poll(polled.data(), static_cast<nfds_t>(polled.size()), wait);
        for (Stream& stream : streams) {
            if (stream.open) {
                readSome(stream);
            }
        }
        if (reaped && ready <= 0) {
            break;
        }
    }
    // The order of these tests matters: a missed deadline comes before the launcher's words, and
    // those before the exit status, which is then the launcher's own.
    const std::string said = trimmed(channel);
    if (late) {
        ran.how = launched ? Ran::How::lost : Ran::How::timeLimit;
        ran.reason = "the launcher did not end within " + std::to_string(launch.seconds + 2) + " s";
    } else if (said == "time limit") {
        ran.how = Ran::How::timeLimit;
    } else if (said.rfind("not started: ", 0) == 0) {
        ran.how = Ran::How::notStarted;
        ran.reason = said.substr(13);
    } else if (!said.empty()) {
        ran.how = Ran::How::lost;
        ran.reason = "the launcher wrote " + inQuotes(said, 100) + " on its channel";
    } else if (WIFSIGNALED(status)) {
        const int number = WTERMSIG(status);
        // Without a launcher these two signals are what the processor limit sends, so they count
        // as the time limit.
        ran.how = !launched && (number == SIGXCPU || number == SIGKILL) ? Ran::How::timeLimit
                                                                        : Ran::How::signalled;
        // The signal stays recorded even when the case counts as the time limit.
        ran.signal = number;
    } else if (launched && WEXITSTATUS(status) > 128) {
        ran.how = Ran::How::signalled;
        // The launcher passes a signal on as 128 plus its number: 134 gives 6, SIGABRT.
        ran.signal = WEXITSTATUS(status) - 128;
    } else {
        ran.how = Ran::How::exited;
        ran.code = WEXITSTATUS(status);
    }
    return ran;
}

// Uses TMPDIR unless it is unset or empty. A failure gives "", which the caller must check before
// using the name.
std::string makeFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string name =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/graphs-judge-XXXXXX";
    if (mkdtemp(&name[0]) == nullptr) {
        return "";
    }
    return name;
}

void removeFolder(const std::string& folder)
{
    if (DIR* dir = opendir(folder.c_str())) {
        std::vector<std::string> names;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(folder + "/" + name);
            }
        }
        closedir(dir);
        // The names are collected and the folder closed first, so that nothing is removed during
        // the listing and the recursion does not hold a folder open at each level.
        for (const std::string& path : names) {
            struct stat about {};
            // lstat does not follow a symbolic link, so a link to a folder is itself unlinked and
            // the folder it points to keeps its files.
            if (lstat(path.c_str(), &about) == 0 && S_ISDIR(about.st_mode)) {
                removeFolder(path);
            } else {
                unlink(path.c_str());
            }
        }
    }
    rmdir(folder.c_str());
}

} // namespace judge
