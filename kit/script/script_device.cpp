// The script device: a virtual clock, scheduled keys and buttons, a fixed
// random seed and a record of what the kit was asked to do.
#include "kit/script/script_device.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <strings.h>

#include "kit/core/core.h"
#include "kit/core/device.h"
#include "kit/core/internal.h"
#include "kit/core/output_file.h"

namespace script {

constexpr int kInputCodes = kPadButton0 + 32;

// What ends a run. Deliberately not std::exception: game code never catches.
struct ExitRequest {
  int status;
};
struct ScriptRanDry {};

enum class ChangeKind { Press, Release, LoseKeyboard, SavePng, WriteState };
struct Change {
  ChangeKind kind;
  int code;
  std::string path;
};

// A change waiting for its time or frame, held in 16 bytes, so that a key
// script of a million lines costs tens of MB.
struct Pending {
  uint32_t due;         // ms, or a frame as FrameDue gives it
  uint32_t operand;     // the input code, or where the path starts in pendingPaths
  uint64_t order : 61;  // when it was scheduled: equal dues keep that order
  uint64_t kind : 3;    // ChangeKind
};
static_assert(sizeof(Pending) == 16);

// A lambda, so that the sort inlines it.
constexpr auto Earlier = [](const Pending& a, const Pending& b) {
  return a.due != b.due ? a.due < b.due : a.order < b.order;
};

// Pending changes by due, from `next` on. Those added out of order since the
// queue was last read wait unsorted from `sorted` on and are merged in at the
// next read, so a script's lines cost one sort, not one search each.
class ChangeQueue {
 public:
  void Add(uint32_t due, ChangeKind kind, uint32_t operand) {
    const Pending item{due, operand, added_++, static_cast<uint64_t>(kind)};
    const bool inOrder = sorted_ == items_.size() && (next_ == items_.size() || !Earlier(item, items_.back()));
    items_.push_back(item);
    if (inOrder) sorted_ = items_.size();
  }
  bool Empty() const { return next_ == items_.size(); }
  uint32_t FirstDue() {
    Sort();
    return items_[next_].due;
  }
  Pending Take() {
    Sort();
    const Pending item = items_[next_++];
    // What was taken is dropped once it is half the queue, so a long run
    // that keeps scheduling holds only what is still to come.
    if (next_ == items_.size()) {
      items_.clear();
      next_ = sorted_ = 0;
    } else if (next_ > items_.size() / 2) {
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(next_));
      sorted_ -= next_;
      next_ = 0;
    }
    return item;
  }

 private:
  void Sort() {
    if (sorted_ == items_.size()) return;
    const auto middle = items_.begin() + static_cast<std::ptrdiff_t>(sorted_);
    std::sort(middle, items_.end(), Earlier);
    std::inplace_merge(items_.begin() + static_cast<std::ptrdiff_t>(next_), middle, items_.end(), Earlier);
    sorted_ = items_.size();
  }

  std::vector<Pending> items_;
  std::size_t next_ = 0;
  std::size_t sorted_ = 0;
  uint64_t added_ = 0;
};

// Frames are ints: the sign bit flipped, negative ones still come first.
static uint32_t FrameDue(int frame) { return static_cast<uint32_t>(frame) ^ 0x80000000u; }

constexpr uint64_t kDefaultLimitMs = 30u * 60u * 1000u;

static uint64_t nowMs = 0;
static uint64_t limitMs = kDefaultLimitMs;
static int frames = 0;
static int frontDraws = 0;
static std::array<bool, kInputCodes> held{};
static bool keyboardLost = false;
static bool failWindowMode = false;
static bool failInit = false;
static ChangeQueue changesByTime;
static ChangeQueue changesByFrame;
// The paths of the pending pictures and states, each after its length in
// 4 bytes; emptied whenever none is pending.
static std::string pendingPaths;
static std::size_t pathsPending = 0;

static bool recordingCalls = false;
static std::vector<KitCall> calls;
static std::function<void(KitCall)> callHook;
static std::vector<SoundPlay> sounds;
static std::string music;
static std::function<void(int)> presentHook;
static std::function<int(int)> randomChoice;
static std::vector<RandomDraw> randomDraws;
static std::string countedFile;  // the file whose reads count as records; "" for none
static long countedRecordSize = 0;
static std::set<int> countedHandles;  // its open handles
static std::vector<int> records;
static StateWriter stateWriter = nullptr;
static int failedWrites = 0;

