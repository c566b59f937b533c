// Key-script files: one change per line, by virtual time or by frame.
//   # a comment; blank lines are skipped
//   limit 600000               end the run after this much virtual time (ms)
//   at 1200 press RETURN       key down at 1200 ms (also: release, tap)
//   frame 300 release UP       key up once 300 frames have been presented
//   frame 500 png shots/f500.png
//   frame 500 state out/f500.txt   the game's state (see SetStateWriter)
//   frame 9000 lose-keyboard
// A tap holds the key for 100 ms ("at") or one frame ("frame"). CR, LF and
// CR LF all end a line; a line may hold kMaxLineBytes, a file kMaxFileBytes.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "kit/key_codes.h"
#include "kit/kit.h"
#include "kit/script/script_device.h"

namespace script {

namespace {

struct NamedCode {
  std::string_view name;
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
// Far more than any real script (the whole story is under 20 KB); a script
// is read whole before it applies, so its size bounds what loading it costs.
constexpr std::size_t kMaxFileBytes = 4u << 20;

// Whole numbers up to 2^30, so that a frame and a tap's release fit an int.
constexpr uint32_t kLargestNumber = 1u << 30;
enum class Number { Good, NotANumber, TooLarge };

Number ParseNumber(std::string_view word, uint32_t& value) {
  const char* end = word.data() + word.size();
  auto [stop, fault] = std::from_chars(word.data(), end, value);
  if (word.empty() || stop != end) return Number::NotANumber;
  if (fault == std::errc::result_out_of_range) return Number::TooLarge;
  if (fault != std::errc()) return Number::NotANumber;
  return value > kLargestNumber ? Number::TooLarge : Number::Good;
}

enum class Action : uint32_t { Press, Release, Tap, Png, State, LoseKeyboard };

// One parsed line, applied only once the whole file has been read. Eight
// bytes, so that holding a long script costs little next to reading it.
struct Step {
  uint32_t at : 31;
  uint32_t byFrame : 1;
  uint32_t action : 3;    // Action
  uint32_t operand : 29;  // the input code, or the path's number
};
static_assert(sizeof(Step) == 8);
static_assert(kLargestNumber < (1u << 31) && kMaxFileBytes < (1u << 29));

// The paths of png and state lines, one after another; a path's number
// counts them.
class Paths {
 public:
  uint32_t Add(std::string_view path) {
    bytes_.append(path);
    ends_.push_back(static_cast<uint32_t>(bytes_.size()));
    return static_cast<uint32_t>(ends_.size() - 1);
  }
  std::string At(uint32_t number) const {
    const uint32_t start = number == 0 ? 0 : ends_[number - 1];
    return bytes_.substr(start, ends_[number] - start);
  }

 private:
  std::string bytes_;
  std::vector<uint32_t> ends_;
};

// A word of the script as a refusal quotes it: a long one is cut.
std::string Quoted(std::string_view word) {
  constexpr std::size_t kQuotedBytes = 60;
  if (word.size() <= kQuotedBytes) return "'" + std::string(word) + "'";
  return "'" + std::string(word.substr(0, kQuotedBytes)) + "...'";
}

std::string TooLarge(std::string_view word) {
  return "number too large: " + Quoted(word) + " (at most " + std::to_string(kLargestNumber) + ")";
}

enum class LineRead { Line, EndOfFile, TooLong, FileTooLarge, Failed };

// A file's lines, ended by CR, LF or CR LF, read a block at a time. Reading
// stops at a line longer than kMaxLineBytes and at the byte past
// kMaxFileBytes: the file is refused, so the rest is never needed.
class LineReader {
 public:
  explicit LineReader(std::FILE* file) : file_(file) {}

  LineRead Next(std::string_view& line) {
    for (;;) {
      const char* from = block_.data() + start_;
      const char* stop = block_.data() + filled_;
      const char* end = std::find_if(from, stop, [](char c) { return c == '\n' || c == '\r'; });
      if (static_cast<std::size_t>(end - from) > kMaxLineBytes) return LineRead::TooLong;
      // A CR at the end of what was read may be the first half of a CR LF.
      if (end != stop && (*end == '\n' || end + 1 != stop || ended_)) {
        line = std::string_view(from, static_cast<std::size_t>(end - from));
        start_ = static_cast<std::size_t>(end - block_.data()) + 1;
        if (*end == '\r' && start_ < filled_ && block_[start_] == '\n') ++start_;
        return LineRead::Line;
      }
      if (ended_) {
        if (tooLarge_) return LineRead::FileTooLarge;
        if (failed_) return LineRead::Failed;
        if (from == stop) return LineRead::EndOfFile;
        line = std::string_view(from, static_cast<std::size_t>(stop - from));
        start_ = filled_;
        return LineRead::Line;
      }
      ReadMore();
    }
  }

 private:
  // Moves what is left to the front and reads after it, never past the
  // byte after kMaxFileBytes.
  void ReadMore() {
    std::copy(block_.begin() + static_cast<std::ptrdiff_t>(start_), block_.begin() + static_cast<std::ptrdiff_t>(filled_),
              block_.begin());
    filled_ -= start_;
    start_ = 0;
    const std::size_t room = std::min(block_.size() - filled_, kMaxFileBytes + 1 - read_);
    const std::size_t got = std::fread(block_.data() + filled_, 1, room, file_);
    read_ += got;
    filled_ += got;
    if (read_ > kMaxFileBytes) {
      --filled_;  // the byte past the bound is never used
      tooLarge_ = ended_ = true;
    } else if (got < room) {
      failed_ = std::ferror(file_) != 0;
      ended_ = true;
    }
  }

