// The replay program's exit status when a picture, state or hash it was asked
// for cannot be written: named on stderr, and the run fails.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/device_test.h"
#include "tests/support/files.h"

namespace {

using ReplayTest = testsupport::DeviceTest;

// Runs replay in the test's folder (no game data: every picture is missing,
// which costs nothing) and answers its exit status; -1 when it was killed,
// 124 when it still ran after a minute. `shell` wraps the command: "%s" is
// replay with its arguments.
int RunReplay(const std::string& script, const std::string& options, const std::string& shell = "%s >out.txt") {
  testsupport::WriteWholeFile("keys.txt", script);
  const std::string replay = "timeout 60 " + std::string(REPLAY_PROGRAM) + " keys.txt " + options;
  std::string command = shell;
  command.replace(command.find("%s"), 2, replay);
  const int status = std::system(("(" + command + ") 2>err.txt").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ReplayTest, EveryOutputWrittenKeepsTheRunsStatus) {
  ASSERT_EQ(RunReplay("limit 3000\nframe 1 png shots/f1.png\nframe 1 state states/f1.txt\n",
                      "--png-every 5 every --png-last last.png --state state.txt --hash-last hash.txt"),
            0)
      << testsupport::ReadWholeFile("err.txt");
  for (const char* written : {"shots/f1.png", "states/f1.txt", "every/f000005.png", "last.png", "state.txt", "hash.txt"})
    EXPECT_TRUE(std::filesystem::exists(written)) << written;
  EXPECT_EQ(testsupport::ReadWholeFile("err.txt"), "");
}

TEST_F(ReplayTest, AnOutputThatCannotBeWrittenIsNamedAndFailsTheRun) {
  struct Case {
    const char* what;
    const char* script;
    const char* options;
    const char* named;
  };
  // /dev/full takes the open and fails the write; "file" is a file, not a
  // folder; "fifo" has no reader, so the open must fail rather than wait.
  const Case cases[] = {
      {"frame png, fifo", "frame 1 png fifo\n", "", "fifo"},
      {"png-last, fifo", "", "--png-last fifo", "fifo"},
      {"frame state, fifo", "frame 1 state fifo\n", "", "fifo"},
      {"state, fifo", "", "--state fifo", "fifo"},
      {"hash, fifo", "", "--hash-last fifo", "fifo"},
      {"frame png, full disk", "frame 1 png /dev/full\n", "", "/dev/full"},
      {"frame png, under a file", "frame 1 png file/f1.png\n", "", "file/f1.png"},
      {"png-last, full disk", "", "--png-last /dev/full", "/dev/full"},
      {"png-last, under a file", "", "--png-last file/last.png", "file/last.png"},
      {"png-every, under a file", "", "--png-every 5 file", "file/f000005.png"},
      {"frame state, full disk", "frame 1 state /dev/full\n", "", "/dev/full"},
      {"state, full disk", "", "--state /dev/full", "/dev/full"},
      {"hash, full disk", "", "--hash-last /dev/full", "/dev/full"},
  };
  testsupport::WriteWholeFile("file", "x");
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunReplay(std::string("limit 3000\n") + c.script, c.options), 3);
    const std::string errors = testsupport::ReadWholeFile("err.txt");
    EXPECT_NE(errors.find("cannot write"), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
    EXPECT_NE(testsupport::ReadWholeFile("out.txt").find("script ended after"), std::string::npos)
        << "the run goes on to its end";
  }
}

// Outputs that do take the bytes: a FIFO with a reader, a pipe through
// /dev/stdout. The state written either way is the one written to a file.
TEST_F(ReplayTest, APipeWithAReaderTakesItsOutput) {
  ASSERT_EQ(RunReplay("limit 3000\n", "--state file.txt"), 0);
  const std::string state = testsupport::ReadWholeFile("file.txt");
  ASSERT_NE(state, "");
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  EXPECT_EQ(RunReplay("limit 3000\n", "--state fifo", "cat fifo >from-fifo.txt & %s >out.txt; wait"), 0)
      << testsupport::ReadWholeFile("err.txt");
  EXPECT_EQ(testsupport::ReadWholeFile("from-fifo.txt"), state);
  EXPECT_EQ(RunReplay("limit 3000\n", "--state /dev/stdout", "%s | cat >from-pipe.txt"), 0)
      << testsupport::ReadWholeFile("err.txt");
  EXPECT_EQ(testsupport::ReadWholeFile("from-pipe.txt"), state + "script ended after 24 frames, 2540 ms\n");
}

// A Log.txt that cannot be written is said once and costs nothing else; a
// result line lost on a full stdout is a failed write: named, and the run fails.
TEST_F(ReplayTest, LostLinesAreSaidAndLostOutputsFailTheRun) {
  struct Case {
    const char* what;
    const char* options;
    const char* shell;
    int status;
    std::vector<std::string> said;  // stderr, line by line
  };
  const Case cases[] = {
      {"Log.txt a fifo", "", "mkfifo Log.txt && %s >out.txt", 0,
       {"Log.txt cannot be written (No such device or address): running without a log"}},
      {"stdout full", "", "%s >/dev/full", 3, {"cannot write stdout"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::ScratchFolder folder;
    EXPECT_EQ(RunReplay("limit 3000\n", c.options, c.shell), c.status);
    std::string said;
    for (const std::string& line : c.said) said += line + "\n";
    EXPECT_EQ(testsupport::ReadWholeFile("err.txt"), said);
  }
}

// Into a pipe whose reader has gone (`true` reads nothing and ends at once),
// the result line is lost: said, and the run fails, never killed by SIGPIPE.
TEST_F(ReplayTest, APipeWhoseReaderHasGoneFailsTheRun) {
  testsupport::ScratchFolder folder;
  RunReplay("limit 3000\n", "", "{ %s; echo $? >status.txt; } | true");
  EXPECT_EQ(testsupport::ReadWholeFile("status.txt"), "3\n");
  EXPECT_EQ(testsupport::ReadWholeFile("err.txt"), "cannot write stdout\n");
}

// A kill ends a long run at once, as it ends any program that does not
// catch it: the sound library that starts with the kit must not take it.
TEST_F(ReplayTest, AKillEndsALongRun) {
  testsupport::ScratchFolder folder;
  testsupport::WriteWholeFile("keys.txt", "limit 1000000000\nat 2000 tap RETURN\nat 9000 tap RETURN\n");
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    testsupport::ChildStart start;
    start.arguments = {"keys.txt"};
    testsupport::Child replay(REPLAY_PROGRAM, start);
    // Once the audio has opened the run is well under way.
    for (int wait = 0; wait < 2000 && testsupport::ReadWholeFile("Log.txt").find("audio driver") == std::string::npos;
         ++wait) {
      usleep(10000);
    }
    replay.Signal(signal);
    EXPECT_EQ(replay.WaitForEnd(std::chrono::seconds(10)), "signal " + std::to_string(signal));
  }
}

// Past a file-size limit every write fails (Log.txt's too): each output is
// named and the run fails, never killed by the limit.
TEST_F(ReplayTest, AFileSizeLimitFailsTheWritesAndNeverKills) {
  testsupport::WriteWholeFile("keys.txt", "limit 3000\nframe 1 state states/f1.txt\n");
  testsupport::ChildStart start;
  start.arguments = {"keys.txt", "--state", "state.txt", "--png-last", "last.png"};
  start.sizeLimit = 0;
  testsupport::Child replay(REPLAY_PROGRAM, start);
  EXPECT_EQ(replay.WaitForEnd(), "exit 3");
  EXPECT_EQ(replay.Said(),
            "Log.txt cannot be written (File too large): running without a log\n"
            "cannot write states/f1.txt\ncannot write last.png\ncannot write state.txt\n");
}

}  // namespace
