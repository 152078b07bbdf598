/*
 * Starts another program with posix_spawnp and waits for it, either on the caller's own streams or
 * with its two output streams collected through pipes. A captured run has a fixed order: make the
 * pipes, map their write ends into the child, start it, close the parent's write ends, read both
 * streams to their ends, then reap the child. Descriptors, file actions and the child process
 * belong to objects whose destructors release them when a step throws. On Windows both entry
 * points throw instead of starting anything.
 */
#include "lib/subprocess.h"

#include <stdexcept>
#include <system_error>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace lib {

#ifndef _WIN32

namespace {

// Owns one descriptor, with -1 for none. Copying is deleted because two owners would close the
// same number twice, and the second close could hit a descriptor opened in between.
class FileDescriptor {
public:
    FileDescriptor() = default;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }
    int get() const { return fd_; }
    bool open() const { return fd_ >= 0; }
    // Closes what is held before taking `fd`. Without an argument it only closes, which is also
    // how drain marks a stream as ended.
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    FileDescriptor read_end;
    FileDescriptor write_end;
};

// Both ends close on exec, so that a program started on another thread at the
// same time does not inherit them and hold our reads open.
void open_pipe(Pipe& pipe) {
    int fds[2];
#if defined(__linux__) || defined(__FreeBSD__)
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
#else
    if (::pipe(fds) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
#endif
    pipe.read_end.reset(fds[0]);
    pipe.write_end.reset(fds[1]);
}

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// A started child that is always reaped, also when reading fails.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid) {}
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ <= 0) return;
        try {
            wait();
        } catch (...) {
            // Already unwinding from the failure that matters.
        }
    }
    // Repeats waitpid when a signal interrupts it. An exit code comes back unchanged and a death
    // by signal as its negative: exit(3) gives 3, SIGKILL gives -9.
    int wait() {
        int raw = 0;
        pid_t done;
        do {
            done = ::waitpid(pid_, &raw, 0);
        } while (done < 0 && errno == EINTR);
        // Cleared before the throw below, so that the destructor does not wait again for the same
        // process.
        pid_ = -1;
        if (done < 0) throw std::system_error(errno, std::generic_category(), "waitpid");
        if (WIFEXITED(raw)) return WEXITSTATUS(raw);
        if (WIFSIGNALED(raw)) return -WTERMSIG(raw);
        return -1;
    }

private:
    pid_t pid_;
};

pid_t spawn(const std::vector<std::string>& argv, posix_spawn_file_actions_t* actions) {
    if (argv.empty()) throw std::invalid_argument("no program to run");
    // posix_spawnp wants mutable char pointers, so they point into copies, which must stay alive
    // and unchanged until the call returns.
    std::vector<std::string> copies(argv);
    std::vector<char*> args;
    for (auto& arg : copies) args.push_back(arg.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    // The error comes back as the return value, not through errno. The child gets the parent's
    // environment.
    const int rc = ::posix_spawnp(&pid, args[0], actions, nullptr, args.data(), environ);
    if (rc != 0) throw std::system_error(rc, std::generic_category(), "cannot start " + argv[0]);
    return pid;
}

// Reads both pipes until each reports its end.
void drain(FileDescriptor& out, FileDescriptor& err, std::string& out_text, std::string& err_text) {
    char buffer[8192];
    while (out.open() || err.open()) {
        // poll skips a negative descriptor and sets its revents to 0, so a stream that has ended
        // can keep its place in the array.
        pollfd fds[2] = {{out.get(), POLLIN, 0}, {err.get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        FileDescriptor* ends[2] = {&out, &err};
        std::string* texts[2] = {&out_text, &err_text};
        for (int i = 0; i < 2; ++i) {
            // Tested against zero rather than POLLIN, since the end of a pipe may be reported as a
            // hang-up alone.
            if (!ends[i]->open() || fds[i].revents == 0) continue;
            const ssize_t n = ::read(ends[i]->get(), buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // End of stream and a failed read both finish this stream, and the text read so
                // far is kept. After EINTR it stays open for the next round.
                ends[i]->reset();
            }
        }
    }
}

}  // namespace

ProgramOutput run_captured(const std::vector<std::string>& argv) {
    Pipe out_pipe;
    Pipe err_pipe;
    open_pipe(out_pipe);
    open_pipe(err_pipe);
    FileActions actions;
    // The duplicate made by dup2 does not carry close-on-exec, so the child keeps streams 1 and 2
    // while the original pipe ends close.
    posix_spawn_file_actions_adddup2(actions.get(), out_pipe.write_end.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.get(), err_pipe.write_end.get(), STDERR_FILENO);
    Child child(spawn(argv, actions.get()));
    // Our copies of the write ends must go, or the reads never see the end.
    out_pipe.write_end.reset();
    err_pipe.write_end.reset();
    ProgramOutput result;
    drain(out_pipe.read_end, err_pipe.read_end, result.standard_output, result.standard_error);
    // Comes after drain, because a child blocked on a full pipe would never exit.
    result.status = child.wait();
    return result;
}

int run_and_wait(const std::vector<std::string>& argv) {
    Child child(spawn(argv, nullptr));
    return child.wait();
}

#else  // _WIN32

// Nothing in the client starts programs on Windows yet; say so plainly rather
// than run through cmd.exe, which would split and reinterpret the arguments.
ProgramOutput run_captured(const std::vector<std::string>& argv) {
    if (argv.empty()) throw std::invalid_argument("no program to run");
    throw std::system_error(std::make_error_code(std::errc::function_not_supported), "cannot start " + argv[0]);
}

int run_and_wait(const std::vector<std::string>& argv) { return run_captured(argv).status; }

#endif

}  // namespace lib