  std::FILE* file_;
  std::array<char, 4 * kMaxLineBytes> block_{};
  std::size_t start_ = 0;   // the next line starts here
  std::size_t filled_ = 0;  // bytes of block_ read
  std::size_t read_ = 0;    // bytes of the file read
  bool ended_ = false;
  bool tooLarge_ = false;
  bool failed_ = false;
};

// The words of a line, split at spaces and tabs.
void SplitWords(std::string_view line, std::vector<std::string_view>& words) {
  words.clear();
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
  for (auto at = line.begin(); at != line.end();) {
    const auto start = std::find_if_not(at, line.end(), space);
    at = std::find_if(start, line.end(), space);
    if (start != at) words.emplace_back(start, at);
  }
}

int CodeOf(std::string_view name) {
  for (const NamedCode& named : kNamedCodes)
    if (name == named.name) return named.code;
  uint32_t number;
  if (name.starts_with("PAD") && ParseNumber(name.substr(3), number) == Number::Good && number < 32)
    return kPadButton0 + static_cast<int>(number);
  // By number only the keys: the buttons go by their names.
  if (ParseNumber(name, number) == Number::Good && number < kKeyCount) return static_cast<int>(number);
  return -1;
}

}  // namespace

int InputCode(const std::string& name) { return CodeOf(name); }

bool LoadScriptFile(const std::string& path, std::string& error) {
  // What refuses the file as a whole, not one of its lines.
  auto refuseFile = [&](const std::string& reason) {
    error = path + ": " + reason;
    return false;
  };
  std::error_code ignored;
  std::FILE* opened = std::filesystem::is_regular_file(path, ignored) ? std::fopen(path.c_str(), "rb") : nullptr;
  if (!opened) return refuseFile("cannot be read");
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened, std::fclose);
  LineReader reader(file.get());
  std::vector<Step> steps;
  Paths paths;
  uint32_t limit = 0;
  bool hasLimit = false;
  std::string_view line;
  std::vector<std::string_view> word;
  for (int number = 1;; ++number) {
    const LineRead read = reader.Next(line);
    if (read == LineRead::EndOfFile) break;
    auto refuse = [&](const std::string& reason) {
      error = path + ":" + std::to_string(number) + ": " + reason;
      return false;
    };
    if (read == LineRead::TooLong)
      return refuse("line too long (more than " + std::to_string(kMaxLineBytes) + " bytes)");
    if (read == LineRead::FileTooLarge)
      return refuseFile("too large (more than " + std::to_string(kMaxFileBytes) + " bytes)");
    if (read == LineRead::Failed) return refuseFile("cannot be read");
    // Editors on Windows may start the file with a UTF-8 byte-order mark.
    if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    line = line.substr(0, line.find('#'));
    SplitWords(line, word);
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
    const std::string command(word[0]);
    uint32_t at = 0;
    const Number parsedAt = word.size() >= 2 ? ParseNumber(word[1], at) : Number::NotANumber;
    if (parsedAt == Number::TooLarge) return refuse(TooLarge(word[1]));
    if (word.size() < 3 || parsedAt != Number::Good) return refuse("expected: " + command + " NUMBER ACTION ...");
    const bool byFrame = command == "frame";
    const std::string action(word[2]);
    Step step{at, byFrame, 0, 0};
    if (action == "press" || action == "release" || action == "tap") {
      if (word.size() != 4) return refuse(action + " needs one key");
      const int code = CodeOf(word[3]);
      if (code < 0) return refuse("unknown key " + Quoted(word[3]));
      step.action = static_cast<uint32_t>(action == "press" ? Action::Press
                                          : action == "release" ? Action::Release
                                                                : Action::Tap);
      step.operand = static_cast<uint32_t>(code);
    } else if ((action == "png" || action == "state") && byFrame) {
      if (word.size() != 4) return refuse(action + " needs one file name");
      step.action = static_cast<uint32_t>(action == "png" ? Action::Png : Action::State);
      step.operand = paths.Add(word[3]);
    } else if (action == "lose-keyboard" && byFrame) {
      if (word.size() != 3) return refuse("lose-keyboard takes nothing more");
      step.action = static_cast<uint32_t>(Action::LoseKeyboard);
    } else {
      return refuse("unknown action " + Quoted(action) + " for " + command);
    }
    steps.push_back(step);
  }

  if (hasLimit) SetTimeLimitMs(limit);
  for (const Step& step : steps) {
    const int frame = static_cast<int>(step.at);
    const auto code = static_cast<int>(step.operand);
    // A key's change at `at`, by frame or by time as its line said.
    auto press = [&step, code](uint32_t at) {
      step.byFrame ? PressAtFrame(static_cast<int>(at), code) : PressAtMs(at, code);
    };
    auto release = [&step, code](uint32_t at) {
      step.byFrame ? ReleaseAtFrame(static_cast<int>(at), code) : ReleaseAtMs(at, code);
    };
    switch (static_cast<Action>(step.action)) {
      case Action::Png: SavePngAtFrame(frame, paths.At(step.operand)); break;
      case Action::State: WriteStateAtFrame(frame, paths.At(step.operand)); break;
      case Action::LoseKeyboard: LoseKeyboardAtFrame(frame); break;
      case Action::Press: press(step.at); break;
      case Action::Release: release(step.at); break;
      case Action::Tap:
        press(step.at);
        release(step.at + (step.byFrame ? 1 : kTapMs));
        break;
    }
  }
  return true;
}

}  // namespace script
