// The floor for a waiting game: a program that does nothing but wake at
// every millisecond, as the kit's clock does while the game spins on it.
// The benchmark measures its CPU beside the game's idle town.
//   clock_floor SECONDS
#include <time.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  int64_t next = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
  int64_t end = next + int64_t(seconds) * 1000000000;
  next -= next % 1000000;
  while (next < end) {
    next += 1000000;  // the start of the next millisecond
    timespec until{time_t(next / 1000000000), long(next % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
  }
  return 0;
}
