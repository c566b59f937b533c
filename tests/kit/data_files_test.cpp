// What the kit does with data files that are not files: a FIFO, a folder or a
// device in place of a picture, a sound, the music or the scenario file; a
// Log.txt that cannot be written, and what libraries say on stderr.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kit/core/internal.h"
#include "kit/kit.h"
#include "tests/kit/kit_test_support.h"

namespace {

class DataFilesTest : public KitTest {};

// Each is refused at once, named in the log, and nothing waits on it: a FIFO
// with no writer would block an ordinary open for good, and /dev/zero never ends.
TEST_F(DataFilesTest, OnlyRegularFilesAreOpenedAndNothingBlocks) {
  struct Case {
    const char* kind;
    const char* file;
    const char* reason;
  };
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  std::filesystem::create_directory("folder");
  std::filesystem::create_symlink("/dev/zero", "zero");
  const Case cases[] = {
      {"fifo", "fifo", "not a regular file"},
      {"folder", "folder", "a folder, not a file"},
      {"/dev/zero", "zero", "not a regular file"},
  };
  for (const Case& c : cases) {
    const std::string named = std::string("\"") + c.file + "\": " + c.reason;
    ImageHandle handle = 55;
    EXPECT_NE(LoadImageTiles(c.file, 1, 1, 1, 8, 8, &handle, 0), 0) << c.kind;
    EXPECT_EQ(handle, 55) << c.kind;
    EXPECT_NE(LogText().find("cannot load picture " + named), std::string::npos) << c.kind << "\n" << LogText();
    EXPECT_EQ(LoadSoundClip(c.file, 3, -1), kSoundLoadFailed) << c.kind;
    EXPECT_NE(LogText().find("cannot load sound " + named), std::string::npos) << c.kind << "\n" << LogText();
    EXPECT_NE(StartMusic(c.file, 3), 0) << c.kind;
    EXPECT_NE(LogText().find("cannot load music " + named), std::string::npos) << c.kind << "\n" << LogText();
    EXPECT_EQ(FileOpenRead(c.file), -1) << c.kind;
    EXPECT_NE(LogText().find("cannot open " + named), std::string::npos) << c.kind << "\n" << LogText();
  }
}

// A Log.txt that cannot be opened (a folder, even for root) or cannot take a
// line (a full disk): the run says so once on stderr and goes on.
using LogFile = testsupport::DeviceTest;

TEST_F(LogFile, ThatCannotBeWrittenIsReportedOnceAndTheRunGoesOn) {
  struct Case {
    const char* kind;
    void (*make)();
    const char* reason;
  };
  const Case cases[] = {
      {"folder", [] { std::filesystem::create_directory("Log.txt"); }, "Is a directory"},
      {"full disk", [] { std::filesystem::create_symlink("/dev/full", "Log.txt"); }, "No space left on device"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("Log.txt");
    c.make();
    testing::internal::CaptureStderr();
    EXPECT_EQ(InitKit(), 0) << c.kind;
    LoadImageTiles("missing.bmp", 1, 1, 1, 8, 8, nullptr, 0);  // would be a log line
    EXPECT_EQ(FileOpenRead("missing.111"), -1) << c.kind;
    EndKit();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, std::string("Log.txt cannot be written (") + c.reason + "): running without a log\n") << c.kind;
  }
}

// What a library writes to stderr while the kit holds it goes into the log,
// each line under one heading, and the terminal sees none of it; without a
// log it stays on the terminal, where it is not lost.
TEST_F(LogFile, StderrWhileTakenGoesIntoTheLog) {
  auto noisyStretch = [] {
    kitlog::BeginStderrCapture();
    std::fprintf(stderr, "one\n");
    ASSERT_EQ(write(2, "two\n\nthree", 10), 10);  // no line end at the end
    kitlog::EndStderrCapture("testing");
    std::fprintf(stderr, "after\n");
  };
  kitlog::Open();
  testing::internal::CaptureStderr();
  noisyStretch();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "after\n");
  kitlog::Close();
  EXPECT_EQ(testsupport::ReadWholeFile("Log.txt"), "stderr while testing:\n  one\n  two\n  three\n");

  // A quiet stretch adds nothing.
  kitlog::Open();
  kitlog::BeginStderrCapture();
  kitlog::EndStderrCapture("testing");
  kitlog::Close();
  EXPECT_EQ(testsupport::ReadWholeFile("Log.txt"), "");

  std::filesystem::remove("Log.txt");
  std::filesystem::create_directory("Log.txt");
  testing::internal::CaptureStderr();
  kitlog::Open();
  noisyStretch();
  kitlog::Close();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Log.txt cannot be written (Is a directory): running without a log\none\ntwo\n\nthreeafter\n");
}

}  // namespace
