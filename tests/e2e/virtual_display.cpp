#include "virtual_display.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <vector>

namespace e2e {

namespace {

// The server's program on PATH, or the empty text.
std::string find_on_path(const char* program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty()) continue;
    const std::string candidate = folder + '/' + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// How long the server may take to come up; it only turns a hang into a failure.
constexpr int START_BOUND_MS = 60000;

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) {
  const std::string program = find_on_path("Xvfb");
  if (program.empty()) {
    error_ = "Xvfb was not found on PATH: the end-to-end test needs the Debian package xvfb "
             "(bash scripts/install-deps.sh installs it)";
    return;
  }
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  const std::string fd_text = std::to_string(pipe_fds[1]);
  const std::string screen = std::to_string(width) + 'x' + std::to_string(height) + "x24";
  std::vector<std::string> args = {program, "-displayfd", fd_text, "-screen", "0", screen, "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    error_ = std::string("fork: ") + std::strerror(errno);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    return;
  }
  if (pid == 0) {
    // The server's own output is of no use to the test; its write end stays open.
    const int null_fd = ::open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
      ::dup2(null_fd, STDIN_FILENO);
      ::dup2(null_fd, STDOUT_FILENO);
      ::dup2(null_fd, STDERR_FILENO);
    }
    ::fcntl(pipe_fds[1], F_SETFD, 0);
    // A test that dies (a crash, a sanitizer's abort, a time-out's kill) takes its server with it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  pid_ = pid;
  ::close(pipe_fds[1]);

  // The server writes its display number and a line break once it accepts clients.
  std::string number;
  bool done = false;
  while (!done) {
    pollfd p{pipe_fds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, START_BOUND_MS);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char c = 0;
    const ssize_t n = ::read(pipe_fds[0], &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') {
      done = n > 0;
      break;
    }
    number.push_back(c);
  }
  ::close(pipe_fds[0]);
  if (!done || number.empty()) {
    error_ = "Xvfb did not start (" + program + " -displayfd gave no display number)";
    return;
  }
  name_ = ':' + number;
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace e2e
