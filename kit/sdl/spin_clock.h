// The millisecond clock's rule for the game's spinning waits: a read that
// comes again and again within one millisecond rests until the next one, so
// a wait that spins on the clock costs one wake-up per millisecond instead of
// a whole core, and still ends on time.
#pragma once

#include <cstdint>

namespace kitsdl {

// A spinning wait ends with a few reads in one millisecond (the town loop's
// key poll, its frame wait and its stamp make three): that many answers per
// millisecond come at once, and only the next one rests, so a stamp is never
// pushed a millisecond late.
constexpr int kReadsPerMsBeforeRest = 4;

struct ClockAnswer {
  uint32_t ms;          // what GetClockMs answers
  int64_t restUntilNs;  // sleep until then before answering; 0: answer at once
};

class SpinClock {
 public:
  // `nowNs` counts from the clock's start.
  ClockAnswer Read(int64_t nowNs);

 private:
  uint32_t lastMs_ = UINT32_MAX;
  int readsThisMs_ = 0;
};

}  // namespace kitsdl
