/*
 * Sets up each test with the kit running, white text and black buffers, and lets it look at pixels
 * and logged calls. MarkCalls stores the log's length and CallsSinceMark returns what came after,
 * so a test marks just before the code it checks.
 */
#include "tests/screen/screen_fixture.h"

#include <algorithm>

#include "game/state.h"
#include "kit/script/script_device.h"

void SceneTest::SetUp() {
  gametest::StartKit();
  textColour = PackColor(255, 255, 255);
  ClearDrawTarget();
  PresentFrame();
  // The present exchanges the buffers, so the other one needs its own clear.
  ClearDrawTarget();
}

void SceneTest::MarkCalls() { callMark = script::CallLog(true).size(); }

std::vector<std::string> SceneTest::CallsSinceMark() const {
  std::vector<std::string> calls = script::CallLog(true);
  // The min keeps the erase in range should the log be shorter than the mark.
  calls.erase(calls.begin(), calls.begin() + static_cast<long>(std::min(callMark, calls.size())));
  return calls;
}

bool AnyLit(bool front, const Box& box) {
  for (int y = box.y; y < box.y + box.height; ++y) {
    for (int x = box.x; x < box.x + box.width; ++x) {
      if (script::PixelAt(front, x, y) != 0) return true;
    }
  }
  return false;
}

std::vector<uint16_t> Pixels(bool front, const Box& box) {
  std::vector<uint16_t> pixels;
  for (int y = box.y; y < box.y + box.height; ++y) {
    for (int x = box.x; x < box.x + box.width; ++x) pixels.push_back(script::PixelAt(front, x, y));
  }
  return pixels;
}

int CountOf(const std::vector<std::string>& calls, const std::string& name) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}
