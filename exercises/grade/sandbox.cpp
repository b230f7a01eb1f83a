// The class grader's launcher: runs one command of a hand-in (a compile, or one case of a runner)
// with the hand-in's rights and limits, and leaves nothing of it behind. Run as
//   sandbox <seconds> <program> [<argument>...]
// with fds 0 to 3 passed to the program unchanged, fd 4 (when open) this launcher's own channel,
// closed in the program, and every other descriptor closed. On fd 4 it writes only
// "not started: <reason>" when the program could not be started and "time limit" when the program
// was stopped at <seconds> of CPU time or wall clock. Its exit status is the program's: its exit
// code, or 128 + the signal that ended it.
//
// Run as
//   sandbox --shared-folders
// it prints, one a line, the folders every user may write in, where a command run without bwrap
// could leave a file: what grade-class lists once before grading and passes in
// GRADE_SANDBOX_SHARED.
//
// Around a program that launches many commands of one hand-in (the judge of its cases), as
//   sandbox --serve <program> [<argument>...]
// it starts bwrap once for all of them, with bwrap and a user of the hand-in's own: a server
// inside runs each command it is sent, one at a time, as sandbox <seconds> does. The program's
// calls of sandbox <seconds> reach it through GRADE_SANDBOX_SERVER. Otherwise --serve runs the
// program alone, and each command starts as it would without it.
//
// The hand-in's setting comes from the environment, which grade-class sets once per hand-in:
//   GRADE_SANDBOX_USER       the hand-in's own numeric user id; unset: the caller's (not root)
//   GRADE_SANDBOX_FOLDER     the working folder, HOME and TMPDIR of the command
//   GRADE_SANDBOX_WRITABLE   1: the folder is writable (a compile); otherwise read-only in bwrap
//   GRADE_SANDBOX_BWRAP      bwrap's path: the command runs in it; unset or empty: without
//   GRADE_SANDBOX_CGROUPS    cgroup folders (':' apart) the command joins; every process in them
//                            is killed after the command
//   GRADE_SANDBOX_LIMITS     "<memory MB a process or -> <file MB> <processes>"
//   GRADE_SANDBOX_KEEP       a folder the clean-up of shared folders never enters (the grader's)
//   GRADE_SANDBOX_SHARED     a file listing, one a line, the folders every user may write in,
//                            as --shared-folders prints them; unset: they are searched for
//   GRADE_SANDBOX_SERVER     set by --serve: the socket of the hand-in's server
// After the command, with a user of its own: every process of that user is killed, its System V
// IPC objects are removed and, without bwrap, its files in the folders any user may write in. In
// the server, what the command left in the private /tmp, /dev/shm and IPC namespace goes too.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/ipc.h>
#include <sys/msg.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/resource.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int ownChannel = 4;

// Where any user may make a file that outlives its processes, without bwrap: searched for the
// folders every user may write in, by --shared-folders, or after a command given no list. In
// /dev/mqueue, where the machine mounts it, a file is a POSIX message queue.
constexpr const char* sharedRoots[] = {"/tmp",      "/var/tmp",   "/dev/shm",
                                       "/run/lock", "/var/crash", "/dev/mqueue"};

std::string setting(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::vector<std::string> split(const std::string& text, const char by)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, by)) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

[[noreturn]] void refuse(const std::string& why)
{
    std::fprintf(stderr, "sandbox: %s\n", why.c_str());
    std::exit(125);
}

bool isOpen(const int fd)
{
    return fcntl(fd, F_GETFD) != -1;
}

