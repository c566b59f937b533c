/*
 * Forks and executes a program with its stderr on a pipe, then follows it by polling. The
 * constructor runs in both processes: the parent returns early with the pid and the read end,
 * while the child goes on to execv. Ended does the reaping and keeps the status, which
 * WaitUntilCatching, WaitForEnd and the destructor rely on.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

namespace testsupport {

using Clock = std::chrono::steady_clock;

Child::Child(const std::string& program, const ChildStart& start) {
  int said[2];
  // Both pipe ends close at execv, but the dup2 copy on descriptor 2 does not inherit the flag and
  // stays open.
  if (pipe2(said, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ != 0) {
    close(said[1]);
    stderr_ = said[0];
    fcntl(stderr_, F_SETFL, O_NONBLOCK);  // a test reads a few lines: the pipe holds them
    return;
  }
  dup2(said[1], 2);
  int out = open(start.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (out >= 0) dup2(out, 1);
  // Ignored signals and the signal mask survive execv, so both are put back here. SIGHUP is
  // ignored only afterwards, or this loop would undo it.
  for (int caught : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ, SIGPIPE}) ::signal(caught, SIG_DFL);
  if (start.hangUpIgnored) ::signal(SIGHUP, SIG_IGN);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const auto& [name, value] : start.setEnv) {
    if (value.empty()) {
      unsetenv(name.c_str());
    } else {
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
  if (start.sizeLimit) {
    const rlimit limit{*start.sizeLimit, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : start.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  // Reached only when execv fails; _exit skips the exit handlers and stream buffers copied from
  // the parent. WaitForEnd then answers "exit 121".
  _exit(121);
}

Child::~Child() {
  // Once status_ is set the child has been reaped and its pid may belong to another process, so it
  // must not be signalled.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (stderr_ >= 0) close(stderr_);
}

void Child::Signal(int signal) const { kill(pid_, signal); }

// Caught, or held back (as the game's launcher holds it until the game's own
// handler is set).
static bool TakesTerm(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    const bool blocked = line.rfind("SigBlk:", 0) == 0, caught = line.rfind("SigCgt:", 0) == 0;
    // Both labels are 7 characters long, and a hex mask follows. Signal n is bit n - 1, so
    // SIGTERM, 15, is 0x4000.
    if ((blocked || caught) && std::strtoull(line.c_str() + 7, nullptr, 16) & (1ull << (SIGTERM - 1))) return true;
  }
  return false;
}

bool Child::WaitUntilCatching() {
  for (auto until = Clock::now() + std::chrono::seconds(20); Clock::now() < until; std::this_thread::yield()) {
    if (TakesTerm(pid_)) return true;
    if (Ended()) return false;
  }
  return false;
}

// A child can be reaped only once, so the status is kept for later calls.
bool Child::Ended() {
  if (status_) return true;
  int status = 0;
  if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return false;
  status_ = status;
  return true;
}

std::string Child::WaitForEnd(std::chrono::milliseconds within) {
  // Ended is asked before the clock, so a child already gone is reported even with a zero wait.
  for (auto until = Clock::now() + within; !Ended(); std::this_thread::sleep_for(std::chrono::milliseconds(1))) {
    if (Clock::now() >= until) return "running";
  }
  return WIFEXITED(*status_) ? "exit " + std::to_string(WEXITSTATUS(*status_))
                             : "signal " + std::to_string(WTERMSIG(*status_));
}

std::string Child::Said() {
  char buffer[4096];
  // Stops at end of file or when the non-blocking pipe is empty; said_ keeps what earlier calls
  // read.
  for (ssize_t got; (got = read(stderr_, buffer, sizeof buffer)) > 0;) said_.append(buffer, size_t(got));
  return said_;
}

}  // namespace testsupport
