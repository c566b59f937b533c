// The script device: the kit's own buffers and drawing code, driven by a
// virtual clock, a key script and a fixed random seed, with no display. Tests
// call game functions under it and read both buffers; the replay program
// (replay/) runs GameMain from a script file. The device knows no game code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/kit_calls.h"

namespace script {

// ---- Time ------------------------------------------------------------------
// The virtual clock starts at 0 ms. Every GetClockMs call advances it by
// 1 ms and answers the advanced time (so the game's spinning waits end after
// a bounded number of reads); sleeps advance it by their length; presents do
// not advance it.
uint32_t NowMs();

// ---- Input -------------------------------------------------------------------
// Input codes: DirectInput key codes 0-255; kMouseLeft.. and kPadButton0..
// for the buttons that WaitAnyKey also counts.
constexpr int kMouseLeft = 256;
constexpr int kMouseRight = 257;
constexpr int kPadButton0 = 260;

void Press(int code);     // held from now on
void Release(int code);
void ReleaseAll();
// Scheduled changes, applied when the virtual clock reaches atMs, or when
// the given number of frames (PresentFrame calls) has been presented.
void PressAtMs(uint32_t atMs, int code);
void ReleaseAtMs(uint32_t atMs, int code);
void PressAtFrame(int frame, int code);
void ReleaseAtFrame(int frame, int code);
// From this frame on, ReadAllKeys answers non-zero (the keyboard is gone).
void LoseKeyboardAtFrame(int frame);
// The code of a key or button by its script name ("RETURN", "UP", "KP8", "A",
// "0", "F1", "MOUSELEFT", "PAD0", or a key code 0-255); -1 when unknown.
int InputCode(const std::string& name);

// ---- Random numbers ------------------------------------------------------------
// From now on RandomUpTo(n) answers choose(n), clamped to 0..n; an empty
// function draws from the fixed seed again.
void ChooseRandom(std::function<int(int n)> choose);
struct RandomDraw {
  int n;
  int answer;
  bool operator==(const RandomDraw&) const = default;
};
// Every RandomUpTo call, in order, while calls are recorded (RecordCalls).
std::vector<RandomDraw> RandomDraws();

// ---- Failures of the start-up calls ------------------------------------------
void FailWindowMode(bool fail);  // ChangeWindowMode answers non-zero
void FailInit(bool fail);        // InitKit answers -1

// ---- What the kit saw ----------------------------------------------------------
int FramesPresented();
// Draws made straight onto the shown buffer, which the screen shows without
// a present.
int FrontBufferDraws();
const uint16_t* BackPixels();    // 640x480 RGB565, row-major
const uint16_t* FrontPixels();
uint16_t PixelAt(bool front, int x, int y);
// From now until Reset, every kit operation is kept for CallLog, every random
// draw for RandomDraws and every clip started for SoundsPlayed. Off in a fresh process, so a long replay keeps
// nothing; the test fixtures turn it on.
void RecordCalls();
// Every kit operation by name, in call order (clock reads and draws excluded
// unless `withDraws`), for tests of the order of steps.
std::vector<std::string> CallLog(bool withDraws = false);
struct SoundPlay {
  std::string file;  // as the game passed it to LoadSoundClip
  uint32_t atMs;
  int frame;
};
std::vector<SoundPlay> SoundsPlayed();
std::string MusicStarted();  // file passed to StartMusic, "" if none
// From now until Reset, the reads of the file named `fileName` (the name in
// any folder, in any case) count by records of `recordSize` bytes: a seek
// from its start to offset N * recordSize is record N read. The game's side
// names the file (replay/ its scenario file); a size of 0 or less counts none.
void CountRecordReads(const std::string& fileName, long recordSize);
// Every record read while counted, in order.
std::vector<int> RecordsRead();

// Called after every present with the frame count; lets a test look at
// game state mid-run, or save frames.
void OnPresent(std::function<void(int frame)> hook);
// Called at every kit operation, draws and clock reads too, once the device
// has noted it; lets a tool follow the game's key readings and waits.
void OnKitCall(std::function<void(KitCall call)> hook);
bool SavePng(const std::string& path, bool front);
// Saves the shown (front) buffer right after the given frame is presented.
void SavePngAtFrame(int frame, const std::string& path);
// Scheduled pictures and states that could not be written (each was named
// on stderr), so that replay can fail.
int FailedWrites();

// ---- Running ---------------------------------------------------------------------
// The game's ExitProgram ends the run: RunUntilExit catches it.
// When the script runs dry (WaitAnyKey with nothing pressed or scheduled, or
// the virtual clock passes the limit) the run also ends, with kScriptEnded.
// Both end the run by unwinding the game with an exception of the device's
// own (not derived from std::exception): code around game calls must not
// catch (...), or the run goes on where it should have ended.
constexpr int kScriptEnded = 1000;
void SetTimeLimitMs(uint32_t limitMs);  // default 30 minutes of virtual time
int RunUntilExit(const std::function<void()>& body);  // status, or kNoExit
constexpr int kNoExit = -1000;

// Ends the kit if it is open and puts the device and the kit core back as a
// fresh process has them: clock, frames, schedules, held keys, keyboard,
// failure switches, call (no longer recorded), sound and record logs (no file
// counted), failed writes, hooks, limit, random seed and choice, buffers,
// pictures and open files. Every test fixture calls it.
void Reset();

// Writes the game's state to `path`; set by replay/game_state.h when the game
// is linked, used by the key script's `frame N state FILE`.
using StateWriter = bool (*)(const std::string& path);
void SetStateWriter(StateWriter writer);
void WriteStateAtFrame(int frame, const std::string& path);

// Parses a key-script file (see README) and applies it; false with a message
// naming the file, and the line when one is bad, when it is refused.
bool LoadScriptFile(const std::string& path, std::string& error);

}  // namespace script