void writeAll(const int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

struct Setting {
    bool ownUser = false;
    uid_t user = 0;
    std::string folder;
    bool writable = false;
    std::string bwrap;
    std::vector<std::string> cgroups;
    long memoryMb = -1;
    long fileMb = 8;
    long processes = 64;
    std::string keep;
    std::string shared;
};

Setting readSetting()
{
    Setting s;
    const std::string user = setting("GRADE_SANDBOX_USER");
    if (!user.empty()) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(user.c_str(), &end, 10);
        if (*end != '\0' || id == 0) {
            refuse("GRADE_SANDBOX_USER must be a user id other than root's, not " + user);
        }
        s.ownUser = true;
        s.user = static_cast<uid_t>(id);
    } else if (getuid() == 0) {
        refuse("as root, a hand-in runs only as a user of its own (GRADE_SANDBOX_USER)");
    }
    s.folder = setting("GRADE_SANDBOX_FOLDER");
    if (s.folder.empty() || s.folder[0] != '/') {
        refuse("GRADE_SANDBOX_FOLDER must be an absolute path");
    }
    s.writable = setting("GRADE_SANDBOX_WRITABLE") == "1";
    s.bwrap = setting("GRADE_SANDBOX_BWRAP");
    s.cgroups = split(setting("GRADE_SANDBOX_CGROUPS"), ':');
    const std::vector<std::string> limits = split(setting("GRADE_SANDBOX_LIMITS"), ' ');
    if (limits.size() != 3) {
        refuse("GRADE_SANDBOX_LIMITS must read \"<memory MB or -> <file MB> <processes>\"");
    }
    s.memoryMb = limits[0] == "-" ? -1 : std::atol(limits[0].c_str());
    s.fileMb = std::atol(limits[1].c_str());
    s.processes = std::atol(limits[2].c_str());
    if (s.fileMb <= 0 || s.processes <= 0 || (limits[0] != "-" && s.memoryMb <= 0)) {
        refuse("GRADE_SANDBOX_LIMITS holds a limit that is not a whole number from 1");
    }
    s.keep = setting("GRADE_SANDBOX_KEEP");
    s.shared = setting("GRADE_SANDBOX_SHARED");
    return s;
}

// Kills every process of the hand-in's user, by a child that has become that user: kill(-1)
// reaches exactly the processes a user may signal.
void killUser(const uid_t user)
{
    const pid_t killer = fork();
    if (killer == 0) {
        if (setgroups(0, nullptr) == 0 && setgid(user) == 0 && setuid(user) == 0) {
            kill(-1, SIGKILL);
        }
        _exit(0);
    }
    if (killer > 0) {
        waitpid(killer, nullptr, 0);
    }
}

// Kills the processes listed in `file` (a cgroup's, or this launcher's children); true when there
// were none.
bool killListed(const std::string& file)
{
    std::ifstream list(file);
    bool none = true;
    long pid = 0;
    while (list >> pid) {
        none = false;
        kill(static_cast<pid_t>(pid), SIGKILL);
    }
    return none;
}

// Kills what is left of the command, forked or detached, and reaps it: this launcher is the
// subreaper of everything the command started, so all of it ends as its children, and none of
// it outlives the launcher, not even as a zombie that counts against the hand-in's processes.
void killEverything(const Setting& s, const pid_t group)
{
    if (s.ownUser) {
        killUser(s.user);
    }
    kill(-group, SIGKILL);
    const std::string children =
        "/proc/" + std::to_string(getpid()) + "/task/" + std::to_string(getpid()) + "/children";
    for (int round = 0; round < 10000; ++round) {
        // Until the cgroups are empty too: what ends in bwrap's namespaces is reaped there.
        bool empty = true;
        for (const std::string& cgroup : s.cgroups) {
            empty = killListed(cgroup + "/cgroup.procs") && empty;
        }
        killListed(children);
        pid_t reaped = 0;
        while ((reaped = waitpid(-1, nullptr, WNOHANG)) > 0) {
        }
        if (reaped < 0 && errno == ECHILD && empty) {
            break;
        }
        usleep(100);
    }
}

// The System V IPC objects of the user: /proc/sysvipc lists each with its owner's user id.
void removeIpc(const uid_t user)
{
    struct Kind {
        const char* file;
        int uidColumn;
        int (*remove)(int);
    };
    const Kind kinds[] = {
        {"/proc/sysvipc/shm", 7, [](const int id) { return shmctl(id, IPC_RMID, nullptr); }},
        {"/proc/sysvipc/sem", 4, [](const int id) { return semctl(id, 0, IPC_RMID); }},
        {"/proc/sysvipc/msg", 7, [](const int id) { return msgctl(id, IPC_RMID, nullptr); }},
    };
    for (const Kind& kind : kinds) {
        std::ifstream list(kind.file);
        std::string line;
        std::getline(list, line);
        while (std::getline(list, line)) {
            std::istringstream fields(line);
            std::vector<std::string> field;
            std::string f;
            while (fields >> f) {
                field.push_back(f);
            }
            if (field.size() > static_cast<std::size_t>(kind.uidColumn) &&
                std::strtoul(field[static_cast<std::size_t>(kind.uidColumn)].c_str(), nullptr,
                             10) == user) {
                kind.remove(std::atoi(field[1].c_str()));
            }
        }
    }
}

