// Key-script files: one change per line, by virtual time or by frame.
//   # a comment; blank lines are skipped
//   limit 600000               end the run after this much virtual time (ms)
//   at 1200 press RETURN       key down at 1200 ms (also: release, tap)
//   frame 300 release UP       key up once 300 frames have been presented
//   frame 500 png shots/f500.png
//   frame 9000 lose-keyboard
// A tap holds the key for 100 ms ("at") or one frame ("frame").
#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

#include "kit/script/script_device.h"

namespace script {

namespace {

struct NamedCode {
  const char* name;
  int code;
};

// clang-format off
// DirectInput key codes by the names a script uses.
constexpr NamedCode kNamedCodes[] = {
  {"ESCAPE", 0x01}, {"1", 0x02}, {"2", 0x03}, {"3", 0x04}, {"4", 0x05}, {"5", 0x06},
  {"6", 0x07}, {"7", 0x08}, {"8", 0x09}, {"9", 0x0A}, {"0", 0x0B}, {"MINUS", 0x0C},
  {"EQUALS", 0x0D}, {"BACK", 0x0E}, {"TAB", 0x0F},
  {"Q", 0x10}, {"W", 0x11}, {"E", 0x12}, {"R", 0x13}, {"T", 0x14}, {"Y", 0x15},
  {"U", 0x16}, {"I", 0x17}, {"O", 0x18}, {"P", 0x19}, {"RETURN", 0x1C}, {"LCONTROL", 0x1D},
  {"A", 0x1E}, {"S", 0x1F}, {"D", 0x20}, {"F", 0x21}, {"G", 0x22}, {"H", 0x23},
  {"J", 0x24}, {"K", 0x25}, {"L", 0x26}, {"LSHIFT", 0x2A},
  {"Z", 0x2C}, {"X", 0x2D}, {"C", 0x2E}, {"V", 0x2F}, {"B", 0x30}, {"N", 0x31},
  {"M", 0x32}, {"RSHIFT", 0x36}, {"LALT", 0x38}, {"SPACE", 0x39},
  {"F1", 0x3B}, {"F2", 0x3C}, {"F3", 0x3D}, {"F4", 0x3E}, {"F5", 0x3F}, {"F6", 0x40},
  {"F7", 0x41}, {"F8", 0x42}, {"F9", 0x43}, {"F10", 0x44}, {"F11", 0x57}, {"F12", 0x58},
  {"KP7", 0x47}, {"KP8", 0x48}, {"KP9", 0x49}, {"KP4", 0x4B}, {"KP5", 0x4C}, {"KP6", 0x4D},
  {"KP1", 0x4F}, {"KP2", 0x50}, {"KP3", 0x51}, {"KP0", 0x52},
  {"KPENTER", 0x9C}, {"RCONTROL", 0x9D}, {"RALT", 0xB8},
  {"UP", 0xC8}, {"LEFT", 0xCB}, {"RIGHT", 0xCD}, {"DOWN", 0xD0},
  {"MOUSELEFT", kMouseLeft}, {"MOUSERIGHT", kMouseRight},
};
// clang-format on

constexpr int kLastCode = kPadButton0 + 31;
constexpr uint32_t kTapMs = 100;

// Whole numbers up to 2^30, so that a frame and a tap's release fit an int.
bool ParseNumber(const std::string& word, uint32_t& value) {
  const char* end = word.data() + word.size();
  auto [stop, fault] = std::from_chars(word.data(), end, value);
  return fault == std::errc() && stop == end && !word.empty() && value <= (1u << 30);
}

// One parsed line, applied only once the whole file has been read.
struct Step {
  bool byFrame;
  uint32_t at;
  std::string action;  // press, release, tap, png, lose-keyboard
  int code;
  std::string path;
};

}  // namespace

int InputCode(const std::string& name) {
  for (const NamedCode& named : kNamedCodes)
    if (name == named.name) return named.code;
  uint32_t number;
  if (name.rfind("PAD", 0) == 0 && ParseNumber(name.substr(3), number) && number < 32)
    return kPadButton0 + static_cast<int>(number);
  if (ParseNumber(name, number) && number <= kLastCode) return static_cast<int>(number);
  return -1;
}

bool LoadScriptFile(const std::string& path, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = path + ": cannot be read";
    return false;
  }
  std::vector<Step> steps;
  uint32_t limit = 0;
  bool hasLimit = false;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    auto refuse = [&](const std::string& reason) {
      error = path + ":" + std::to_string(number) + ": " + reason;
      return false;
    };
    if (std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> word;
    for (std::string w; words >> w;) word.push_back(w);
    if (word.empty()) continue;

    if (word[0] == "limit") {
      if (word.size() != 2 || !ParseNumber(word[1], limit)) return refuse("expected: limit MS");
      hasLimit = true;
      continue;
    }
    if (word[0] != "at" && word[0] != "frame")
      return refuse("unknown command '" + word[0] + "' (at, frame, limit)");
    Step step{word[0] == "frame", 0, "", -1, ""};
    if (word.size() < 3 || !ParseNumber(word[1], step.at))
      return refuse("expected: " + word[0] + " NUMBER ACTION ...");
    step.action = word[2];
    if (step.action == "press" || step.action == "release" || step.action == "tap") {
      if (word.size() != 4) return refuse(step.action + " needs one key");
      step.code = InputCode(word[3]);
      if (step.code < 0) return refuse("unknown key '" + word[3] + "'");
    } else if (step.action == "png" && step.byFrame) {
      if (word.size() != 4) return refuse("png needs one file name");
      step.path = word[3];
    } else if (step.action == "lose-keyboard" && step.byFrame) {
      if (word.size() != 3) return refuse("lose-keyboard takes nothing more");
    } else {
      return refuse("unknown action '" + step.action + "' for " + word[0]);
    }
    steps.push_back(step);
  }

  if (hasLimit) SetTimeLimitMs(limit);
  for (const Step& step : steps) {
    int frame = static_cast<int>(step.at);
    if (step.action == "png") {
      SavePngAtFrame(frame, step.path);
      continue;
    }
    if (step.action == "lose-keyboard") {
      LoseKeyboardAtFrame(frame);
      continue;
    }
    bool press = step.action != "release";
    bool release = step.action != "press";
    uint32_t releaseAt = step.action == "tap" ? step.at + (step.byFrame ? 1 : kTapMs) : step.at;
    if (step.byFrame) {
      if (press) PressAtFrame(frame, step.code);
      if (release) ReleaseAtFrame(static_cast<int>(releaseAt), step.code);
    } else {
      if (press) PressAtMs(step.at, step.code);
      if (release) ReleaseAtMs(releaseAt, step.code);
    }
  }
  return true;
}

}  // namespace script
