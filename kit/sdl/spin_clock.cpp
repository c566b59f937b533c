/*
 * Counts reads within one millisecond and decides when the caller must rest.
 */
#include "kit/sdl/spin_clock.h"

namespace kitsdl {

ClockAnswer SpinClock::Read(int64_t nowNs) {
  constexpr int64_t kNsPerMs = 1000000;
  auto ms = uint32_t(nowNs / kNsPerMs);
  if (ms != lastMs_) {
    lastMs_ = ms;
    readsThisMs_ = 1;
    return ClockAnswer{ms, 0};
  }
  if (++readsThisMs_ <= kReadsPerMsBeforeRest) return ClockAnswer{ms, 0};
  // Four reads at ms 7 return 7; the fifth returns 8, resting until 8000000 ns, and counts as the
  // first read of 8.
  lastMs_ = ms + 1;
  readsThisMs_ = 1;
  return ClockAnswer{ms + 1, (int64_t(ms) + 1) * kNsPerMs};
}

}  // namespace kitsdl