void removeTree(const int parent, const char* name)
{
    int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    // A folder the hand-in shut to itself: as its owner, the clean-up opens it again.
    if (fd < 0 && errno == EACCES && fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(st.st_mode) && fchmodat(parent, name, S_IRWXU, 0) == 0) {
        fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd >= 0) {
        DIR* dir = fdopendir(fd);
        if (dir != nullptr) {
            while (const dirent* entry = readdir(dir)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                    removeTree(dirfd(dir), entry->d_name);
                }
            }
            closedir(dir);
        } else {
            close(fd);
        }
        unlinkat(parent, name, AT_REMOVEDIR);
    } else {
        unlinkat(parent, name, 0);
    }
}

// Whether the user (with its own group alone) may pass through the folder: only there can it have
// made a file.
bool reachable(const struct stat& folder, const uid_t user)
{
    const mode_t bit = folder.st_uid == user ? S_IXUSR : folder.st_gid == user ? S_IXGRP : S_IXOTH;
    return (folder.st_mode & bit) != 0;
}

// Removes, under the folder `fd`, what the user owns, in every folder it can pass through, staying
// on the folder's file system and out of `keep`.
void removeOwned(const int fd, const uid_t user, const dev_t device, const struct stat& keep)
{
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    for (const std::string& name : names) {
        struct stat st {};
        if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            st.st_dev != device || (st.st_dev == keep.st_dev && st.st_ino == keep.st_ino)) {
            continue;
        }
        if (st.st_uid == user) {
            removeTree(dirfd(dir), name.c_str());
        } else if (S_ISDIR(st.st_mode) && reachable(st, user)) {
            const int child =
                openat(dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) {
                removeOwned(child, user, device, keep);
            }
        }
    }
    closedir(dir);
}

// Calls `walk(fd, root, device)` on each of the folders `roots` that opens as a folder, not
// through a link; the walk owns the descriptor, and stays on the root's file system.
template <typename Roots, typename Walk> void walkRoots(const Roots& roots, Walk walk)
{
    for (const char* root : roots) {
        const int fd = open(root, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && fstat(fd, &st) == 0) {
            walk(fd, root, st.st_dev);
        } else if (fd >= 0) {
            close(fd);
        }
    }
}

// Prints the folder `fd` (at `path`) and those under it that every user may write in, one a line,
// staying on its file system and following no link. A name holding a line break cannot be listed.
void listWritable(const int fd, const std::string& path, const dev_t device)
{
    struct stat own {};
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return;
    }
    if (fstat(fd, &own) == 0 && (own.st_mode & S_IWOTH) != 0) {
        std::printf("%s\n", path.c_str());
    }
    while (const dirent* entry = readdir(dir)) {
        struct stat st {};
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0 ||
            std::strchr(entry->d_name, '\n') != nullptr ||
            fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(st.st_mode) || st.st_dev != device) {
            continue;
        }
        const int child =
            openat(dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0) {
            listWritable(child, path + '/' + entry->d_name, device);
        }
    }
    closedir(dir);
}

// Removes what the user owns in the folders listed one a line in `list`: the only folders where
// a user with no group of its own can make a file are those it owns, which go whole, and those
// every user may write in, which the grader lists once before grading.
void removeListedFiles(const uid_t user, const std::string& list, const struct stat& keep)
{
    std::ifstream folders(list);
    std::string folder;
    while (std::getline(folders, folder)) {
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr) {
            continue;
        }
        std::vector<std::string> owned;
        while (const dirent* entry = readdir(dir)) {
            struct stat st {};
            if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                st.st_uid == user && !(st.st_dev == keep.st_dev && st.st_ino == keep.st_ino)) {
                owned.emplace_back(entry->d_name);
            }
        }
        for (const std::string& name : owned) {
            removeTree(dirfd(dir), name.c_str());
        }
        closedir(dir);
    }
}

