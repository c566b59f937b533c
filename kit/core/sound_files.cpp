// Reading the containers of sound files before any library does, and handing
// the libraries only what was read: see sound_files.h.
#include "kit/core/sound_files.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <span>

#include "kit/core/core.h"

namespace {

using Bytes = std::span<const uint8_t>;

// Clips are decoded whole when loaded, at the mixer's 44100 Hz stereo: a
// minute of sound is 10 MB, and the decoders hold a few copies of the file
// meanwhile. The game's own clips last under two seconds. The music streams.
constexpr std::size_t kMaxClipFileBytes = std::size_t{8} << 20;
constexpr std::size_t kMusicHeadBytes = std::size_t{64} << 10;  // after any ID3v2 tag
// The MP3 decoder holds every ID3v2 tag it meets inside the stream, whole, at
// up to three times its size (its text as UTF-8 beside the raw tag), so the
// MP3 music's stream is bounded; a WAV's stream is its sound data only.
constexpr uint64_t kMaxMusicMp3Bytes = uint64_t{16} << 20;
constexpr int kMaxClipSeconds = 60;
constexpr uint32_t kLowestRate = 8000;
constexpr uint32_t kHighestRate = 192000;
constexpr uint64_t kMostChannels = 8;  // what SDL's converters take
constexpr std::size_t kWavHeaderBytes = 44;
constexpr std::size_t kId3v1Bytes = 128;

bool HasAt(Bytes bytes, std::size_t at, const char* text) {
  std::size_t length = std::strlen(text);
  return at + length <= bytes.size() && std::memcmp(bytes.data() + at, text, length) == 0;
}

// What a check found, and what of the file the libraries get: `header`, then
// `length` bytes of the file from `start`.
struct Checked {
  std::string refusal;  // empty when the file may be decoded
  kitsound::SoundKind kind = kitsound::SoundKind::Wav;
  uint32_t rate = 0;
  double seconds = 0;  // clips only
  std::vector<uint8_t> header;
  uint64_t start = 0;
  uint64_t length = 0;
};

// ---- WAV ---------------------------------------------------------------------

// The encodings whose length in frames is the data's bytes over the block:
// PCM, 32-bit float, A-law and mu-law, as SDL decodes them whole or streams them.
bool TakenEncoding(uint64_t tag, uint64_t bits) {
  switch (tag) {
    case 1: return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case 3: return bits == 32;
    case 6:
    case 7: return bits == 8;
    default: return false;
  }
}

// WAVE_FORMAT_EXTENSIBLE names its encoding by a GUID: the tag, then this.
constexpr uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};

