// A program run as a child process, for tests of how a process meets
// signals, limits and its outputs: started with the signals a shell's
// foreground job has, its stderr kept, waited for with a bound.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct ChildStart {
  std::vector<std::string> arguments;                        // after the program
  std::vector<std::pair<std::string, std::string>> setEnv;   // an empty value unsets it
  bool hangUpIgnored = false;                                // as nohup starts it
  std::optional<rlim_t> sizeLimit;                           // RLIMIT_FSIZE in bytes
  std::string stdoutPath = "/dev/null";
};

// Runs in the working folder. Killed when still running at the end.
class Child {
 public:
  Child(const std::string& program, const ChildStart& start);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  void Signal(int signal) const;
  // True once the child catches SIGTERM or holds it back (a program that
  // handles signals has set its handlers, or its launcher has blocked them);
  // waits at most 20 s, false when it ended first.
  bool WaitUntilCatching();
  bool Ended();
  // "exit N" or "signal N"; "running" when it did not end in time.
  std::string WaitForEnd(std::chrono::milliseconds within = std::chrono::seconds(60));
  // What it wrote to stderr so far.
  std::string Said();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  int stderr_ = -1;
  std::string said_;
};

}  // namespace testsupport
