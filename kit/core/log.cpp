#include <cstdarg>
#include <cstdio>

#include "kit/core/internal.h"

namespace kitlog {

static std::FILE* logFile = nullptr;

void Open() {
  if (logFile) return;
  logFile = std::fopen("Log.txt", "w");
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