void PutLe(std::vector<uint8_t>& out, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// The chunks before the sound data, as far as `bytes` (the file's head, or
// all of it) holds them: one format chunk, then the data chunk's header.
// `fileSize` bounds the sound data; `clip`: it must all be in the file.
void CheckWav(Bytes bytes, uint64_t fileSize, bool clip, Checked& out) {
  uint64_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  bool haveFormat = false;
  uint64_t at = 12;
  for (;;) {
    if (at + 8 > bytes.size()) {
      out.refusal = "a WAV file without its format or its sound data";
      return;
    }
    const uint64_t length = kitcore::LittleEndian(bytes, at + 4, 4), body = at + 8;
    if (HasAt(bytes, at, "data")) break;
    if (HasAt(bytes, at, "fmt ")) {
      if (haveFormat) {
        out.refusal = "a WAV file of two formats";
        return;
      }
      if (length < 16 || body + 16 > bytes.size()) {
        out.refusal = "a WAV file whose format is cut short";
        return;
      }
      tag = kitcore::LittleEndian(bytes, body, 2);
      channels = kitcore::LittleEndian(bytes, body + 2, 2);
      out.rate = uint32_t(kitcore::LittleEndian(bytes, body + 4, 4));
      blockAlign = kitcore::LittleEndian(bytes, body + 12, 2);
      bits = kitcore::LittleEndian(bytes, body + 14, 2);
      if (tag == 0xfffe && length >= 40 && body + 40 <= bytes.size() &&
          std::memcmp(bytes.data() + body + 26, kGuidTail, sizeof kGuidTail) == 0) {
        tag = kitcore::LittleEndian(bytes, body + 24, 2);
      }
      haveFormat = true;
    }
    at = body + length + (length & 1);
  }
  if (!haveFormat) {
    out.refusal = "a WAV file whose sound data comes before its format";
  } else if (!TakenEncoding(tag, bits)) {
    out.refusal = "a WAV file of encoding " + std::to_string(tag) + " with " + std::to_string(bits) +
                  " bits a sample; only PCM of 8, 16, 24 or 32 bits, 32-bit float, A-law and mu-law are taken";
  } else if (channels < 1 || channels > kMostChannels) {
    out.refusal = "a WAV file of " + std::to_string(channels) + " channels, not 1 to " + std::to_string(kMostChannels);
  } else if (blockAlign != channels * bits / 8) {
    out.refusal = "a WAV file whose frames of " + std::to_string(blockAlign) + " bytes do not match its channels (" +
                  std::to_string(channels) + ") and bits (" + std::to_string(bits) + ")";
  }
  if (!out.refusal.empty()) return;
  const uint64_t claimed = kitcore::LittleEndian(bytes, at + 4, 4);
  out.start = at + 8;
  const uint64_t inFile = fileSize > out.start ? fileSize - out.start : 0;
  if (clip && claimed > inFile) {
    // The decoder would set aside room for all that the header claims.
    out.refusal = "a WAV file cut short: it holds " + std::to_string(inFile) + " of the " + std::to_string(claimed) +
                  " bytes of sound its header claims";
    return;
  }
  // Whole frames only, and within what a RIFF size can say.
  const uint64_t frames = std::min({claimed, inFile, uint64_t{0xffffffff} - (kWavHeaderBytes - 8)}) / blockAlign;
  if (frames == 0) {
    out.refusal = "a WAV file of no sound";
    return;
  }
  out.length = frames * blockAlign;
  if (out.rate > 0) out.seconds = double(frames) / out.rate;
  std::vector<uint8_t>& header = out.header;
  auto word = [&header](const char* text) { header.insert(header.end(), text, text + 4); };
  word("RIFF");
  PutLe(header, kWavHeaderBytes - 8 + out.length, 4);
  word("WAVE");
  word("fmt ");
  PutLe(header, 16, 4);
  PutLe(header, tag, 2);
  PutLe(header, channels, 2);
  PutLe(header, out.rate, 4);
  PutLe(header, uint64_t{out.rate} * blockAlign, 4);
  PutLe(header, blockAlign, 2);
  PutLe(header, bits, 2);
  word("data");
  PutLe(header, out.length, 4);
}

// ---- MP3 ---------------------------------------------------------------------

// An MPEG audio frame header at `at`, as decoders take it: its layer, sample
// rate, samples and length in bytes (0 for free format, whose length only the
// next header tells). False when no header starts there.
struct Mp3Frame {
  int layer;  // 1 to 3
  uint32_t rate;
  uint32_t samples;
  std::size_t bytes;
};

bool ReadMp3Frame(Bytes bytes, std::size_t at, Mp3Frame& frame) {
  static const uint16_t kBitrates[2][3][15] = {
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  static const uint32_t kRates[3] = {44100, 48000, 32000};
  uint8_t b1 = bytes[at + 1], b2 = bytes[at + 2];
  int version = (b1 >> 3) & 3;  // 3 MPEG 1, 2 MPEG 2, 0 MPEG 2.5
  int layer = 4 - ((b1 >> 1) & 3);
  int bitrateIndex = b2 >> 4, rateIndex = (b2 >> 2) & 3;
  if (bytes[at] != 0xff || (b1 & 0xe0) != 0xe0 || version == 1 || layer == 4 || bitrateIndex == 15 ||
      rateIndex == 3) {
    return false;
  }
  bool mpeg1 = version == 3;
  frame.layer = layer;
  frame.rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  uint32_t bitrate = kBitrates[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000u;
  int padding = (b2 >> 1) & 1;
  frame.samples = layer == 1 ? 384 : layer == 3 && !mpeg1 ? 576 : 1152;
  if (bitrateIndex == 0) {
    frame.bytes = 0;
  } else if (layer == 1) {
    frame.bytes = (12 * bitrate / frame.rate + padding) * 4;
  } else {
    frame.bytes = frame.samples / 8 * bitrate / frame.rate + padding;
  }
  return true;
}

// The size of an ID3v2 tag at the start of `bytes` (its first 10 bytes at least), or 0.
uint64_t Id3v2Bytes(Bytes bytes) {
  if (bytes.size() < 10 || !HasAt(bytes, 0, "ID3")) return 0;
  uint64_t tag = (bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 | (bytes[9] & 0x7f);
  return 10 + tag + ((bytes[5] & 0x10) ? 10 : 0);
}

// Where an MP3's stream ends: before an ID3v1 tag, when `atId3v1` (the bytes
// from 128 before the end) begins one that lies after the ID3v2 tag.
uint64_t Mp3End(uint64_t size, uint64_t tagEnd, Bytes atId3v1) {
  return size >= tagEnd + kId3v1Bytes && HasAt(atId3v1, 0, "TAG") ? size - kId3v1Bytes : size;
}

// The stream starts at its first whole layer III frame, as a decoder finds it
// after the tag: SDL_mixer takes a file for an MP3 by such a header, and what
// it takes for nothing else it hands to the tracker-module decoder. `head`
// holds the file's bytes from `at`, where the stream may start.
void CheckMp3(Bytes head, uint64_t at, uint64_t end, Checked& out) {
  out.kind = kitsound::SoundKind::Mp3;
  Mp3Frame frame;
  for (std::size_t first = 0; first + 4 <= head.size(); ++first) {
    if (ReadMp3Frame(head, first, frame) && frame.layer == 3 && frame.bytes > 0 && first + frame.bytes <= head.size()) {
      out.rate = frame.rate;
      out.start = at + first;
      out.length = end - out.start;
      return;
    }
  }
  out.refusal = "an MP3 file without one whole frame of MPEG layer III";
}

// A clip's length is an upper bound: a decoder takes frames one after
// another, each where a header starts and not before the end of the one
// before, but one that loses step (or a file made to mislead a walk from
// frame to frame) may take them at any such place. So the length is the most
// sound any such run of frames could give, at the lower of its own rate and
// the first frame's, worked out from the end of the stream.
double Mp3MostSeconds(Bytes stream, uint32_t firstRate) {
  // most[at % kSpan]: the most seconds from byte `at` on. No frame is longer
  // than 2881 bytes, so the places a frame can reach are still held.
  constexpr std::size_t kSpan = 4096;
  std::array<double, kSpan> most{};
  Mp3Frame frame;
  for (std::size_t at = stream.size(); at-- > 0;) {
    double best = most[(at + 1) % kSpan];
    if (at + 4 <= stream.size() && ReadMp3Frame(stream, at, frame)) {
      // A free-format frame is at least its header long.
      std::size_t next = std::min(stream.size(), at + std::max<std::size_t>(frame.bytes, 4));
      best = std::max(best, double(frame.samples) / std::min(frame.rate, firstRate) + most[next % kSpan]);
    }
    most[at % kSpan] = best;
  }
  return most[0];
}

// ---- Both ----------------------------------------------------------------------

enum class Container : uint8_t { Wav, Mp3, Ogg, Other };

Container ContainerOf(Bytes start) {
  if (HasAt(start, 0, "RIFF") && HasAt(start, 8, "WAVE")) return Container::Wav;
  if (HasAt(start, 0, "OggS")) return Container::Ogg;
  if (HasAt(start, 0, "ID3") || (start.size() >= 2 && start[0] == 0xff && (start[1] & 0xe0) == 0xe0)) {
    return Container::Mp3;
  }
  return Container::Other;
}

std::string ContainerRefusal(Container container) {
  if (container == Container::Ogg) return "an Ogg file; only WAV and MP3 sounds are taken";
  return "not a WAV or MP3 sound";
}

std::string RateRefusal(uint32_t rate) {
  if (rate >= kLowestRate && rate <= kHighestRate) return "";
  return "sample rate " + std::to_string(rate) + " Hz, outside 8000 to 192000 Hz";
}

// pread of up to `size` bytes at `at`; what could be read.
std::vector<uint8_t> ReadAt(int handle, uint64_t at, std::size_t size) {
  std::vector<uint8_t> bytes(size);
  std::size_t done = 0;
  while (done < size) {
    ssize_t got = pread(handle, bytes.data() + done, size - done, off_t(at + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += std::size_t(got);
  }
  bytes.resize(done);
  return bytes;
}

// ---- The music's stream --------------------------------------------------------

// A read-only SDL_RWops over `header`, then `length` bytes of an open file
// from `start`, read as they are asked for.
struct FileView {
  int handle;
  std::vector<uint8_t> header;
  uint64_t start;
  uint64_t length;
  uint64_t at = 0;  // in the view
};

FileView& ViewOf(SDL_RWops* ops) { return *static_cast<FileView*>(ops->hidden.unknown.data1); }

Sint64 SDLCALL ViewSize(SDL_RWops* ops) {
  const FileView& view = ViewOf(ops);
  return Sint64(view.header.size() + view.length);
}

Sint64 SDLCALL ViewSeek(SDL_RWops* ops, Sint64 offset, int whence) {
  FileView& view = ViewOf(ops);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(view.at) : ViewSize(ops);
  if ((whence != RW_SEEK_SET && whence != RW_SEEK_CUR && whence != RW_SEEK_END) || base + offset < 0) {
    return SDL_SetError("seek outside the sound");
  }
  view.at = uint64_t(base + offset);
  return Sint64(view.at);
}

size_t SDLCALL ViewRead(SDL_RWops* ops, void* to, size_t size, size_t count) {
  FileView& view = ViewOf(ops);
  if (size == 0) return 0;
  std::size_t want = std::min(count, SIZE_MAX / size) * size, done = 0;
  auto* out = static_cast<uint8_t*>(to);
  if (view.at < view.header.size()) {
    done = std::min<std::size_t>(want, view.header.size() - view.at);
    std::memcpy(out, view.header.data() + view.at, done);
  }
  const uint64_t end = view.header.size() + view.length;
  while (done < want && view.at + done < end) {
    const uint64_t inFile = view.at + done - view.header.size();
    ssize_t got = pread(view.handle, out + done, std::size_t(std::min<uint64_t>(want - done, view.length - inFile)),
                        off_t(view.start + inFile));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += std::size_t(got);
  }
  view.at += done;
  return done / size;
}

size_t SDLCALL ViewWrite(SDL_RWops*, const void*, size_t, size_t) {
  SDL_SetError("the sound is read-only");
  return 0;
}

int SDLCALL ViewClose(SDL_RWops* ops) {
  FileView* view = &ViewOf(ops);
  close(view->handle);
  delete view;
  SDL_FreeRW(ops);
  return 0;
}

SDL_RWops* MakeView(int handle, const Checked& checked) {
  SDL_RWops* ops = SDL_AllocRW();
  if (!ops) return nullptr;
  ops->size = ViewSize;
  ops->seek = ViewSeek;
  ops->read = ViewRead;
  ops->write = ViewWrite;
  ops->close = ViewClose;
  ops->type = SDL_RWOPS_UNKNOWN;
  ops->hidden.unknown.data1 = new FileView{handle, checked.header, checked.start, checked.length};
  return ops;
}

// The checks of the music's file, open as `handle`, from its head.
Checked CheckMusic(int handle) {
  Checked checked;
  struct stat info {};
  fstat(handle, &info);
  const uint64_t size = uint64_t(info.st_size);
  std::vector<uint8_t> head = ReadAt(handle, 0, std::min<uint64_t>(size, kMusicHeadBytes));
  const Container container = ContainerOf(head);
  if (head.empty()) {
    checked.refusal = "empty file";
  } else if (container == Container::Wav) {
    CheckWav(head, size, false, checked);
  } else if (container == Container::Mp3) {
    const uint64_t tagEnd = std::min(Id3v2Bytes(head), size);
    std::vector<uint8_t> atId3v1;
    if (size >= kId3v1Bytes) atId3v1 = ReadAt(handle, size - kId3v1Bytes, 3);
    const uint64_t end = Mp3End(size, tagEnd, atId3v1);
    head = ReadAt(handle, tagEnd, std::size_t(std::min<uint64_t>(end - tagEnd, kMusicHeadBytes)));
    CheckMp3(head, tagEnd, end, checked);
    if (checked.refusal.empty() && checked.length > kMaxMusicMp3Bytes) {
      checked.refusal = "an MP3 stream of " + std::to_string(checked.length) + " bytes after its tag, more than the " +
                        std::to_string(kMaxMusicMp3Bytes) + " bytes (" + std::to_string(kMaxMusicMp3Bytes >> 20) +
                        " MiB) the music's may be";
    }
  } else {
    checked.refusal = ContainerRefusal(container);
  }
  if (checked.refusal.empty()) checked.refusal = RateRefusal(checked.rate);
  return checked;
}

}  // namespace

namespace kitsound {

bool ReadClipFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
  std::vector<uint8_t> file;
  if (!kitcore::ReadDataFile(path, kMaxClipFileBytes, file, why)) return false;
  Checked checked;
  const Container container = ContainerOf(file);
  if (container == Container::Wav) {
    CheckWav(file, file.size(), true, checked);
  } else if (container == Container::Mp3) {
    const uint64_t tagEnd = std::min<uint64_t>(Id3v2Bytes(file), file.size());
    const uint64_t end =
        Mp3End(file.size(), tagEnd, file.size() >= kId3v1Bytes ? Bytes(file).last(kId3v1Bytes) : Bytes());
    CheckMp3(Bytes(file).subspan(tagEnd, end - tagEnd), tagEnd, end, checked);
    if (checked.refusal.empty()) {
      checked.seconds = Mp3MostSeconds(Bytes(file).subspan(checked.start, checked.length), checked.rate);
    }
  } else {
    checked.refusal = ContainerRefusal(container);
  }
  why = checked.refusal.empty() ? RateRefusal(checked.rate) : checked.refusal;
  if (why.empty() && checked.seconds > kMaxClipSeconds) {
    why = "lasts up to " + std::to_string(std::llround(checked.seconds)) + " s, longer than the " +
          std::to_string(kMaxClipSeconds) + " s a clip may last";
  }
  if (!why.empty()) return false;
  bytes = checked.header;
  bytes.insert(bytes.end(), file.begin() + std::ptrdiff_t(checked.start),
               file.begin() + std::ptrdiff_t(checked.start + checked.length));
  return true;
}

SDL_RWops* OpenMusicFile(const std::string& path, SoundKind& kind, std::string& why) {
  int handle = kitcore::OpenDataFile(path, why);
  if (handle < 0) return nullptr;
  Checked checked = CheckMusic(handle);
  why = checked.refusal;
  kind = checked.kind;
  if (why.empty()) {
    if (SDL_RWops* view = MakeView(handle, checked)) return view;
    why = SDL_GetError();
  }
  close(handle);
  return nullptr;
}

}  // namespace kitsound