void removeSharedFiles(const uid_t user, const std::string& keepPath, const std::string& list)
{
    struct stat keep {};
    if (keepPath.empty() || stat(keepPath.c_str(), &keep) != 0) {
        keep = {};
    }
    if (!list.empty()) {
        removeListedFiles(user, list, keep);
        return;
    }
    walkRoots(sharedRoots, [&](const int fd, const char*, const dev_t device) {
        removeOwned(fd, user, device, keep);
    });
}

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// bwrap's arguments: a root of the system's programs and libraries, read-only, the folder, and
// nothing else of the machine's files; a private /tmp and /dev/shm that every user may write in;
// no network, IPC or other processes in sight. The server keeps, of root's capabilities, only
// those it needs to start each command as the hand-in and to stop what is left of it.
std::vector<std::string> bwrapArguments(const Setting& s, const std::string& self,
                                        const bool serving)
{
    std::vector<std::string> a = {s.bwrap, "--ro-bind", "/usr", "/usr"};
    for (const char* top : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
        char target[4096];
        const ssize_t n = readlink(top, target, sizeof target - 1);
        if (n > 0) {
            a.insert(a.end(), {"--symlink", std::string(target, static_cast<std::size_t>(n)), top});
        } else if (isDirectory(top)) {
            a.insert(a.end(), {"--ro-bind", top, top});
        }
    }
    a.insert(a.end(), {"--proc", "/proc", "--dev", "/dev", "--perms", "1777", "--tmpfs", "/tmp",
                       "--perms", "1777", "--tmpfs", "/dev/shm"});
    // The POSIX message queues of its IPC namespace, in sight, so that the server can empty them
    // after each case.
    a.insert(a.end(), {"--mqueue", "/dev/mqueue"});
    // The folders on the way to what is bound below, which bwrap would make for root alone:
    // passable by the hand-in, and holding nothing else.
    std::vector<std::string> made;
    for (const std::string& path :
         {std::string("/etc/alternatives"), std::string("/var/tmp"), s.folder, self}) {
        for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
             slash = path.find('/', slash + 1)) {
            const std::string on = path.substr(0, slash);
            if (std::find(made.begin(), made.end(), on) == made.end()) {
                made.push_back(on);
                a.insert(a.end(), {"--perms", "0711", "--dir", on});
            }
        }
    }
    // The compiler's alternatives (c++ -> g++) and the dynamic linker's cache.
    a.insert(a.end(), {"--ro-bind-try", "/etc/alternatives", "/etc/alternatives", "--ro-bind-try",
                       "/etc/ld.so.cache", "/etc/ld.so.cache", "--dir", "/var/tmp"});
    a.insert(a.end(), {s.writable ? "--bind" : "--ro-bind", s.folder, s.folder});
    // As root, bwrap enters nothing of the hand-in's: the command does, once it is the hand-in.
    if (s.ownUser) {
        a.insert(a.end(), {"--cap-drop", "ALL", "--cap-add", "CAP_SETUID", "--cap-add",
                           "CAP_SETGID", "--cap-add", "CAP_KILL"});
    } else {
        a.insert(a.end(), {"--chdir", s.folder});
    }
    a.insert(a.end(), {"--ro-bind", self, self, "--unshare-ipc", "--unshare-pid", "--unshare-net",
                       "--unshare-uts", "--die-with-parent", "--new-session", "--", self,
                       serving ? "--inside-server" : "--inner"});
    return a;
}

// Runs the command in this process, found on PATH; returns only when it could not.
void execute(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
}

// In the child, as the hand-in: the command. `ready` tells the launcher that the command is being
// started ("s"), and why it could not be ("e<reason>").
[[noreturn]] void startCommand(const int ready, const std::vector<std::string>& command)
{
    writeAll(ready, "s");
    fcntl(ready, F_SETFD, FD_CLOEXEC);
    execute(command);
    writeAll(ready, std::string("e") + std::strerror(errno));
    _exit(127);
}

void setLimit(const int resource, const rlim_t soft, const rlim_t hard)
{
    const struct rlimit limit = {soft, hard};
    if (setrlimit(resource, &limit) != 0) {
        _exit(125);
    }
}

// Every descriptor above 3 closed, but `ready`: with close_range where there is one, since a
// loop over every possible descriptor costs milliseconds a run.
void closeOthers(const int ready)
{
#if defined(__linux__) && defined(SYS_close_range)
    if (syscall(SYS_close_range, 4U, static_cast<unsigned>(ready) - 1, 0U) == 0 &&
        syscall(SYS_close_range, static_cast<unsigned>(ready) + 1, ~0U, 0U) == 0) {
        return;
    }
#endif
    const long most = sysconf(_SC_OPEN_MAX);
    for (int fd = 4; fd < (most > 0 && most < 65536 ? most : 65536); ++fd) {
        if (fd != ready) {
            close(fd);
        }
    }
}

void joinCgroups(const Setting& s, const int ready)
{
    for (const std::string& cgroup : s.cgroups) {
        std::ofstream procs(cgroup + "/cgroup.procs");
        procs << "0\n";
        procs.flush();
        if (!procs) {
            writeAll(ready, "ecannot join the cgroup " + cgroup);
            _exit(125);
        }
    }
}

