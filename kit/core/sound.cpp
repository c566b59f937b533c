// Sound clips and music through SDL_mixer, shared by both devices. Each clip
// owns its own group of mixer channels, one per play buffer, so that as many
// plays of it overlap as the game asked for and no clip steals another's.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit/core/core.h"
#include "kit/core/device.h"
#include "kit/core/internal.h"

namespace {

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;  // stereo
constexpr int kMixChunkFrames = 512;  // 11.6 ms: a quick start, and a quick close
constexpr int kMaxPlayBuffers = 16;

struct Clip {
  Mix_Chunk* chunk;
  std::string file;  // as the game named it
  int firstChannel;
  int channelCount;
};

struct SoundState {
  bool audioOpen = false;
  bool subsystemStarted = false;
  int sampleRate = 0;
  int bytesPerFrame = 0;
  std::vector<Clip> clips;                 // handle = index + 1
  std::vector<uint64_t> channelStartedAt;  // start counter per mixer channel
  uint64_t startCount = 0;
  Mix_Music* music = nullptr;
};

SoundState sound;

Clip* ClipOf(SoundHandle handle) {
  if (handle < 1 || handle > int(sound.clips.size())) return nullptr;
  return &sound.clips[handle - 1];
}

// Clips are decoded whole when loaded, at the mixer's 44100 Hz stereo: a
// minute of sound is 10 MB, and the decoders hold a few copies of the file
// meanwhile. The game's own clips last under two seconds. The music streams.
constexpr std::size_t kMaxClipFileBytes = std::size_t{8} << 20;
constexpr std::size_t kMusicHeadBytes = std::size_t{64} << 10;  // after any ID3v2 tag
constexpr int kMaxClipSeconds = 60;
constexpr uint32_t kLowestRate = 8000;
constexpr uint32_t kHighestRate = 192000;

uint64_t Le(const std::vector<uint8_t>& bytes, std::size_t at, int size) {
  uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

bool HasAt(const std::vector<uint8_t>& bytes, std::size_t at, const char* text) {
  std::size_t length = std::strlen(text);
  return at + length <= bytes.size() && std::memcmp(bytes.data() + at, text, length) == 0;
}

// What a sound file's headers say, read before the decoder sees any of it.
struct SoundFacts {
  std::string refusal;  // empty when the file may be decoded
  uint32_t rate = 0;
  double seconds = 0;
};

// `whole`: the bytes are the whole file, not only its head.
void ReadWavFacts(const std::vector<uint8_t>& bytes, bool whole, SoundFacts& facts) {
  uint64_t channels = 0, bits = 0, dataBytes = 0, claimed = 0;
  bool haveFormat = false, haveData = false;
  for (uint64_t at = 12; at + 8 <= bytes.size() && !haveData;) {
    uint64_t length = Le(bytes, at + 4, 4);
    uint64_t body = at + 8;
    if (HasAt(bytes, at, "fmt ") && length >= 16 && body + 16 <= bytes.size()) {
      channels = Le(bytes, body + 2, 2);
      facts.rate = uint32_t(Le(bytes, body + 4, 4));
      bits = Le(bytes, body + 14, 2);
      haveFormat = true;
    } else if (HasAt(bytes, at, "data")) {
      dataBytes = std::min<uint64_t>(length, bytes.size() - body);
      claimed = length;
      haveData = true;
    }
    at = body + length + (length & 1);
  }
  if (!haveFormat || !haveData) {
    facts.refusal = "a WAV file without its format or its sound data";
  } else if (channels < 1 || bits < 1) {
    facts.refusal = "a WAV file of " + std::to_string(channels) + " channels of " + std::to_string(bits) + " bits";
  } else if (whole && claimed > dataBytes) {
    // The decoder would set aside room for all that the header claims.
    facts.refusal = "a WAV file cut short: it holds " + std::to_string(dataBytes) + " of the " +
                    std::to_string(claimed) + " bytes of sound its header claims";
  } else if (facts.rate > 0) {
    facts.seconds = double(dataBytes) * 8 / double(bits * channels) / facts.rate;
  }
}

std::size_t Id3v2Bytes(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 10 || !HasAt(bytes, 0, "ID3")) return 0;
  uint32_t tag = (bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 | (bytes[9] & 0x7f);
  return 10 + std::size_t{tag} + ((bytes[5] & 0x10) ? 10 : 0);
}

// An MPEG audio frame header at `at`, as decoders take it: its sample rate,
// samples and length in bytes (0 for free format, whose length only the next
// header tells). False when no header starts there.
struct Mp3Frame {
  uint32_t rate;
  uint32_t samples;
  std::size_t bytes;
};

bool ReadMp3Frame(const std::vector<uint8_t>& bytes, std::size_t at, Mp3Frame& frame) {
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
  int layer = 3 - ((b1 >> 1) & 3);  // 0 layer I .. 2 layer III
  int bitrateIndex = b2 >> 4, rateIndex = (b2 >> 2) & 3;
  if (bytes[at] != 0xff || (b1 & 0xe0) != 0xe0 || version == 1 || layer == 3 || bitrateIndex == 15 ||
      rateIndex == 3) {
    return false;
  }
  bool mpeg1 = version == 3;
  frame.rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  uint32_t bitrate = kBitrates[mpeg1 ? 0 : 1][layer][bitrateIndex] * 1000u;
  int padding = (b2 >> 1) & 1;
  if (bitrateIndex == 0) {
    frame.samples = layer == 2 && !mpeg1 ? 576 : layer == 0 ? 384 : 1152;
    frame.bytes = 0;
  } else if (layer == 0) {
    frame.samples = 384;
    frame.bytes = (12 * bitrate / frame.rate + padding) * 4;
  } else {
    frame.samples = layer == 2 && !mpeg1 ? 576 : 1152;
    frame.bytes = frame.samples / 8 * bitrate / frame.rate + padding;
  }
  return true;
}

// The rate is the first whole frame's, after an ID3v2 tag, as a decoder
// finds it. A clip's length is an upper bound: a decoder takes frames one
// after another, each where a header starts and not before the end of the
// one before, but one that loses step (or a file made to mislead a walk from
// frame to frame) may take them at any such place. So the length is the most
// sound any such run of frames could give, at the lower of its own rate and
// the first frame's, worked out from the end of the file.
void ReadMp3Facts(const std::vector<uint8_t>& bytes, bool wantLength, SoundFacts& facts) {
  std::size_t end = bytes.size();
  if (end >= 128 && HasAt(bytes, end - 128, "TAG")) end -= 128;
  Mp3Frame frame;
  for (std::size_t at = Id3v2Bytes(bytes); at + 4 <= end && facts.rate == 0; ++at) {
    if (ReadMp3Frame(bytes, at, frame) && frame.bytes > 0 && at + frame.bytes <= end) facts.rate = frame.rate;
  }
  if (facts.rate == 0) {
    facts.refusal = "an MP3 file without one whole frame";
    return;
  }
  if (!wantLength) return;
  // most[at % kSpan]: the most seconds from byte `at` on. No frame is longer
  // than 2881 bytes, so the places a frame can reach are still held.
  constexpr std::size_t kSpan = 4096;
  std::array<double, kSpan> most{};
  for (std::size_t at = bytes.size(); at-- > 0;) {
    double best = most[(at + 1) % kSpan];
    if (at + 4 <= bytes.size() && ReadMp3Frame(bytes, at, frame)) {
      // A free-format frame is at least its header long.
      std::size_t next = std::min(bytes.size(), at + std::max<std::size_t>(frame.bytes, 4));
      best = std::max(best, double(frame.samples) / std::min(frame.rate, facts.rate) + most[next % kSpan]);
    }
    most[at % kSpan] = best;
  }
  facts.seconds = most[0];
}

// A clip's length is an upper bound too: every audio packet of a Vorbis stream
// gives at most half its long block, and the packets are counted from every
// page's segment table wherever a page could start (the granule positions
// are only the file's word). Packets of other streams count as the longest
// blocks at the lowest rate.
void ReadOggFacts(const std::vector<uint8_t>& bytes, bool wantLength, SoundFacts& facts) {
  std::size_t ident = bytes.size() > 26 ? 27 + std::size_t{bytes[26]} : bytes.size();
  if (ident + 29 > bytes.size() || bytes[ident] != 1 || !HasAt(bytes, ident + 1, "vorbis")) {
    facts.refusal = "an Ogg file without Vorbis sound";
    return;
  }
  if (bytes[ident + 11] == 0) {
    facts.refusal = "an Ogg Vorbis file of 0 channels";
    return;
  }
  facts.rate = uint32_t(Le(bytes, ident + 12, 4));
  if (!wantLength || facts.rate == 0) return;
  constexpr int kLongestBlockBits = 13;  // Vorbis blocks are 64 to 8192 samples
  const uint64_t serial = Le(bytes, 14, 4);
  const int longBlockBits = std::clamp(bytes[ident + 28] >> 4, 6, kLongestBlockBits);
  const double ownPacketSeconds = double(1 << (longBlockBits - 1)) / facts.rate;
  const double otherPacketSeconds = double(1 << (kLongestBlockBits - 1)) / kLowestRate;
  for (std::size_t at = 0; at + 27 <= bytes.size(); ++at) {
    if (!HasAt(bytes, at, "OggS")) continue;
    std::size_t segments = bytes[at + 26];
    std::size_t packets = 0;
    for (std::size_t i = 0; i < segments && at + 27 + i < bytes.size(); ++i) packets += bytes[at + 27 + i] < 255;
    facts.seconds += double(packets) * (Le(bytes, at + 14, 4) == serial ? ownPacketSeconds : otherPacketSeconds);
  }
}

// Answers why the sound file is refused, or "" when the decoder may have it.
// Only clips have a length limit: they are decoded whole. The music's checks
// see only the head of its file.
std::string CheckSoundFile(const std::vector<uint8_t>& bytes, bool clip) {
  SoundFacts facts;
  if (HasAt(bytes, 0, "RIFF") && HasAt(bytes, 8, "WAVE")) {
    ReadWavFacts(bytes, clip, facts);
  } else if (HasAt(bytes, 0, "OggS")) {
    ReadOggFacts(bytes, clip, facts);
  } else if (HasAt(bytes, 0, "ID3") || (bytes.size() >= 2 && bytes[0] == 0xff && (bytes[1] & 0xe0) == 0xe0)) {
    ReadMp3Facts(bytes, clip, facts);
  } else {
    return "not a WAV, MP3 or Ogg Vorbis sound";
  }
  if (!facts.refusal.empty()) return facts.refusal;
  if (facts.rate < kLowestRate || facts.rate > kHighestRate) {
    return "sample rate " + std::to_string(facts.rate) + " Hz, outside 8000 to 192000 Hz";
  }
  if (clip && facts.seconds > kMaxClipSeconds) {
    return "lasts up to " + std::to_string(std::llround(facts.seconds)) + " s, longer than the " +
           std::to_string(kMaxClipSeconds) + " s a clip may last";
  }
  return "";
}

// A clip's bytes once they passed the checks; false after logging why not.
bool ReadClipFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::string why;
  if (kitcore::ReadDataFile(path, kMaxClipFileBytes, bytes, why)) why = CheckSoundFile(bytes, true);
  if (why.empty()) return true;
  kitlog::Line("cannot load sound \"%s\": %s", path.c_str(), why.c_str());
  return false;
}

// The music streams from its file: only the head is read here, for the checks.
// nullptr after logging why not.
SDL_RWops* OpenMusicFile(const std::string& path) {
  std::string why;
  int handle = kitcore::OpenDataFile(path, why);
  if (handle >= 0) {
    std::vector<uint8_t> head(10);
    head.resize(std::size_t(std::max<ssize_t>(pread(handle, head.data(), head.size(), 0), 0)));
    struct stat info {};
    fstat(handle, &info);
    head.resize(std::min<std::size_t>(Id3v2Bytes(head) + kMusicHeadBytes, std::size_t(info.st_size)));
    head.resize(std::size_t(std::max<ssize_t>(pread(handle, head.data(), head.size(), 0), 0)));
    why = head.empty() ? "empty file" : CheckSoundFile(head, false);
  }
  if (why.empty()) {
    if (std::FILE* stream = fdopen(handle, "rb")) {
      if (SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE)) return source;
      std::fclose(stream);
      handle = -1;
    }
    why = SDL_GetError();
  }
  if (handle >= 0) close(handle);
  kitlog::Line("cannot load music \"%s\": %s", path.c_str(), why.c_str());
  return nullptr;
}

