// Pieces of the kit core that its own modules and the devices share. Not for
// the game: the game sees only kit/kit.h.
#pragma once

#include <cstdint>

#include "kit/kit.h"

// ---- Log.txt ------------------------------------------------------------
namespace kitlog {
// Recreates Log.txt in the working folder (closing one still open). It stays
// open after EndKit: its last line, written at exit, says how the run ended
// (as NoteEnding last told) and the exit status.
void Open();
void Close();
void NoteEnding(const char* how);  // "close requested", "SIGTERM received", ...
void Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// What libraries write to stderr from Begin to End (ALSA's complaints when
// there is no sound card) goes into the log, under "stderr while DURING:",
// instead of onto the player's terminal. Without a log it stays on stderr.
void BeginStderrCapture();
void EndStderrCapture(const char* during);
}  // namespace kitlog

// ---- Text (Shift-JIS in 16-pixel bitmap fonts) ---------------------------
namespace kittext {
bool LoadFonts();   // once; logs what is missing and draws boxes instead
void UnloadFonts();
// Draws into a 640x480 RGB565 buffer, clipped to it. Answers the width in
// pixels (8 per single-byte, 16 per double-byte character).
int DrawSjis(uint16_t* target, int x, int y, const char* text, uint16_t colour);
int SjisWidth(const char* text);
}  // namespace kittext

// ---- Sound clips and music ------------------------------------------------
namespace kitsound {
void Open();    // opens audio; without a device the game runs silent
void Close();
int ClipLengthMs(SoundHandle sound);  // 0 when the handle is not a clip
}  // namespace kitsound
