// Opening the game's data files: only regular files, never blocking on open
// (a FIFO in place of a picture would hang the game for good), and read with
// a bound (a device such as /dev/zero never ends).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kit/core/core.h"

namespace kitcore {

int OpenDataFile(const std::string& path, std::string& why) {
  int handle = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (handle < 0) {
    why = errno == ENOENT ? "file not found" : std::strerror(errno);
    return -1;
  }
  struct stat info;
  if (fstat(handle, &info) != 0) {
    why = std::strerror(errno);
    close(handle);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    why = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
    close(handle);
    return -1;
  }
  // Reads of a regular file never block, but nothing after the open should
  // see a flag it did not ask for.
  fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
  return handle;
}

bool ReadDataFile(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes,
                  std::string& why) {
  bytes.clear();
  int handle = OpenDataFile(path, why);
  if (handle < 0) return false;
  struct stat info;
  bool ok = fstat(handle, &info) == 0;
  if (ok && static_cast<uint64_t>(info.st_size) > maxBytes) {
    why = "larger than the " + std::to_string(maxBytes) + " bytes such a file may hold";
    ok = false;
  }
  if (ok) {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t got = read(handle, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    // A file that shrank while being read keeps what was there.
    bytes.resize(done);
    if (bytes.empty()) {
      why = "empty file";
      ok = false;
    }
  }
  close(handle);
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace kitcore