// In the child: becomes the hand-in, with its limits, its folder and an environment of its own.
void becomeHandIn(const Setting& s, const double seconds, const int ready)
{
    if (s.ownUser && (setgroups(0, nullptr) != 0 || setgid(s.user) != 0 || setuid(s.user) != 0 ||
                      setuid(0) == 0)) {
        writeAll(ready, "ecannot become user " + std::to_string(s.user));
        _exit(125);
    }
    const rlim_t cpu = static_cast<rlim_t>(std::ceil(seconds));
    setLimit(RLIMIT_CPU, cpu, cpu + 1);
    setLimit(RLIMIT_FSIZE, static_cast<rlim_t>(s.fileMb) << 20,
             static_cast<rlim_t>(s.fileMb) << 20);
    setLimit(RLIMIT_NPROC, static_cast<rlim_t>(s.processes), static_cast<rlim_t>(s.processes));
    setLimit(RLIMIT_CORE, 0, 0);
    if (s.memoryMb > 0) {
        const rlim_t bytes = static_cast<rlim_t>(s.memoryMb) << 20;
        setLimit(RLIMIT_AS, bytes, bytes);
    }
    closeOthers(ready);
    // The command's whole environment (clearenv is not everywhere).
    static std::vector<std::string> variables = {"HOME=" + s.folder, "TMPDIR=" + s.folder,
                                                 "PATH=/usr/local/bin:/usr/bin:/bin", "LC_ALL=C"};
    static std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(&variable[0]);
    }
    environment.push_back(nullptr);
    environ = environment.data();
    if (chdir(s.folder.c_str()) != 0) {
        writeAll(ready, "ecannot enter its folder");
        _exit(125);
    }
}

[[noreturn]] void child(const Setting& s, const double seconds, const int ready,
                        const std::vector<std::string>& command, const std::string& self)
{
    setpgid(0, 0);
    joinCgroups(s, ready);
    // With a user of its own, bwrap runs as root, which needs no user namespace, and the command
    // becomes the hand-in inside it; otherwise it is the caller's before bwrap.
    const bool inside = !s.bwrap.empty() && s.ownUser;
    if (!inside) {
        becomeHandIn(s, seconds, ready);
    }
    if (s.bwrap.empty()) {
        startCommand(ready, command);
    }
    std::vector<std::string> wrapped = bwrapArguments(s, self, false);
    wrapped.insert(wrapped.end(), {std::to_string(ready), inside ? std::to_string(seconds) : "-"});
    wrapped.insert(wrapped.end(), command.begin(), command.end());
    execute(wrapped);
    writeAll(ready, std::string("ecannot start bwrap: ") + std::strerror(errno));
    _exit(125);
}

// SIGCHLD held back, for waitFor to wait for it, or let through again in a child.
void blockChildren(const int how = SIG_BLOCK)
{
    sigset_t children;
    sigemptyset(&children);
    sigaddset(&children, SIGCHLD);
    sigprocmask(how, &children, nullptr);
}

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Waits for the child until `seconds` of wall clock have passed; false at the limit.
bool waitFor(const pid_t pid, int& status, const double seconds)
{
    const double end = now() + seconds;
    sigset_t children;
    sigemptyset(&children);
    sigaddset(&children, SIGCHLD);
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return true;
        }
        const double left = end - now();
        if (left <= 0) {
            return false;
        }
        const double whole = std::floor(left);
        const timespec wait = {static_cast<time_t>(whole), static_cast<long>((left - whole) * 1e9)};
#ifdef __linux__
        sigtimedwait(&children, nullptr, &wait);
#else
        // No sigtimedwait: a short sleep between looks.
        const timespec nap = {0, std::min(wait.tv_nsec + wait.tv_sec * 1000000000L, 2000000L)};
        nanosleep(&nap, nullptr);
#endif
    }
}

std::string readAll(const int fd)
{
    std::string text;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    return text;
}

// How a command's run ended: its wait status, whether it ended within the wall clock, and what
// its child said while starting it ("s", then "e<reason>" when it could not).
struct Outcome {
    int status = 0;
    bool ended = true;
    std::string started;
};

// Runs the command in a child that `enter` makes the hand-in's, until it ends or the wall clock
// runs out, and kills everything it left running.
template <typename Enter> Outcome runChild(const Setting& s, const double seconds, Enter enter)
{
    int pipes[2];
    if (pipe(pipes) != 0) {
        refuse("no pipe");
    }
    // Above the descriptors the command keeps.
    const int ready = fcntl(pipes[1], F_DUPFD, 10);
    const int readyIn = fcntl(pipes[0], F_DUPFD_CLOEXEC, 10);
    close(pipes[0]);
    close(pipes[1]);
    const pid_t pid = fork();
    if (pid < 0) {
        refuse("cannot fork");
    }
    if (pid == 0) {
        blockChildren(SIG_UNBLOCK);
        close(readyIn);
        enter(ready);
        _exit(125);
    }
    close(ready);
    Outcome o;
    o.ended = waitFor(pid, o.status, seconds);
    if (!o.ended) {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        waitpid(pid, &o.status, 0);
    }
    o.started = readAll(readyIn);
    close(readyIn);
    killEverything(s, pid);
    return o;
}