static void Apply(const Change& change) {
  switch (change.kind) {
    case ChangeKind::Press: held[change.code] = true; break;
    case ChangeKind::Release: held[change.code] = false; break;
    case ChangeKind::LoseKeyboard: keyboardLost = true; break;
    case ChangeKind::SavePng:
      if (!SavePng(change.path, true)) {
        std::fprintf(stderr, "cannot write %s\n", change.path.c_str());
        ++failedWrites;
      }
      break;
    case ChangeKind::WriteState:
      if (!stateWriter || !stateWriter(change.path)) {
        std::fprintf(stderr, "cannot write %s\n", change.path.c_str());
        ++failedWrites;
      }
      break;
  }
}

static int keyReadsWithoutClock = 0;  // ReadKeys calls since the last clock reading

static uint32_t KeepPath(const std::string& path) {
  const auto start = static_cast<uint32_t>(pendingPaths.size());
  const auto length = static_cast<uint32_t>(path.size());
  pendingPaths.append(reinterpret_cast<const char*>(&length), sizeof length).append(path);
  ++pathsPending;
  return start;
}

static std::string TakePath(uint32_t start) {
  uint32_t length;
  std::memcpy(&length, pendingPaths.data() + start, sizeof length);
  std::string path = pendingPaths.substr(start + sizeof length, length);
  if (--pathsPending == 0) pendingPaths.clear();
  return path;
}

static void Schedule(ChangeQueue& queue, uint32_t due, ChangeKind kind, const std::string& path) {
  queue.Add(due, kind, KeepPath(path));
}

// The next change of the queue, with its path again.
static Change TakeChange(ChangeQueue& queue) {
  const Pending item = queue.Take();
  const auto kind = static_cast<ChangeKind>(item.kind);
  if (kind == ChangeKind::SavePng || kind == ChangeKind::WriteState) return Change{kind, 0, TakePath(item.operand)};
  return Change{kind, static_cast<int>(item.operand), {}};
}

static void ApplyDueTimes() {
  while (!changesByTime.Empty() && changesByTime.FirstDue() <= nowMs) Apply(TakeChange(changesByTime));
}

static void Advance(uint64_t ms) {
  nowMs += ms;
  ApplyDueTimes();
  if (nowMs > limitMs) throw ScriptRanDry{};
}

static bool ValidCode(int code) { return code >= 0 && code < kInputCodes; }

// Every kit operation passes here; keep it cheap.
static void ObserveCall(KitCall call, const char* detail) {
  if (recordingCalls && calls.size() < (1u << 26)) calls.push_back(call);
  if (call == KitCall::StartMusic && detail) music = detail;
  if (callHook) callHook(call);
}

static int ObserveRandom(int n, int answer) {
  if (randomChoice) answer = std::clamp(randomChoice(n), 0, std::max(n, 0));
  if (recordingCalls) randomDraws.push_back(RandomDraw{n, answer});
  return answer;
}

static bool IsCountedFile(const char* path) {
  if (countedFile.empty()) return false;
  std::string name = std::filesystem::path(path ? path : "").filename().string();
  return strcasecmp(name.c_str(), countedFile.c_str()) == 0;
}

static void ObserveFile(kitcore::FileEvent event, int handle, long offset, const char* path) {
  switch (event) {
    case kitcore::FileEvent::Opened:
      if (IsCountedFile(path)) countedHandles.insert(handle);
      break;
    case kitcore::FileEvent::SeekFromStart:
      if (countedHandles.count(handle) && offset >= 0 && offset % countedRecordSize == 0)
        records.push_back(static_cast<int>(offset / countedRecordSize));
      break;
    case kitcore::FileEvent::Closed: countedHandles.erase(handle); break;
  }
}

[[maybe_unused]] static const bool observing =
    (kitcore::callObserver = ObserveCall, kitcore::randomObserver = ObserveRandom,
     kitcore::fileObserver = ObserveFile, true);

uint32_t NowMs() { return static_cast<uint32_t>(nowMs); }

void Press(int code) {
  if (ValidCode(code)) held[code] = true;
}
void Release(int code) {
  if (ValidCode(code)) held[code] = false;
}
void ReleaseAll() { held.fill(false); }

