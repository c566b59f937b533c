// The replay program's exit status when a picture, state or hash it was asked
// for cannot be written: named on stderr, and the run fails.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/device_test.h"
#include "tests/support/files.h"

namespace {

using ReplayTest = testsupport::DeviceTest;

// Runs replay in the test's folder (no game data: every picture is missing,
// which costs nothing) and answers its exit status.
int RunReplay(const std::string& script, const std::string& options) {
  testsupport::WriteWholeFile("keys.txt", script);
  const std::string command = std::string(REPLAY_PROGRAM) + " keys.txt " + options + " >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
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
  // /dev/full takes the open and fails the write; "file" is a file, not a folder.
  const Case cases[] = {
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

}  // namespace
