#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kit/core/internal.h"

namespace kitlog {

static std::FILE* logFile = nullptr;

void Open() {
  if (logFile) return;
  logFile = std::fopen("Log.txt", "w");
  // The run goes on without a log; an old Log.txt left in place must not pass for this run's.
  if (!logFile) std::fprintf(stderr, "Log.txt cannot be written (%s): running without a log\n", std::strerror(errno));
}

void Close() {
  if (logFile) std::fclose(logFile);
  logFile = nullptr;
}

void Line(const char* format, ...) {
  if (!logFile) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(logFile, format, args);
  va_end(args);
  std::fputc('\n', logFile);
  std::fflush(logFile);  // a crash or an exit must not lose the last lines
}

}  // namespace kitlog
