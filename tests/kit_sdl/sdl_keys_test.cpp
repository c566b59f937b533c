// The SDL device's key reads on SDL's dummy video driver, with key events
// pushed into SDL's queue as the keyboard would send them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "kit/key_codes.h"
#include "kit/kit.h"
#include "tests/support/files.h"

namespace {

void PushKey(SDL_Scancode scancode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The kit started on the dummy drivers, in a scratch folder of the test's own.
class SdlKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(InitKit(), 0);
    SelectDrawTarget(kBackBuffer);
  }
  void TearDown() override { EndKit(); }

  testsupport::ScratchFolder folder;

  // Left and Up as one key read sees them.
  std::pair<int, int> ReadLeftUp() {
    unsigned char keys[kKeyCount] = {};
    EXPECT_EQ(ReadAllKeys(keys), 0);
    return {keys[kKeyLeft], keys[kKeyUp]};
  }
};

// Each step: key events since the last read, then one read (after a
// present, as the town loop reads), and what it must see.
TEST_F(SdlKeysTest, AKeyThatWentDownSinceTheLastReadReadsAsHeldOnce) {
  enum Event { kLeftDown, kLeftUp, kUpDown, kUpUp };
  struct Step {
    std::vector<Event> events;
    int left, up;
  };
  const Step steps[] = {
      {{}, 0, 0},
      {{kLeftDown, kLeftUp}, 1, 0},           // a tap between two reads
      {{}, 0, 0},                             // ... counts once only
      {{kLeftDown}, 1, 0},                    // held: as long as it is down
      {{}, 1, 0},
      {{kUpDown, kUpUp}, 1, 1},               // a tap of another key while one is held
      {{kLeftUp}, 0, 0},
      {{kLeftDown, kLeftUp, kLeftDown}, 1, 0},  // tapped, then held again
      {{}, 1, 0},
      {{kLeftUp, kUpDown, kUpUp, kUpDown, kUpUp}, 0, 1},  // two taps read as one
      {{}, 0, 0},
  };
  int index = 0;
  for (const Step& step : steps) {
    for (Event event : step.events) {
      PushKey(event <= kLeftUp ? SDL_SCANCODE_LEFT : SDL_SCANCODE_UP, event == kLeftDown || event == kUpDown);
    }
    PresentFrame();
    auto [left, up] = ReadLeftUp();
    EXPECT_EQ(left, step.left) << "step " << index;
    EXPECT_EQ(up, step.up) << "step " << index;
    ++index;
  }
}

// A tap ends a key wait, and is used up by it: the next key read does not
// see the key that answered the wait.
TEST_F(SdlKeysTest, ATapEndsAKeyWaitAndIsUsedUpByIt) {
  PushKey(SDL_SCANCODE_LEFT, true);  // went down before the wait: must not end it
  PushKey(SDL_SCANCODE_LEFT, false);
  std::atomic<bool> waitEnded{false};
  std::thread keyboard([&waitEnded] {
    // Once the wait has taken the earlier tap from SDL's queue, a while later.
    while (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYUP) > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    PushKey(SDL_SCANCODE_LEFT, true);
    PushKey(SDL_SCANCODE_LEFT, false);
    // Should the tap go unseen, a key held down ends the wait after all.
    for (int i = 0; i < 200 && !waitEnded; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!waitEnded) PushKey(SDL_SCANCODE_UP, true);
  });
  int before = GetClockMs(0);
  WaitAnyKey();
  int waited = GetClockMs(0) - before;
  waitEnded = true;
  keyboard.join();
  EXPECT_GE(waited, 150) << "the tap from before the wait ended it";
  EXPECT_LT(waited, 2000) << "the tap did not end the wait";
  PushKey(SDL_SCANCODE_UP, false);
  PresentFrame();
  EXPECT_EQ(ReadLeftUp(), std::make_pair(0, 0));
}

// Reading the keys again and again without a present (a question waiting
// for its answer) rests until the next millisecond each time instead of
// spinning; a read after a present answers at once.
TEST_F(SdlKeysTest, KeyReadsWithoutAPresentRestAMillisecondEach) {
  constexpr int kReads = 40;
  unsigned char keys[kKeyCount];
  PresentFrame();
  ReadAllKeys(keys);
  int before = GetClockMs(0);
  for (int i = 0; i < kReads; ++i) ASSERT_EQ(ReadAllKeys(keys), 0);
  EXPECT_GE(GetClockMs(0) - before, kReads - 5);
}

// Without any display the kit says why on the terminal, not only in Log.txt.
TEST(SdlKeysStart, WithNoDisplayTheReasonGoesToStderr) {
  testsupport::ScratchFolder folder;
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(name);
  ::testing::internal::CaptureStderr();
  int answer = InitKit();
  std::string said = ::testing::internal::GetCapturedStderr();
  if (answer == 0) EndKit();
  EXPECT_EQ(answer, -1);
  EXPECT_NE(said.find("no display could be opened"), std::string::npos) << said;
}

}  // namespace