void PressAtMs(uint32_t atMs, int code) {
  if (ValidCode(code)) changesByTime.Add(atMs, ChangeKind::Press, static_cast<uint32_t>(code));
}
void ReleaseAtMs(uint32_t atMs, int code) {
  if (ValidCode(code)) changesByTime.Add(atMs, ChangeKind::Release, static_cast<uint32_t>(code));
}
void PressAtFrame(int frame, int code) {
  if (ValidCode(code)) changesByFrame.Add(FrameDue(frame), ChangeKind::Press, static_cast<uint32_t>(code));
}
void ReleaseAtFrame(int frame, int code) {
  if (ValidCode(code)) changesByFrame.Add(FrameDue(frame), ChangeKind::Release, static_cast<uint32_t>(code));
}
void LoseKeyboardAtFrame(int frame) { changesByFrame.Add(FrameDue(frame), ChangeKind::LoseKeyboard, 0); }
void SavePngAtFrame(int frame, const std::string& path) {
  Schedule(changesByFrame, FrameDue(frame), ChangeKind::SavePng, path);
}

void WriteStateAtFrame(int frame, const std::string& path) {
  Schedule(changesByFrame, FrameDue(frame), ChangeKind::WriteState, path);
}
void SetStateWriter(StateWriter writer) { stateWriter = writer; }

void ChooseRandom(std::function<int(int n)> choose) { randomChoice = std::move(choose); }
std::vector<RandomDraw> RandomDraws() { return randomDraws; }
void CountRecordReads(const std::string& fileName, long recordSize) {
  countedFile = recordSize > 0 ? std::filesystem::path(fileName).filename().string() : "";
  countedRecordSize = recordSize;
}
std::vector<int> RecordsRead() { return records; }

void FailWindowMode(bool fail) { failWindowMode = fail; }
void FailInit(bool fail) { failInit = fail; }

int FramesPresented() { return frames; }
int FrontBufferDraws() { return frontDraws; }
const uint16_t* BackPixels() { return kitcore::BackBuffer(); }
const uint16_t* FrontPixels() { return kitcore::FrontBuffer(); }

uint16_t PixelAt(bool front, int x, int y) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
  return (front ? FrontPixels() : BackPixels())[y * kScreenWidth + x];
}

void RecordCalls() { recordingCalls = true; }

std::vector<std::string> CallLog(bool withDraws) {
  std::vector<std::string> names;
  for (KitCall call : calls)
    if (withDraws || call < kitcore::kFirstFrequent) names.emplace_back(kitcore::CallName(call));
  return names;
}

std::vector<SoundPlay> SoundsPlayed() { return sounds; }
std::string MusicStarted() { return music; }

void OnPresent(std::function<void(int frame)> hook) { presentHook = std::move(hook); }
void OnKitCall(std::function<void(KitCall call)> hook) { callHook = std::move(hook); }
int FailedWrites() { return failedWrites; }

// IMG_SavePNG does not notice a write that fails (a full disk), so the
// picture is encoded into memory first and then written with every step
// checked.
static size_t AppendToBytes(SDL_RWops* stream, const void* bytes, size_t size, size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(stream->hidden.unknown.data1);
  const auto* from = static_cast<const uint8_t*>(bytes);
  out->insert(out->end(), from, from + size * count);
  return count;
}
static size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }
// The encoder writes straight through: only the end can be told.
static Sint64 TellEnd(SDL_RWops* stream, Sint64 offset, int whence) {
  if (offset != 0 || whence == RW_SEEK_SET) return SDL_SetError("cannot seek");
  return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(stream->hidden.unknown.data1)->size());
}
static Sint64 NoSize(SDL_RWops*) { return -1; }
static int FreeStream(SDL_RWops* stream) {
  SDL_FreeRW(stream);
  return 0;
}

static bool EncodePng(SDL_Surface* surface, std::vector<uint8_t>& bytes) {
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) return false;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &bytes;
  stream->size = NoSize;
  stream->seek = TellEnd;
  stream->read = ReadNothing;
  stream->write = AppendToBytes;
  stream->close = FreeStream;
  return IMG_SavePNG_RW(surface, stream, 1) == 0 && !bytes.empty();
}

