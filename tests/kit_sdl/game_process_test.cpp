// The real game as a process: signals from the first moment its own code
// runs until it has closed, a file-size limit, a Log.txt that cannot be
// written and a display that goes away. Each run ends as a close does, its
// last line in Log.txt saying how and with which status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The game in the working folder (every data file missing costs nothing), on
// SDL's dummy video driver unless a display is named.
testsupport::ChildStart GameStart(const std::string& display = "") {
  testsupport::ChildStart start;
  start.setEnv = {{"SDL_VIDEODRIVER", display.empty() ? "dummy" : ""},
                  {"DISPLAY", display},
                  {"SDL_AUDIODRIVER", "dummy"}};
  return start;
}

using Game = testsupport::Child;

std::string LastLine(const std::string& text) {
  std::string body = text.ends_with('\n') ? text.substr(0, text.size() - 1) : text;
  return body.substr(body.rfind('\n') + 1);
}

size_t Count(const std::string& text, const std::string& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

// A signal at any moment from the launcher's first line on, through the game's
// loading of its libraries (some 30 ms), the start of SDL and the window and
// into the title's wait, ends the run cleanly.
TEST(GameProcess, ASignalAtAnyMomentOfTheStartEndsTheRunCleanly) {
  struct Case {
    int signal;
    const char* line;
  };
  const Case cases[] = {
      {SIGTERM, "SIGTERM received: exit status 0"},
      {SIGINT, "SIGINT received (Ctrl-C): exit status 0"},
      {SIGHUP, "terminal hung up (SIGHUP): exit status 0"},
  };
  testsupport::ScratchFolder folder;
  for (const Case& c : cases) {
    for (auto after : {0ms, 1ms, 3ms, 10ms, 30ms, 100ms, 300ms}) {
      SCOPED_TRACE(std::string(strsignal(c.signal)) + " " + std::to_string(after.count()) + " ms in");
      Game game(GAME_PROGRAM, GameStart());
      ASSERT_TRUE(game.WaitUntilCatching());
      std::this_thread::sleep_for(after);
      game.Signal(c.signal);
      EXPECT_EQ(game.WaitForEnd(), "exit 0") << game.Said();
      EXPECT_EQ(LastLine(testsupport::ReadWholeFile("Log.txt")), c.line);
    }
  }
}

// Signals that keep coming, through the start and then all through the close,
// change nothing after the first.
TEST(GameProcess, SignalsDuringTheCloseChangeNothing) {
  testsupport::ScratchFolder folder;
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    Game game(GAME_PROGRAM, GameStart());
    ASSERT_TRUE(game.WaitUntilCatching());
    for (auto until = Clock::now() + 20s; !game.Ended() && Clock::now() < until;) {
      game.Signal(signal);
      std::this_thread::sleep_for(200us);
    }
    EXPECT_EQ(game.WaitForEnd(0ms), "exit 0");
    EXPECT_EQ(Count(testsupport::ReadWholeFile("Log.txt"), "exit status"), 1u);
  }
}

// Started under nohup, the game goes on through a hang-up; a kill still ends it.
TEST(GameProcess, AHangUpIgnoredAtTheStartStaysIgnored) {
  testsupport::ScratchFolder folder;
  testsupport::ChildStart nohup = GameStart();
  nohup.hangUpIgnored = true;
  Game game(GAME_PROGRAM, nohup);
  ASSERT_TRUE(game.WaitUntilCatching());
  game.Signal(SIGHUP);
  EXPECT_EQ(game.WaitForEnd(500ms), "running");
  game.Signal(SIGTERM);
  EXPECT_EQ(game.WaitForEnd(), "exit 0");
  EXPECT_EQ(LastLine(testsupport::ReadWholeFile("Log.txt")), "SIGTERM received: exit status 0");
}

// A Log.txt that cannot be written (a FIFO with no reader, a file-size limit)
// is said once on stderr and the game runs on without it, neither hanging in
// the open nor killed by the first write.
TEST(GameProcess, ALogThatCannotBeWrittenIsSaidAndTheGameRunsOn) {
  struct Case {
    const char* name;
    testsupport::ChildStart start;
    bool fifo;
    const char* reason;
  };
  testsupport::ChildStart limited = GameStart();
  limited.sizeLimit = 0;
  const Case cases[] = {
      {"fifo", GameStart(), true, "No such device or address"},
      {"size limit", limited, false, "File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchFolder folder;
    if (c.fifo) {
      ASSERT_EQ(mkfifo("Log.txt", 0600), 0);
    }
    Game game(GAME_PROGRAM, c.start);
    ASSERT_TRUE(game.WaitUntilCatching());
    EXPECT_EQ(game.WaitForEnd(500ms), "running");
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForEnd(), "exit 0");
    EXPECT_EQ(game.Said(),
              std::string("Log.txt cannot be written (") + c.reason + "): running without a log\n");
    struct stat log;
    EXPECT_TRUE(lstat("Log.txt", &log) == 0 && S_ISFIFO(log.st_mode) == c.fifo);
  }
}

// Xlib ends the process when its X server goes away: the log says so last,
// with the status, and says the display mode and scale once before.
TEST(GameProcess, ADisplayThatGoesAwayIsTheLogsLastLine) {
  testsupport::ScratchFolder folder;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t server = fork();
  ASSERT_GE(server, 0);
  if (server == 0) {
    close(pipeFds[0]);
    const std::string fd = std::to_string(pipeFds[1]);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(121);
  }
  close(pipeFds[1]);
  std::string number;
  char byte;
  while (read(pipeFds[0], &byte, 1) == 1 && byte != '\n') number += byte;
  close(pipeFds[0]);
  ASSERT_FALSE(number.empty()) << "Xvfb (Debian's xvfb) did not start";

  Game game(GAME_PROGRAM, GameStart(":" + number));
  std::string log;
  for (auto until = Clock::now() + 20s; Clock::now() < until && !game.Ended(); std::this_thread::sleep_for(5ms)) {
    log = testsupport::ReadWholeFile("Log.txt");
    if (log.find("audio driver") != std::string::npos) break;
  }
  std::this_thread::sleep_for(300ms);  // the window shown and settled at its size
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  EXPECT_EQ(game.WaitForEnd(), "exit 1");
  log = testsupport::ReadWholeFile("Log.txt");
  EXPECT_EQ(LastLine(log), "the display went away: exit status 1") << log;
  EXPECT_EQ(Count(log, "display mode"), 1u) << log;
  EXPECT_EQ(Count(log, ": scale "), 1u) << log;
}

}  // namespace
