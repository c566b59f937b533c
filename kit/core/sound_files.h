// Sound files as the mixer gets them. The sound libraries are not hardened
// against hostile files, so none gets a data file as it is: the kit reads the
// container itself and hands on only what it checked, rebuilt. A WAV becomes
// one `fmt ` and one `data` chunk (no loop points, tags or second format for a
// decoder to trust), an MP3 starts at its first frame after any ID3v2 tag (the
// tag skipped by a seek, never read) and ends before an ID3v1 tag. Ogg Vorbis
// is refused: its decoder crashes on damaged setup headers. Not for the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_RWops;

namespace kitsound {

enum class SoundKind : uint8_t { Wav, Mp3 };

// A clip's file (decoded whole, so bounded in size and length), read whole,
// checked and rebuilt into `bytes`; false with `why` otherwise.
bool ReadClipFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& why);

// The music's file, checked from its head and opened as a stream of its
// rebuilt form: the file's bytes are read as the music plays. nullptr with
// `why` otherwise.
SDL_RWops* OpenMusicFile(const std::string& path, SoundKind& kind, std::string& why);

}  // namespace kitsound
