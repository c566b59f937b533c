// The SDL device's clock rule for spinning waits, on simulated time.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kit/sdl/spin_clock.h"

namespace {

constexpr int64_t kNsPerUs = 1000;
constexpr int64_t kNsPerMs = 1000000;

TEST(SpinClock, RepeatedReadsInOneMillisecondRestUntilTheNext) {
  struct Read {
    int64_t atUs;
    uint32_t ms;
    int64_t restUntilUs;  // 0: answered at once
  };
  const Read reads[] = {
      {1000'100, 1000, 0},
      {1000'200, 1000, 0},
      {1000'300, 1000, 0},
      {1000'400, 1000, 0},
      {1000'500, 1001, 1001'000},  // one read too many: rests, answers the next millisecond
      {1001'010, 1001, 0},         // counted with the rest's answer
      {1001'020, 1001, 0},
      {1001'030, 1001, 0},
      {1001'040, 1002, 1002'000},
      {1005'000, 1005, 0},         // a new millisecond starts a new count
      {1005'001, 1005, 0},
  };
  kitsdl::SpinClock clock;
  for (const Read& read : reads) {
    kitsdl::ClockAnswer answer = clock.Read(read.atUs * kNsPerUs);
    EXPECT_EQ(answer.ms, read.ms) << "read at " << read.atUs << " us";
    EXPECT_EQ(answer.restUntilNs, read.restUntilUs * kNsPerUs) << "read at " << read.atUs << " us";
  }
}

// Plays the game's waits against the rule: time moves 2 us per read and
// jumps to the end of every rest.
class SimulatedGame {
 public:
  int Read() {
    kitsdl::ClockAnswer answer = clock_.Read(nowNs_);
    if (answer.restUntilNs) {
      nowNs_ = answer.restUntilNs;
      ++rests_;
    }
    nowNs_ += 2 * kNsPerUs;
    return int(answer.ms);
  }
  void Sleep(int ms) { nowNs_ += ms * kNsPerMs; }
  int Rests() const { return rests_; }

 private:
  kitsdl::SpinClock clock_;
  int64_t nowNs_ = 5 * kNsPerMs + 300 * kNsPerUs;
  int rests_ = 0;
};

// The town frame: the key poll reads until the step is over, the frame
// wait reads once more, then the stamp.
TEST(SpinClock, TownFramesLastExactlyTheStepAndRestEveryMillisecond) {
  SimulatedGame game;
  int stamp = game.Read();
  std::vector<int> lengths;
  for (int frame = 0; frame < 50; ++frame) {
    int restsBefore = game.Rests();
    while (game.Read() - stamp < 48) {
    }
    while (game.Read() - stamp < 48) {
    }
    int next = game.Read();
    lengths.push_back(next - stamp);
    stamp = next;
    int rests = game.Rests() - restsBefore;
    EXPECT_GE(rests, 40) << "frame " << frame << " spun instead of resting";
    EXPECT_LE(rests, 48) << "frame " << frame;
  }
  EXPECT_EQ(lengths, std::vector<int>(50, 48));
}

// The pacing wait: read the time spent, sleep the rest, stamp.
TEST(SpinClock, SleepingWaitsStampWhenTheSleepEnds) {
  SimulatedGame game;
  int stamp = game.Read();
  for (int interval : {10, 4, 40, 2, 100}) {
    int elapsed = game.Read() - stamp;
    if (interval - elapsed > 0) game.Sleep(interval - elapsed);
    int next = game.Read();
    EXPECT_EQ(next - stamp, interval);
    stamp = next;
  }
}

}  // namespace
