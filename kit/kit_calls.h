// The kit's operations by name. The kit core notes every call; the script
// device keeps them for tests (script::CallLog) and passes them to a tool's
// hook (script::OnKitCall). Not for the game: it sees only kit/kit.h.
#pragma once

#include <cstdint>

// DrawImage and the ones after it are the draws and clock reads that the game
// makes many times a frame.
enum class KitCall : uint8_t {
  ChangeWindowMode, InitKit, EndKit, ProcessMessage, SetTransparentColor,
  SelectDrawTarget, PackColor, ClearDrawTarget, PresentFrame, LoadImageTiles,
  CreateBlankImage, CopyTargetToImage, SetDrawTint, RandomUpTo, ReadAllKeys,
  WaitAnyKey, LoadSoundClip, PlaySoundClip, StartMusic, Random31, FileOpenRead,
  FileSeek, FileRead, FileClose, SleepMs, ExitProgram,
  // frequent ones
  DrawImage, DrawRect, DrawTextAt, DrawTextFormatted, GetClockMs,
  Count
};