// Writes on the channel what the command's run came to, and gives its exit status.
int report(const Setting& s, const Outcome& o, const bool channel)
{
    const int code = WIFEXITED(o.status) ? WEXITSTATUS(o.status) : 128 + WTERMSIG(o.status);
    const bool cpuLimit = WIFSIGNALED(o.status) ? WTERMSIG(o.status) == SIGXCPU
                                                : (!s.bwrap.empty() && code == 128 + SIGXCPU);
    // "s" when the command was being started, then "e<reason>" when it could not be.
    const std::string failure = o.started.substr(o.started.compare(0, 1, "s") == 0 ? 1 : 0);
    if (!failure.empty() || o.started.empty()) {
        if (channel) {
            writeAll(ownChannel,
                     "not started: " + (o.started.empty() ? "the sandbox (bwrap) exited with " +
                                                                std::to_string(code)
                                                          : failure.substr(1)));
        }
        return code;
    }
    if ((!o.ended || cpuLimit) && channel) {
        writeAll(ownChannel, "time limit");
    }
    return code;
}

// A command sent to the server: its seconds and words, and descriptors 0 to 3 as it is to have
// them. One message each way on a socket of packets, so that neither side reads a part of one.
constexpr std::size_t requestLimit = 1u << 16;
constexpr int passed = 4;

std::string encode(const double seconds, const std::vector<std::string>& command)
{
    std::string message = std::to_string(seconds);
    for (const std::string& word : command) {
        message += '\0' + word;
    }
    return message;
}

// One message of one part, with room for the descriptors passed with it.
struct Packet {
    iovec part;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * passed)] = {};
    msghdr header{};

    Packet(void* data, const std::size_t size)
        : part{data, size}
    {
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
    }
    Packet(const Packet&) = delete;
    Packet& operator=(const Packet&) = delete;
};

bool sendWithDescriptors(const int socket, const std::string& message, const int* fds)
{
    Packet packet(const_cast<char*>(message.data()), message.size());
    cmsghdr* rights = CMSG_FIRSTHDR(&packet.header);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof(int) * passed);
    std::memcpy(CMSG_DATA(rights), fds, sizeof(int) * passed);
    return sendmsg(socket, &packet.header, MSG_NOSIGNAL) == static_cast<ssize_t>(message.size());
}

// One request: false, with every descriptor it brought closed, when it is not one.
bool receiveRequest(const int socket, double& seconds, std::vector<std::string>& command, int* fds)
{
    std::string message(requestLimit, '\0');
    Packet packet(&message[0], message.size());
    msghdr& header = packet.header;
    const ssize_t got = recvmsg(socket, &header, MSG_CMSG_CLOEXEC);
    int count = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
            count = static_cast<int>((c->cmsg_len - CMSG_LEN(0)) / sizeof(int));
            std::memcpy(fds, CMSG_DATA(c),
                        sizeof(int) * static_cast<std::size_t>(std::min(count, passed)));
        }
    }
    const bool whole =
        got > 0 && (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) == 0 && count == passed;
    if (!whole) {
        for (int i = 0; i < std::min(count, passed); ++i) {
            close(fds[i]);
        }
        return false;
    }
    message.resize(static_cast<std::size_t>(got));
    std::vector<std::string> words;
    std::size_t from = 0;
    for (std::size_t to = 0; to <= message.size(); ++to) {
        if (to == message.size() || message[to] == '\0') {
            words.push_back(message.substr(from, to - from));
            from = to + 1;
        }
    }
    char* end = nullptr;
    seconds = std::strtod(words[0].c_str(), &end);
    command.assign(words.begin() + 1, words.end());
    if (*end != '\0' || !(seconds > 0) || command.empty()) {
        for (int i = 0; i < passed; ++i) {
            close(fds[i]);
        }
        return false;
    }
    return true;
}

// Whether a folder holds anything but . and ..
bool holdsAnything(const char* folder)
{
    DIR* dir = opendir(folder);
    bool any = false;
    while (dir != nullptr && !any) {
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            break;
        }
        any = std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0;
    }
    if (dir != nullptr) {
        closedir(dir);
    }
    return any;
}

