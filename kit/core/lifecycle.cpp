// Start and end of the kit, the clock, the keys and the call notes.
#include <signal.h>

#include <cstdio>
#include <iterator>

#include "kit/core/core.h"
#include "kit/core/device.h"
#include "kit/core/internal.h"

namespace kitcore {

CallObserver callObserver = nullptr;

// clang-format off
static const char* const callNames[] = {
  "ChangeWindowMode", "InitKit", "EndKit", "ProcessMessage", "SetTransparentColor",
  "SelectDrawTarget", "PackColor", "ClearDrawTarget", "PresentFrame", "LoadImageTiles",
  "CreateBlankImage", "CopyTargetToImage", "SetDrawTint", "RandomUpTo", "ReadAllKeys",
  "WaitAnyKey", "LoadSoundClip", "PlaySoundClip", "StartMusic", "random31", "FileOpenRead",
  "FileSeek", "FileRead", "FileClose", "SleepMs", "ExitProgram",
  "DrawImage", "DrawRect", "DrawTextAt", "DrawTextFormatted", "GetClockMs",
};
// clang-format on
static_assert(std::size(callNames) == static_cast<std::size_t>(KitCall::Count));

const char* CallName(KitCall call) {
  auto index = static_cast<std::size_t>(call);
  return index < std::size(callNames) ? callNames[index] : "?";
}

static bool kitOpen = false;

}  // namespace kitcore

using namespace kitcore;

int ChangeWindowMode(int windowed) {
  NoteCall(KitCall::ChangeWindowMode);
  return kitdevice::SetWindowMode(windowed == 0) ? 0 : -1;
}

void HandleSignals() {
  // A write past the file-size limit, or into a pipe whose reader has gone,
  // then fails like a full disk and is said like one.
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
  kitdevice::CatchEndSignals();
}

int InitKit() {
  NoteCall(KitCall::InitKit);
  if (kitOpen) return 0;
  kitlog::Open();
  kitlog::Line("Varnholt kit 1.0");
  if (!kitdevice::Open()) {
    kitlog::Line("no display could be opened");
    std::fprintf(stderr, "no display could be opened (see Log.txt)\n");  // a player starting it from a terminal sees why
    return -1;
  }
  kitOpen = true;
  StartScreen();
  kittext::LoadFonts();
  kitlog::BeginStderrCapture();
  kitdevice::PrepareAudio();
  kitsound::Open();
  kitlog::EndStderrCapture("opening audio");
  return 0;
}

int EndKit() {
  NoteCall(KitCall::EndKit);
  if (!kitOpen) return 0;
  kitOpen = false;
  ReleaseImages();
  kittext::UnloadFonts();
  kitsound::Close();
  kitdevice::Close();
  return 0;  // Log.txt stays open for the line that says how the run ends
}

int ProcessMessage() {
  NoteCall(KitCall::ProcessMessage);
  kitdevice::WaitUntilActive();
  kitdevice::Sleep(0);  // the device handles its pending events in every wait
  return 0;
}

int GetClockMs(int /*unused*/) {
  NoteCall(KitCall::GetClockMs);
  return static_cast<int>(kitdevice::ClockMs());
}

void SleepMs(int ms) {
  NoteCall(KitCall::SleepMs);
  kitdevice::Sleep(ms > 0 ? ms : 0);
}

int ReadAllKeys(unsigned char* keyState) {
  NoteCall(KitCall::ReadAllKeys);
  kitdevice::WaitUntilActive();
  unsigned char ignored[kKeyCount];
  return kitdevice::ReadKeys(keyState ? keyState : ignored) ? 0 : 1;
}

int WaitAnyKey() {
  NoteCall(KitCall::WaitAnyKey);
  kitdevice::WaitUntilActive();
  while (kitdevice::AnyInputHeld()) kitdevice::WaitForInput();
  while (!kitdevice::AnyInputHeld()) kitdevice::WaitForInput();
  return 0;
}
