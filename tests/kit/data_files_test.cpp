// What the kit does with data files that are not files: a FIFO, a folder or a
// device in place of a picture, a sound, the music or the scenario file, and
// a Log.txt that cannot be written.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

// A folder named Log.txt cannot be written even by root: the run says so
// once on stderr and goes on.
using LogFile = testsupport::DeviceTest;

TEST_F(LogFile, ThatCannotBeWrittenIsReportedOnceAndTheRunGoesOn) {
  std::filesystem::create_directory("Log.txt");

  testing::internal::CaptureStderr();
  EXPECT_EQ(InitKit(), 0);
  LoadImageTiles("missing.bmp", 1, 1, 1, 8, 8, nullptr, 0);  // would be a log line
  EXPECT_EQ(FileOpenRead("missing.111"), -1);
  EndKit();
  const std::string said = testing::internal::GetCapturedStderr();

  const std::string line = "Log.txt cannot be written (Is a directory): running without a log\n";
  EXPECT_EQ(said, line);
}

}  // namespace
