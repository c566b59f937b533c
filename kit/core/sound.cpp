// Sound clips and music through SDL_mixer, shared by both devices. Each clip
// owns its own group of mixer channels, one per play buffer, so that as many
// plays of it overlap as the game asked for and no clip steals another's.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/core/core.h"
#include "kit/core/device.h"
#include "kit/core/internal.h"
#include "kit/core/sound_files.h"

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
  Mix_Init(MIX_INIT_MP3);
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
  std::string why;
  Mix_Chunk* chunk = nullptr;
  if (kitsound::ReadClipFile(path, bytes, why)) {
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!chunk) why = Mix_GetError();
  }
  if (!chunk) {
    kitlog::Line("cannot load sound \"%s\": %s", path.c_str(), why.c_str());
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
  kitsound::SoundKind kind;
  std::string why;
  Mix_Music* music = nullptr;
  if (SDL_RWops* source = kitsound::OpenMusicFile(path, kind, why)) {
    music = Mix_LoadMUSType_RW(source, kind == kitsound::SoundKind::Wav ? MUS_WAV : MUS_MP3, SDL_TRUE);
    if (!music) why = Mix_GetError();
  }
  if (!music) {
    kitlog::Line("cannot load music \"%s\": %s", path.c_str(), why.c_str());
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