// The channel of the clip's group to start next: a free one, else the one
// whose play started longest ago.
int ChannelForPlay(const Clip& clip) {
  int oldest = clip.firstChannel;
  for (int channel = clip.firstChannel; channel < clip.firstChannel + clip.channelCount; ++channel) {
    if (!Mix_Playing(channel)) return channel;
    if (sound.channelStartedAt[channel] < sound.channelStartedAt[oldest]) oldest = channel;
  }
  return oldest;
}

}  // namespace

namespace kitsound {

void Open() {
  if (sound.audioOpen) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    kitlog::Line("no audio device: silent (%s)", SDL_GetError());
    return;
  }
  sound.subsystemStarted = true;
  if (Mix_OpenAudio(kMixRate, MIX_DEFAULT_FORMAT, kMixChannels, kMixChunkFrames) != 0) {
    kitlog::Line("no audio device: silent (%s)", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sound.subsystemStarted = false;
    return;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  sound.sampleRate = rate;
  sound.bytesPerFrame = channels * int(SDL_AUDIO_BITSIZE(format) / 8);
  sound.audioOpen = true;
  Mix_AllocateChannels(0);  // every channel belongs to a clip's group
  kitlog::Line("audio driver: %s, %d Hz, %d channels", SDL_GetCurrentAudioDriver(), rate, channels);
}

void Close() {
  if (!sound.audioOpen) return;
  Mix_HaltMusic();
  if (sound.music) Mix_FreeMusic(sound.music);
  sound.music = nullptr;
  Mix_HaltChannel(-1);
  for (Clip& clip : sound.clips) Mix_FreeChunk(clip.chunk);
  sound.clips.clear();
  sound.channelStartedAt.clear();
  Mix_CloseAudio();
  Mix_Quit();
  if (sound.subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  sound.subsystemStarted = false;
  sound.audioOpen = false;
}

int ClipLengthMs(SoundHandle handle) {
  const Clip* clip = ClipOf(handle);
  if (!clip || sound.bytesPerFrame == 0 || sound.sampleRate == 0) return 0;
  uint64_t frames = clip->chunk->alen / unsigned(sound.bytesPerFrame);
  return int(frames * 1000 / unsigned(sound.sampleRate));
}

}  // namespace kitsound

using namespace kitcore;

SoundHandle LoadSoundClip(const char* file, int playBuffers, int /*unused*/) {
  NoteCall(KitCall::LoadSoundClip, file);
  if (!sound.audioOpen || !file) return kSoundLoadFailed;  // silent run
  std::string path = MapPath(file);
  std::vector<uint8_t> bytes;
  if (!ReadClipFile(path, bytes)) return kSoundLoadFailed;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
  if (!chunk) {
    kitlog::Line("cannot load sound \"%s\": %s", path.c_str(), Mix_GetError());
    return kSoundLoadFailed;
  }
  int buffers = SDL_clamp(playBuffers, 1, kMaxPlayBuffers);
  int first = int(sound.channelStartedAt.size());
  sound.channelStartedAt.resize(first + buffers, 0);
  Mix_AllocateChannels(int(sound.channelStartedAt.size()));
  sound.clips.push_back(Clip{chunk, file, first, buffers});
  return SoundHandle(sound.clips.size());
}

// The game always asks for one play from the start; both are what this does.
int PlaySoundClip(SoundHandle handle, int /*playType*/, int /*fromStart*/) {
  NoteCall(KitCall::PlaySoundClip);
  const Clip* clip = ClipOf(handle);
  if (!sound.audioOpen || !clip) return -1;
  int channel = ChannelForPlay(*clip);
  if (Mix_PlayChannel(channel, clip->chunk, 0) < 0) return -1;
  sound.channelStartedAt[channel] = ++sound.startCount;
  kitdevice::SoundStarted(clip->file.c_str());
  return 0;
}

int StartMusic(const char* file, int mode) {
  NoteCall(KitCall::StartMusic, file);
  if (!sound.audioOpen || !file) return -1;
  std::string path = MapPath(file);
  SDL_RWops* source = OpenMusicFile(path);
  if (!source) return -1;
  Mix_Music* music = Mix_LoadMUS_RW(source, 1);
  if (!music) {
    kitlog::Line("cannot load music \"%s\": %s", path.c_str(), Mix_GetError());
    return -1;
  }
  Mix_HaltMusic();
  if (sound.music) Mix_FreeMusic(sound.music);
  sound.music = music;
  // Mode 3 loops for the rest of the run; anything else plays once.
  if (Mix_PlayMusic(music, mode == 3 ? -1 : 1) != 0) {
    kitlog::Line("cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
    return -1;
  }
  return 0;
}