bool ipcLeft()
{
    for (const char* file : {"/proc/sysvipc/shm", "/proc/sysvipc/sem", "/proc/sysvipc/msg"}) {
        std::ifstream list(file);
        std::string line;
        if (std::getline(list, line) && std::getline(list, line)) {
            return true;
        }
    }
    return false;
}

// Inside bwrap, between two commands: what the last one left in the private /tmp, /dev/shm and
// IPC namespace (System V objects and POSIX message queues) goes, by a child that is the hand-in,
// who alone may remove what it made.
void cleanInside(const Setting& s)
{
    const char* folders[] = {"/tmp", "/dev/shm", "/dev/mqueue"};
    if (!ipcLeft() && std::none_of(std::begin(folders), std::end(folders), holdsAnything)) {
        return;
    }
    const pid_t cleaner = fork();
    if (cleaner == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(s.user) != 0 || setuid(s.user) != 0) {
            _exit(125);
        }
        removeIpc(getuid());
        const struct stat none = {};
        walkRoots(folders, [&](const int fd, const char*, const dev_t device) {
            removeOwned(fd, s.user, device, none);
        });
        _exit(0);
    }
    if (cleaner > 0) {
        waitpid(cleaner, nullptr, 0);
    }
}

// Inside bwrap, as root with only the capabilities bwrapArguments keeps: serves the commands
// sent on `listener`, one at a time, each as the hand-in, and answers each with its outcome. A
// command cannot signal or trace the server, which is root's; it ends with bwrap.
[[noreturn]] void serve(Setting s, const int listener)
{
    blockChildren();
#ifdef __linux__
    prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
    // Joined before bwrap started; not in sight here.
    s.cgroups.clear();
    for (;;) {
        const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            _exit(1);
        }
        double seconds = 0;
        std::vector<std::string> command;
        int fds[passed] = {-1, -1, -1, -1};
        if (receiveRequest(connection, seconds, command, fds)) {
            const Outcome o = runChild(s, seconds, [&](const int ready) {
                // Above 10 first, so that no copy onto 0 to 3 overwrites one still to copy.
                int high[passed];
                for (int i = 0; i < passed; ++i) {
                    high[i] = fcntl(fds[i], F_DUPFD_CLOEXEC, 10);
                }
                for (int i = 0; i < passed; ++i) {
                    if (high[i] < 0 || dup2(high[i], i) != i) {
                        writeAll(ready, "ecannot pass on its descriptors");
                        _exit(125);
                    }
                }
                setpgid(0, 0);
                becomeHandIn(s, seconds, ready);
                startCommand(ready, command);
            });
            for (const int fd : fds) {
                close(fd);
            }
            cleanInside(s);
            const std::string answer =
                std::to_string(o.status) + ' ' + (o.ended ? '1' : '0') + ' ' + o.started;
            send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
        close(connection);
    }
}

// The client's side: the command sent to the server, and its outcome back.
Outcome ask(const std::string& server, const double seconds,
            const std::vector<std::string>& command)
{
    Outcome o;
    o.status = 125 << 8;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const int socket = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    const std::string message = encode(seconds, command);
    const int fds[passed] = {0, 1, 2, 3};
    if (server.size() >= sizeof address.sun_path || message.size() > requestLimit) {
        o.started = "ethe hand-in's server cannot be sent this command";
        return o;
    }
    std::memcpy(address.sun_path, server.c_str(), server.size() + 1);
    if (socket < 0 ||
        connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !sendWithDescriptors(socket, message, fds)) {
        o.started = std::string("ethe hand-in's server cannot be reached: ") + std::strerror(errno);
        return o;
    }
    char answer[4096];
    ssize_t got = 0;
    while ((got = recv(socket, answer, sizeof answer, 0)) < 0 && errno == EINTR) {
    }
    close(socket);
    int status = 0;
    int ended = 0;
    int used = 0;
    const std::string text(answer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got <= 0 || std::sscanf(text.c_str(), "%d %d %n", &status, &ended, &used) != 2) {
        o.started = "ethe hand-in's server ended without an answer";
        return o;
    }
    o.status = status;
    o.ended = ended == 1;
    o.started = text.substr(static_cast<std::size_t>(used));
    return o;
}

