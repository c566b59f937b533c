// Key-script files: one change per line, by virtual time or by frame.
//   # a comment; blank lines are skipped
//   limit 600000               end the run after this much virtual time (ms)
//   at 1200 press RETURN       key down at 1200 ms (also: release, tap)
//   frame 300 release UP       key up once 300 frames have been presented
//   frame 500 png shots/f500.png
//   frame 500 state out/f500.txt   the game's state (see SetStateWriter)
//   frame 9000 lose-keyboard
// A tap holds the key for 100 ms ("at") or one frame ("frame"). CR, LF and
// CR LF all end a line; a line may hold kMaxLineBytes.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "kit/key_codes.h"
#include "kit/kit.h"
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
  {"ESCAPE", kKeyEscape}, {"1", kKey1}, {"2", kKey2}, {"3", kKey3}, {"4", kKey4}, {"5", kKey5},
  {"6", kKey6}, {"7", kKey7}, {"8", kKey8}, {"9", kKey9}, {"0", kKey0}, {"MINUS", kKeyMinus},
  {"EQUALS", kKeyEquals}, {"BACK", kKeyBack}, {"TAB", kKeyTab},
  {"Q", kKeyQ}, {"W", kKeyW}, {"E", kKeyE}, {"R", kKeyR}, {"T", kKeyT}, {"Y", kKeyY},
  {"U", kKeyU}, {"I", kKeyI}, {"O", kKeyO}, {"P", kKeyP}, {"RETURN", kKeyReturn}, {"LCONTROL", kKeyLeftControl},
  {"A", kKeyA}, {"S", kKeyS}, {"D", kKeyD}, {"F", kKeyF}, {"G", kKeyG}, {"H", kKeyH},
  {"J", kKeyJ}, {"K", kKeyK}, {"L", kKeyL}, {"LSHIFT", kKeyLeftShift},
  {"Z", kKeyZ}, {"X", kKeyX}, {"C", kKeyC}, {"V", kKeyV}, {"B", kKeyB}, {"N", kKeyN},
  {"M", kKeyM}, {"RSHIFT", kKeyRightShift}, {"LALT", kKeyLeftAlt}, {"SPACE", kKeySpace},
  {"F1", kKeyF1}, {"F2", kKeyF2}, {"F3", kKeyF3}, {"F4", kKeyF4}, {"F5", kKeyF5}, {"F6", kKeyF6},
  {"F7", kKeyF7}, {"F8", kKeyF8}, {"F9", kKeyF9}, {"F10", kKeyF10}, {"F11", kKeyF11}, {"F12", kKeyF12},
  {"KP7", kKeyPad7}, {"KP8", kKeyPad8}, {"KP9", kKeyPad9}, {"KP4", kKeyPad4}, {"KP5", kKeyPad5}, {"KP6", kKeyPad6},
  {"KP1", kKeyPad1}, {"KP2", kKeyPad2}, {"KP3", kKeyPad3}, {"KP0", kKeyPad0},
  {"KPENTER", kKeyPadEnter}, {"RCONTROL", kKeyRightControl}, {"RALT", kKeyRightAlt},
  {"UP", kKeyUp}, {"LEFT", kKeyLeft}, {"RIGHT", kKeyRight}, {"DOWN", kKeyDown},
  {"MOUSELEFT", kMouseLeft}, {"MOUSERIGHT", kMouseRight},
};
// clang-format on

constexpr uint32_t kTapMs = 100;
// Far more than any real line; a longer one is refused before it is held.
constexpr std::size_t kMaxLineBytes = 4096;

// Whole numbers up to 2^30, so that a frame and a tap's release fit an int.
constexpr uint32_t kLargestNumber = 1u << 30;
enum class Number { Good, NotANumber, TooLarge };

Number ParseNumber(const std::string& word, uint32_t& value) {
  const char* end = word.data() + word.size();
  auto [stop, fault] = std::from_chars(word.data(), end, value);
  if (word.empty() || stop != end) return Number::NotANumber;
  if (fault == std::errc::result_out_of_range) return Number::TooLarge;
  if (fault != std::errc()) return Number::NotANumber;
  return value > kLargestNumber ? Number::TooLarge : Number::Good;
}

// One parsed line, applied only once the whole file has been read.
struct Step {
  bool byFrame;
  uint32_t at;
  std::string action;  // press, release, tap, png, state, lose-keyboard
  int code;
  std::string path;
};

