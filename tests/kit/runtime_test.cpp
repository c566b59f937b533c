// The run-time pieces: both random generators, the sort and files by handle.
#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "tests/kit/kit_test_support.h"

namespace {

using Random31 = testsupport::DeviceTest;
using RandomDraws = testsupport::DeviceTest;

TEST_F(Random31, FollowsTheFixedSeedAndTheRunTimeFormula) {
  // First values from the seed 22695478, worked out with Python's big integers.
  const int expected[] = {1410184549, 672584604, 1915668986, 576821944, 167078712};
  for (int value : expected) EXPECT_EQ(random31(), value);

  // Then onwards by 128-bit arithmetic: state * (346 * 2^32 + 20021) + 1 mod 2^64.
  unsigned __int128 state = 22695478;
  const unsigned __int128 multiplier = (static_cast<unsigned __int128>(346) << 32) + 20021;
  // The five values above have already moved the generator on, so the model takes the same five
  // steps before the two are compared. The state is below 2^64 and the multiplier below 2^41, so
  // the product fits in 128 bits, and the mask then does the mod 2^64.
  for (int i = 0; i < 5; ++i) state = (state * multiplier + 1) & UINT64_MAX;
  for (int i = 0; i < 1000; ++i) {
    state = (state * multiplier + 1) & UINT64_MAX;
    // The answer is bits 32 to 62 of the state; dropping bit 63 keeps it from being negative.
    ASSERT_EQ(random31(), static_cast<int>((state >> 32) & 0x7fffffff)) << "draw " << i + 5;
  }
}

TEST_F(Random31, IsNotReseededByTheKit) {
  EXPECT_EQ(random31(), 1410184549);
  ASSERT_EQ(InitKit(), 0);
  EndKit();
  EXPECT_EQ(random31(), 672584604) << "the sequence goes on as if the kit had not started";
}

TEST_F(RandomDraws, StaysWithinZeroToNInclusive) {
  // 0 leaves one possible answer, and for INT_MAX the number of answers, n + 1, does not fit in an
  // int.
  for (int n : {0, 1, 2, 9, 999, INT_MAX}) {
    for (int i = 0; i < 2000; ++i) {
      int value = RandomUpTo(n);
      ASSERT_GE(value, 0) << "n " << n;
      ASSERT_LE(value, n) << "n " << n;
    }
  }
  EXPECT_EQ(RandomUpTo(-5), 0);
}

TEST_F(RandomDraws, EveryValueIsAboutEquallyLikely) {
  for (int n : {1, 2, 5}) {
    std::vector<int> counts(n + 1);
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[RandomUpTo(n)];
    // The range has n + 1 values because n itself counts. For n = 5 each should come up about
    // 10000 times, and the check allows 500 either way.
    double expected = static_cast<double>(draws) / (n + 1);
    for (int value = 0; value <= n; ++value)
      EXPECT_NEAR(counts[value], expected, expected * 0.05) << "n " << n << " value " << value;
  }
}

struct Keyed {
  int key;
  int id;
};
// The subtraction gives the right sign as long as it does not overflow, which holds for the keys
// here, 0 to 999.
int CompareKeys(const Keyed* a, const Keyed* b) { return a->key - b->key; }

TEST(SortWithComparator, OrdersByTheComparisonAndKeepsEveryItem) {
  const std::vector<std::vector<int>> cases = {
      {}, {5}, {2, 1}, {3, 3, 3}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {0, 999, 0, 500, 999, 1, 500, 2},
  };
  for (const std::vector<int>& keys : cases) {
    std::vector<Keyed> items;
    for (std::size_t i = 0; i < keys.size(); ++i) items.push_back({keys[i], static_cast<int>(i)});
    SortWithComparator(items.data(), items.size(), CompareKeys);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](auto& a, auto& b) { return a.key < b.key; }));
    std::vector<int> ids;
    for (const Keyed& item : items) {
      EXPECT_EQ(item.key, keys[item.id]) << "an item lost its key";
      ids.push_back(item.id);
    }
    // The ids are the items' starting positions, so once sorted they must read 0, 1, 2 and so on;
    // a lost or doubled item breaks the run. Equal keys may end up in either order.
    std::sort(ids.begin(), ids.end());
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], static_cast<int>(i));
  }
}

class FilesTest : public KitTest {};