// --serve: the server started in bwrap for the program's commands, then the program, whose exit
// status is this one's. The socket lies in a folder of the caller's alone.
int serveAround(const Setting& s, const std::vector<std::string>& program, const std::string& self)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // In TMPDIR, or /tmp where TMPDIR's path is too long for a socket's.
    const char* tmp = std::getenv("TMPDIR");
    std::string folder =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/sandbox-XXXXXX";
    if (folder.size() + 8 > sizeof address.sun_path) {
        folder = "/tmp/sandbox-XXXXXX";
    }
    if (mkdtemp(&folder[0]) == nullptr) {
        refuse("cannot make a folder for the server's socket");
    }
    const std::string path = folder + "/socket";
    const int listener = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (path.size() >= sizeof address.sun_path || listener < 0) {
        rmdir(folder.c_str());
        refuse("cannot make the server's socket in " + folder);
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0) {
        rmdir(folder.c_str());
        refuse("cannot listen on " + path);
    }
    const pid_t server = fork();
    if (server == 0) {
        setpgid(0, 0);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        dup2(devNull, 1);
        const int kept = fcntl(listener, F_DUPFD, 10);
        joinCgroups(s, 2);
        std::vector<std::string> wrapped = bwrapArguments(s, self, true);
        wrapped.push_back(std::to_string(kept));
        execute(wrapped);
        std::fprintf(stderr, "sandbox: cannot start bwrap: %s\n", std::strerror(errno));
        _exit(125);
    }
    close(listener);
    const pid_t started = fork();
    if (started == 0) {
        setenv("GRADE_SANDBOX_SERVER", path.c_str(), 1);
        execute(program);
        std::fprintf(stderr, "sandbox: cannot start %s: %s\n", program[0].c_str(),
                     std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    while (started > 0 && waitpid(started, &status, 0) < 0 && errno == EINTR) {
    }
    if (server > 0) {
        kill(-server, SIGKILL);
    }
    killEverything(s, server);
    unlink(path.c_str());
    rmdir(folder.c_str());
    if (started < 0 || server < 0) {
        refuse("cannot fork");
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Inside bwrap: the command itself, started where bwrap has set it up, as the hand-in with
    // its limits for the seconds given, or as it is for "-".
    if (args.size() >= 4 && args[0] == "--inner") {
        const int ready = std::atoi(args[1].c_str());
        if (args[2] != "-") {
            becomeHandIn(readSetting(), std::strtod(args[2].c_str(), nullptr), ready);
        }
        startCommand(ready, std::vector<std::string>(args.begin() + 3, args.end()));
    }
    if (args.size() == 1 && args[0] == "--shared-folders") {
        walkRoots(sharedRoots, listWritable);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (args.size() == 2 && args[0] == "--inside-server") {
        serve(readSetting(), std::atoi(args[1].c_str()));
    }
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string own(self, static_cast<std::size_t>(std::max<ssize_t>(length, 0)));
    if (args.size() >= 2 && args[0] == "--serve") {
        const Setting s = readSetting();
        const std::vector<std::string> program(args.begin() + 1, args.end());
        if (s.bwrap.empty() || !s.ownUser || length <= 0) {
            execute(program);
            refuse("cannot start " + program[0] + ": " + std::strerror(errno));
        }
#ifdef __linux__
        prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
        return serveAround(s, program, own);
    }
    char* end = nullptr;
    const double seconds = args.size() >= 2 ? std::strtod(args[0].c_str(), &end) : 0;
    if (args.size() < 2 || end == args[0].c_str() || *end != '\0' || !(seconds > 0)) {
        std::fprintf(stderr, "usage: sandbox <seconds> <program> [<argument>...]\n"
                             "       sandbox --serve <program> [<argument>...]\n"
                             "       sandbox --shared-folders\n");
        return 125;
    }
    const Setting s = readSetting();
    const bool channel = isOpen(ownChannel);
    if (channel) {
        fcntl(ownChannel, F_SETFD, FD_CLOEXEC);
    }
    // Only bwrap starts this program a second time, inside.
    if (length <= 0 && !s.bwrap.empty()) {
        refuse("cannot find its own program in /proc/self/exe");
    }
    const std::vector<std::string> command(args.begin() + 1, args.end());
    const std::string server = setting("GRADE_SANDBOX_SERVER");
    if (!server.empty()) {
        return report(s, ask(server, seconds, command), channel);
    }
    blockChildren();
#ifdef __linux__
    prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
    const Outcome o =
        runChild(s, seconds, [&](const int ready) { child(s, seconds, ready, command, own); });
    if (s.ownUser) {
        removeIpc(s.user);
        if (s.bwrap.empty()) {
            removeSharedFiles(s.user, s.keep, s.shared);
        }
    }
    return report(s, o, channel);
}