// A word of the script as a refusal quotes it: a long one is cut.
std::string Quoted(const std::string& word) {
  constexpr std::size_t kQuotedBytes = 60;
  if (word.size() <= kQuotedBytes) return "'" + word + "'";
  return "'" + word.substr(0, kQuotedBytes) + "...'";
}

std::string TooLarge(const std::string& word) {
  return "number too large: " + Quoted(word) + " (at most " + std::to_string(kLargestNumber) + ")";
}

enum class LineRead { Line, EndOfFile, TooLong };

// The next line, ended by CR, LF or CR LF. Reading stops at a line longer
// than kMaxLineBytes: the file is refused, so the rest is never needed.
LineRead NextLine(std::istream& in, std::string& line) {
  line.clear();
  int c = in.get();
  if (c == std::char_traits<char>::eof()) return LineRead::EndOfFile;
  for (; c != std::char_traits<char>::eof(); c = in.get()) {
    if (c == '\n') return LineRead::Line;
    if (c == '\r') {
      if (in.peek() == '\n') in.get();
      return LineRead::Line;
    }
    if (line.size() == kMaxLineBytes) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
  return LineRead::Line;
}

}  // namespace

int InputCode(const std::string& name) {
  for (const NamedCode& named : kNamedCodes)
    if (name == named.name) return named.code;
  uint32_t number;
  if (name.rfind("PAD", 0) == 0 && ParseNumber(name.substr(3), number) == Number::Good && number < 32)
    return kPadButton0 + static_cast<int>(number);
  // By number only the keys: the buttons go by their names.
  if (ParseNumber(name, number) == Number::Good && number < kKeyCount) return static_cast<int>(number);
  return -1;
}

bool LoadScriptFile(const std::string& path, std::string& error) {
  std::error_code ignored;
  std::ifstream file;
  if (std::filesystem::is_regular_file(path, ignored)) file.open(path, std::ios::binary);
  if (!file.is_open()) {
    error = path + ": cannot be read";
    return false;
  }
  std::vector<Step> steps;
  uint32_t limit = 0;
  bool hasLimit = false;
  std::string line;
  for (int number = 1;; ++number) {
    const LineRead read = NextLine(file, line);
    if (read == LineRead::EndOfFile) break;
    auto refuse = [&](const std::string& reason) {
      error = path + ":" + std::to_string(number) + ": " + reason;
      return false;
    };
    if (read == LineRead::TooLong)
      return refuse("line too long (more than " + std::to_string(kMaxLineBytes) + " bytes)");
    // Editors on Windows may start the file with a UTF-8 byte-order mark.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    if (std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> word;
    for (std::string w; words >> w;) word.push_back(w);
    if (word.empty()) continue;

    if (word[0] == "limit") {
      const Number parsed = word.size() == 2 ? ParseNumber(word[1], limit) : Number::NotANumber;
      if (parsed == Number::TooLarge) return refuse(TooLarge(word[1]));
      if (parsed != Number::Good) return refuse("expected: limit MS");
      hasLimit = true;
      continue;
    }
    if (word[0] != "at" && word[0] != "frame")
      return refuse("unknown command " + Quoted(word[0]) + " (at, frame, limit)");
    Step step{word[0] == "frame", 0, "", -1, ""};
    const Number at = word.size() >= 2 ? ParseNumber(word[1], step.at) : Number::NotANumber;
    if (at == Number::TooLarge) return refuse(TooLarge(word[1]));
    if (word.size() < 3 || at != Number::Good) return refuse("expected: " + word[0] + " NUMBER ACTION ...");
    step.action = word[2];
    if (step.action == "press" || step.action == "release" || step.action == "tap") {
      if (word.size() != 4) return refuse(step.action + " needs one key");
      step.code = InputCode(word[3]);
      if (step.code < 0) return refuse("unknown key " + Quoted(word[3]));
    } else if ((step.action == "png" || step.action == "state") && step.byFrame) {
      if (word.size() != 4) return refuse(step.action + " needs one file name");
      step.path = word[3];
    } else if (step.action == "lose-keyboard" && step.byFrame) {
      if (word.size() != 3) return refuse("lose-keyboard takes nothing more");
    } else {
      return refuse("unknown action " + Quoted(step.action) + " for " + word[0]);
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
    if (step.action == "state") {
      WriteStateAtFrame(frame, step.path);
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