TEST_F(FilesTest, ReadsSeeksAndStopsAtTheEnd) {
  WriteBytes("data.bin", std::string("0123456789\r\n\x1a\0z", 15));
  int file = FileOpenRead("data.bin");
  ASSERT_GE(file, 0);
  char buffer[32] = {};

  struct Step {
    long seek;
    int origin;
    long position;  // answered by the seek
    int count;
    std::string bytes;
  };
  // The steps share one file position, so their order matters: the first read leaves it at 4, the
  // seek by 2 goes to 6, and reading 3 ends at 9. The refused seek at the end leaves it at 1800,
  // so its read finds nothing, whereas position 0 would have given four bytes.
  const Step steps[] = {
      {0, kSeekFromStart, 0, 4, "0123"},
      {2, kSeekFromCurrent, 6, 3, "678"},
      {9, kSeekFromStart, 9, 32, std::string("9\r\n\x1a\0z", 6)},  // bytes as they are, short at the end
      {0, kSeekFromCurrent, 15, 8, ""},                            // at the end: nothing
      {-3, kSeekFromCurrent, 12, 2, std::string("\x1a\0", 2)},
      {250 * 7, kSeekFromStart, 250 * 7, 8, ""},                 // past the end: nothing
      {50, kSeekFromCurrent, 250 * 7 + 50, 8, ""},
      {-20, kSeekFromStart, -1, 4, ""},                          // refused: still past the end
  };
  for (const Step& step : steps) {
    EXPECT_EQ(FileSeek(file, step.seek, step.origin), step.position);
    // No byte of the file is '#', so counting those left shows how many the read did not touch.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    int got = FileRead(file, buffer, step.count);
    ASSERT_EQ(got, static_cast<int>(step.bytes.size())) << "after seeking to " << step.position;
    EXPECT_EQ(std::string(buffer, got), step.bytes);
    EXPECT_EQ(std::count(std::begin(buffer), std::end(buffer), '#'), 32 - got) << "bytes not read were changed";
  }
  EXPECT_EQ(FileClose(file), 0);
  EXPECT_NE(FileClose(file), 0) << "closed twice";
  EXPECT_LT(FileRead(file, buffer, 4), 0) << "read after close";
}

// A read that comes back short (a file cut short, or one that cannot be
// read at all) is named in the log once per open of the file, however many
// reads follow; the reads answer as before.
TEST_F(FilesTest, ShortAndFailedReadsAreNamedOncePerOpen) {
  WriteBytes("short.111", "0123456789");
  std::filesystem::create_symlink("/proc/self/mem", "mem.111");  // its byte 0 is never mapped
  auto lines = [this](const std::string& text) {
    std::string log = LogText();
    int count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  };
  char buffer[16];
  for (int open = 1; open <= 2; ++open) {
    int file = FileOpenRead("short.111");
    ASSERT_GE(file, 0);
    EXPECT_EQ(FileRead(file, buffer, 4), 4);
    EXPECT_EQ(lines("cannot read"), open - 1) << "a whole read is no failure";
    EXPECT_EQ(FileRead(file, buffer, 8), 6);
    EXPECT_EQ(FileSeek(file, 250, kSeekFromStart), 250);
    // Short as well, but the read before it was already logged for this open, so the count below
    // stays at one line per open.
    EXPECT_EQ(FileRead(file, buffer, 8), 0);
    FileClose(file);
    EXPECT_EQ(lines("cannot read \"short.111\" at byte 4: only 6 of the 8 bytes asked are in the file"), open);
    EXPECT_EQ(lines("cannot read"), open) << LogText();
  }
  int file = FileOpenRead("mem.111");
  ASSERT_GE(file, 0) << LogText();
  EXPECT_EQ(FileRead(file, buffer, 4), -1);
  EXPECT_EQ(FileRead(file, buffer, 4), -1);
  FileClose(file);
  EXPECT_EQ(lines("cannot read \"mem.111\" at byte 0: Input/output error"), 1) << LogText();
}

TEST_F(FilesTest, RefusesFilesItDidNotOpen) {
  EXPECT_EQ(FileOpenRead("missing.111"), -1);
  EXPECT_NE(LogText().find("missing.111"), std::string::npos) << LogText();
  char buffer[4];
  // 0, 1 and 2 are open descriptors in an ordinary process, so the kit has to check handles
  // against the files it opened itself instead of passing them on.
  for (int handle : {-1, 0, 1, 2, 999}) {
    EXPECT_LT(FileRead(handle, buffer, 4), 0) << handle;
    EXPECT_LT(FileSeek(handle, 0, kSeekFromStart), 0) << handle;
    EXPECT_NE(FileClose(handle), 0) << handle;  // never the process's own streams
  }
}

TEST_F(FilesTest, BackslashesNameFolders) {
  std::filesystem::create_directory("varnholt");
  WriteBytes("varnholt/x.txt", "abc");
  int file = FileOpenRead("varnholt\\x.txt");
  ASSERT_GE(file, 0);
  char buffer[4];
  EXPECT_EQ(FileRead(file, buffer, 4), 3);
  FileClose(file);
}

}  // namespace
