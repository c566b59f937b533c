#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/core/internal.h"
#include "kit/core/output_file.h"

namespace kitlog {

static std::FILE* logFile = nullptr;

// The one line a player starting the game from a terminal sees when the log
// is lost (a folder in its place, a full disk); the run goes on without it.
static void SayLost(int error) {
  std::fprintf(stderr, "Log.txt cannot be written (%s): running without a log\n", std::strerror(error));
}

static const char* ending = nullptr;  // how the run ends, as the kit knows it

// The last line of every run that ends by exit(): how, and the status.
static void SayEnding(int status, void*) {
  if (!logFile) return;
  Line("%s: exit status %d", ending ? ending : "the program ended", status);
  Close();
}

void Open() {
  static const bool sayingEnding = on_exit(SayEnding, nullptr) == 0;
  (void)sayingEnding;
  Close();
  ending = nullptr;
  int fd = kitfile::OpenOutput("Log.txt");
  logFile = fd >= 0 ? fdopen(fd, "w") : nullptr;
  // An old Log.txt left in place must not pass for this run's.
  if (!logFile) {
    SayLost(errno);
    if (fd >= 0) close(fd);
  }
}

void NoteEnding(const char* how) { ending = how; }

void Close() {
  if (!logFile) return;
  std::FILE* file = logFile;
  logFile = nullptr;
  if (std::fclose(file) != 0) SayLost(errno);
}

void Line(const char* format, ...) {
  if (!logFile) return;
  va_list args;
  va_start(args, format);
  bool written = std::vfprintf(logFile, format, args) >= 0;
  va_end(args);
  written = written && std::fputc('\n', logFile) != EOF;
  // Flushed at once: a crash or an exit must not lose the last lines.
  if (written && std::fflush(logFile) == 0) return;
  SayLost(errno);
  std::fclose(logFile);  // what it still holds cannot be written either
  logFile = nullptr;
}

// ---- stderr into the log ---------------------------------------------------

static int stderrCopy = -1;  // the real stderr while it is taken
static int captured = -1;    // what was written meanwhile

void BeginStderrCapture() {
  if (!logFile || captured >= 0) return;  // without a log it stays on the terminal
  std::fflush(stderr);
  captured = memfd_create("stderr", MFD_CLOEXEC);
  stderrCopy = captured >= 0 ? fcntl(2, F_DUPFD_CLOEXEC, 3) : -1;
  if (stderrCopy < 0 || dup2(captured, 2) < 0) {
    if (stderrCopy >= 0) close(stderrCopy);
    if (captured >= 0) close(captured);
    stderrCopy = captured = -1;
  }
}

void EndStderrCapture(const char* during) {
  if (captured < 0) return;
  std::fflush(stderr);
  dup2(stderrCopy, 2);
  close(stderrCopy);
  constexpr size_t kMostKept = 64 * 1024;  // a library in a loop must not fill the log
  std::string text(kMostKept, '\0');
  ssize_t got = pread(captured, text.data(), text.size(), 0);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  close(captured);
  stderrCopy = captured = -1;
  if (text.find_first_not_of("\n") == std::string::npos) return;
  if (!logFile) {  // lost while they were taken: they belong on the terminal after all
    std::fwrite(text.data(), 1, text.size(), stderr);
    return;
  }
  Line("stderr while %s:", during);
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) Line("  %.*s", static_cast<int>(end - start), text.data() + start);
    start = end + 1;
  }
}

}  // namespace kitlog
