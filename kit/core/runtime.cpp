// The run-time pieces the game reaches directly: its two random generators
// and reading files by handle.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "kit/core/core.h"
#include "kit/core/device.h"
#include "kit/core/internal.h"

using namespace kitcore;

FileObserver kitcore::fileObserver = nullptr;
RandomObserver kitcore::randomObserver = nullptr;

// Seeded once, the same way in every run (low word 1 * 22695477 + 1), and
// never again, so a run's first dissolve always takes the same order.
constexpr uint64_t kRandom31Seed = 22695478u;
static uint64_t random31State = kRandom31Seed;

int random31() {
  NoteCall(KitCall::Random31);
  random31State = random31State * ((346ull << 32) + 20021u) + 1u;
  return static_cast<int>((random31State >> 32) & 0x7fffffff);
}

// splitmix64: small, fast and good enough to draw fair dice from.
static uint64_t diceState = 0;
static bool diceSeeded = false;

static uint64_t NextDice() {
  if (!diceSeeded) {
    diceState = kitdevice::RandomSeed();
    diceSeeded = true;
  }
  uint64_t z = (diceState += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

static int DrawUpTo(int n) {
  if (n <= 0) return 0;
  uint64_t range = static_cast<uint64_t>(n) + 1;
  // Draws at or above the last whole multiple of the range would favour
  // the low values: draw again instead.
  uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  uint64_t draw;
  do draw = NextDice();
  while (draw >= limit);
  return static_cast<int>(draw % range);
}

int RandomUpTo(int n) {
  NoteCall(KitCall::RandomUpTo);
  int answer = DrawUpTo(n);
  return randomObserver ? randomObserver(n, answer) : answer;
}

// Only descriptors this kit opened may be read or closed through it.
struct OpenFile {
  std::string path;
  bool readFailed = false;  // logged once per open: the game opens the file for every record
};
static std::map<int, OpenFile> openFiles;

// The game reads fixed-size records, so a read that comes back short means
// the file is cut short or cannot be read.
static void NoteFailedRead(OpenFile& file, long long at, int done, int count, int error) {
  if (file.readFailed) return;
  file.readFailed = true;
  if (error != 0) {
    kitlog::Line("cannot read \"%s\" at byte %lld: %s", file.path.c_str(), at, std::strerror(error));
  } else {
    kitlog::Line("cannot read \"%s\" at byte %lld: only %d of the %d bytes asked are in the file",
                 file.path.c_str(), at, done, count);
  }
}

int FileOpenRead(const char* name) {
  NoteCall(KitCall::FileOpenRead, name);
  std::string path = MapPath(name);
  std::string why;
  int handle = OpenDataFile(path, why);
  if (handle < 0) {
    kitlog::Line("cannot open \"%s\": %s", path.c_str(), why.c_str());
    return -1;
  }
  openFiles[handle] = OpenFile{path};
  if (fileObserver) fileObserver(FileEvent::Opened, handle, 0, path.c_str());
  return handle;
}

long FileSeek(int handle, long offset, int origin) {
  NoteCall(KitCall::FileSeek);
  if (!openFiles.count(handle)) return -1;
  int whence;
  if (origin == kSeekFromStart) {
    whence = SEEK_SET;
    if (fileObserver) fileObserver(FileEvent::SeekFromStart, handle, offset, nullptr);
  } else if (origin == kSeekFromCurrent) {
    whence = SEEK_CUR;
  } else {
    return -1;
  }
  return static_cast<long>(lseek(handle, offset, whence));
}

int FileRead(int handle, void* buffer, int count) {
  NoteCall(KitCall::FileRead);
  auto file = openFiles.find(handle);
  if (file == openFiles.end() || !buffer || count < 0) return -1;
  // Where the read began, worked out only for a failure's line.
  auto startedAt = [handle](int done) { return static_cast<long long>(lseek(handle, 0, SEEK_CUR)) - done; };
  int done = 0;
  while (done < count) {
    ssize_t got = read(handle, static_cast<char*>(buffer) + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      NoteFailedRead(file->second, startedAt(done), done, count, error);
      return done > 0 ? done : -1;
    }
    if (got == 0) break;
    done += static_cast<int>(got);
  }
  if (done < count) NoteFailedRead(file->second, startedAt(done), done, count, 0);
  return done;
}

int FileClose(int handle) {
  NoteCall(KitCall::FileClose);
  if (!openFiles.erase(handle)) return -1;
  if (fileObserver) fileObserver(FileEvent::Closed, handle, 0, nullptr);
  return close(handle);
}

void kitcore::ResetRunTime() {
  random31State = kRandom31Seed;
  diceSeeded = false;
  for (const auto& open : openFiles) close(open.first);
  openFiles.clear();
}
