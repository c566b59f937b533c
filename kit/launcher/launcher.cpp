// The program players start. The game proper loads its libraries for some
// 30 ms before its first line runs, and a kill or a hang-up meanwhile would
// end it with no word. This one loads almost nothing: it holds SIGINT,
// SIGTERM and SIGHUP back and starts the game beside it. A held signal
// stays pending across exec, so it reaches the game's own handlers once they
// are set, and the run ends as a close does.
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

constexpr char kGameProgram[] = "varnholt-game";
constexpr int kCannotStart = 127;  // as a shell says of a program it cannot run

int main(int, char** argv) {
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signal);
  sigprocmask(SIG_BLOCK, &ending, nullptr);

  // Beside this program, wherever it was started from.
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string game = kGameProgram;
  if (length > 0) {
    std::string path(self, static_cast<std::size_t>(length));
    game = path.substr(0, path.rfind('/') + 1) + kGameProgram;
  }
  execv(game.c_str(), argv);
  std::fprintf(stderr, "cannot start %s: %s\n", game.c_str(), std::strerror(errno));
  return kCannotStart;
}