bool SavePng(const std::string& path, bool front) {
  // IMG_SavePNG only reads the pixels; the cast is for SDL's signature.
  void* pixels = const_cast<uint16_t*>(front ? FrontPixels() : BackPixels());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels, kScreenWidth, kScreenHeight, 16, kScreenWidth * 2, SDL_PIXELFORMAT_RGB565);
  if (!surface) return false;
  std::vector<uint8_t> bytes;
  const bool encoded = EncodePng(surface, bytes);
  SDL_FreeSurface(surface);
  if (!encoded) return false;
  return kitfile::WriteOutput(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void SetTimeLimitMs(uint32_t limit) { limitMs = limit; }

void Reset() {
  callHook = nullptr;  // its captures may be gone: it must not see this EndKit
  EndKit();
  nowMs = 0;
  limitMs = kDefaultLimitMs;
  frames = 0;
  frontDraws = 0;
  held.fill(false);
  keyboardLost = false;
  failWindowMode = false;
  failInit = false;
  changesByTime = {};
  changesByFrame = {};
  pendingPaths = {};
  pathsPending = 0;
  keyReadsWithoutClock = 0;
  recordingCalls = false;
  calls.clear();
  sounds.clear();
  music.clear();
  presentHook = nullptr;
  randomChoice = nullptr;
  randomDraws.clear();
  countedFile.clear();
  countedRecordSize = 0;
  countedHandles.clear();
  records.clear();
  failedWrites = 0;
  kitcore::ResetScreen();
  kitcore::ResetImages();
  kitcore::ResetRunTime();
}

int RunUntilExit(const std::function<void()>& body) {
  try {
    body();
  } catch (const ExitRequest& request) {
    return request.status;
  } catch (const ScriptRanDry&) {
    return kScriptEnded;
  }
  return kNoExit;
}

}  // namespace script

using namespace script;

void ExitProgram(int status) {
  kitcore::NoteCall(KitCall::ExitProgram);
  throw ExitRequest{status};
}

namespace kitdevice {

void CatchEndSignals() {}  // a scripted run ends by its script; a kill kills it

bool SetWindowMode(bool /*fullScreen*/) { return !failWindowMode; }
bool Open() {
  if (failInit) return false;
  kitlog::Line("video: none (script device)");
  return true;
}
void Close() {}

// A reading is the time after its own millisecond, so a key due at t is
// down once the clock has read t.
uint32_t ClockMs() {
  keyReadsWithoutClock = 0;
  Advance(1);
  return static_cast<uint32_t>(nowMs);
}

void Sleep(int ms) { Advance(ms > 0 ? static_cast<uint64_t>(ms) : 0); }

void WaitUntilActive() {}

void ShowFrame(const uint16_t* /*pixels*/) {
  ++frames;
  while (!changesByFrame.Empty() && changesByFrame.FirstDue() <= FrameDue(frames)) Apply(TakeChange(changesByFrame));
  if (presentHook) presentHook(frames);
}

void FrontBufferChanged(const uint16_t* /*pixels*/) { ++frontDraws; }

bool ReadKeys(unsigned char keys[256]) {
  // A loop that polls the keys without reading the clock (the yes/no
  // question) must still see time pass, or scheduled answers never come.
  if (keyReadsWithoutClock++ > 0) Advance(1);
  ApplyDueTimes();
  for (int code = 0; code < 256; ++code) keys[code] = !keyboardLost && held[code];
  return !keyboardLost;
}

bool AnyInputHeld() {
  ApplyDueTimes();
  for (bool down : held)
    if (down) return true;
  return false;
}

// Jumps to the next scheduled change. Frames do not pass while the game
// waits here, so only changes by time can end the wait.
void WaitForInput() {
  ApplyDueTimes();
  if (changesByTime.Empty()) throw ScriptRanDry{};
  Advance(changesByTime.FirstDue() - nowMs);
}

uint64_t RandomSeed() { return 12345; }

void PrepareAudio() {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  // SDL would turn SIGINT and SIGTERM into quit events that nothing here
  // reads, and a kill would then be lost: they stay as the program has them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

void SoundStarted(const char* file) {
  if (recordingCalls) sounds.push_back(SoundPlay{file ? file : "", static_cast<uint32_t>(nowMs), frames});
}

}  // namespace kitdevice
