#include "kit/core/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace kitfile {

int OpenOutput(const std::string& path) {
  // O_NONBLOCK makes a FIFO with no reader fail with ENXIO instead of
  // waiting for one for ever.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  // What was opened (a file, a pipe with a reader, a terminal) is written
  // as usual: a reader that is slow to read must not fail the write.
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

bool WriteOutput(const std::string& path, std::string_view bytes) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ignored;  // a folder that cannot be made fails the open
  if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
  int fd = OpenOutput(path);
  if (fd < 0) return false;
  bool written = true;
  for (size_t done = 0; written && done < bytes.size();) {
    ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    written = wrote > 0;
    if (written) done += static_cast<size_t>(wrote);
  }
  return close(fd) == 0 && written;
}

}  // namespace kitfile
