// The script device: a virtual clock, scheduled keys and buttons, a fixed
// random seed and a record of what the kit was asked to do.
#include "kit/script/script_device.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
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

constexpr uint64_t kDefaultLimitMs = 30u * 60u * 1000u;

static uint64_t nowMs = 0;
static uint64_t limitMs = kDefaultLimitMs;
static int frames = 0;
static int frontDraws = 0;
static std::array<bool, kInputCodes> held{};
static bool keyboardLost = false;
static bool failWindowMode = false;
static bool failInit = false;
// Equal times keep the order they were scheduled in.
static std::multimap<uint64_t, Change> changesByTime;
static std::multimap<int, Change> changesByFrame;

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

static void ApplyDueTimes() {
  while (!changesByTime.empty() && changesByTime.begin()->first <= nowMs) {
    Change change = changesByTime.begin()->second;
    changesByTime.erase(changesByTime.begin());
    Apply(change);
  }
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
  if (ValidCode(code)) changesByTime.emplace(atMs, Change{ChangeKind::Press, code, {}});
}
void ReleaseAtMs(uint32_t atMs, int code) {
  if (ValidCode(code)) changesByTime.emplace(atMs, Change{ChangeKind::Release, code, {}});
}
void PressAtFrame(int frame, int code) {
  if (ValidCode(code)) changesByFrame.emplace(frame, Change{ChangeKind::Press, code, {}});
}
void ReleaseAtFrame(int frame, int code) {
  if (ValidCode(code)) changesByFrame.emplace(frame, Change{ChangeKind::Release, code, {}});
}
void LoseKeyboardAtFrame(int frame) {
  changesByFrame.emplace(frame, Change{ChangeKind::LoseKeyboard, 0, {}});
}
void SavePngAtFrame(int frame, const std::string& path) {
  changesByFrame.emplace(frame, Change{ChangeKind::SavePng, 0, path});
}

void WriteStateAtFrame(int frame, const std::string& path) {
  changesByFrame.emplace(frame, Change{ChangeKind::WriteState, 0, path});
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
  changesByTime.clear();
  changesByFrame.clear();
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
  while (!changesByFrame.empty() && changesByFrame.begin()->first <= frames) {
    Change change = changesByFrame.begin()->second;
    changesByFrame.erase(changesByFrame.begin());
    Apply(change);
  }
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
  if (changesByTime.empty()) throw ScriptRanDry{};
  Advance(changesByTime.begin()->first - nowMs);
}

uint64_t RandomSeed() { return 12345; }

void PrepareAudio() { SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy"); }

void SoundStarted(const char* file) {
  if (recordingCalls) sounds.push_back(SoundPlay{file ? file : "", static_cast<uint32_t>(nowMs), frames});
}

}  // namespace kitdevice
