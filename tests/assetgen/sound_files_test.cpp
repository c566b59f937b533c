// The game's three sound files as the build makes them, loaded through the
// kit the way the game loads them (script device, SDL's silent driver).
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "kit/core/internal.h"
#include "kit/core/sound_files.h"
#include "kit/kit.h"
#include "tests/support/device_test.h"
#include "tests/support/files.h"
#include "tools/assetgen/sound_render.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDoor = "varnholt\\Door03Close@11.wav";
constexpr const char* kHit = "varnholt\\bin091223223946001.mp3";
constexpr const char* kMusic = "varnholt\\timidi95.mp3";
constexpr const char* kRegenerate = "make them with: cmake --build BUILD --target data_assets";

// The clip decoded by the mixer the kit opened, as 16-bit frames.
struct Decoded {
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> samples;
  size_t Frames() const { return samples.size() / size_t(channels); }
  int16_t At(size_t frame, int channel) const { return samples[frame * size_t(channels) + size_t(channel)]; }
};
Decoded Decode(const char* file) {
  Decoded decoded;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&decoded.rate, &format, &decoded.channels)) {
    ADD_FAILURE() << "the kit opened no mixer";
    return decoded;
  }
  EXPECT_EQ(format, AUDIO_S16SYS);
  std::string path = file;
  std::replace(path.begin(), path.end(), '\\', '/');
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    ADD_FAILURE() << path << ": " << Mix_GetError() << "; " << kRegenerate;
    return decoded;
  }
  const auto* data = reinterpret_cast<const int16_t*>(chunk->abuf);
  decoded.samples.assign(data, data + chunk->alen / 2);
  Mix_FreeChunk(chunk);
  return decoded;
}

// The kit started in a folder of its own (for Log.txt) that sees the
// build's data folder as varnholt/, as the game's working folder does.
class GameSoundTest : public testsupport::DeviceTest {
 protected:
  void SetUp() override {
    fs::remove(folder.DataFile(""));
    fs::create_directory_symlink(GAME_DATA_DIR, folder.Path("varnholt"));
    BeforeInit();
    ASSERT_EQ(ChangeWindowMode(0), 0);
    ASSERT_NE(InitKit(), -1);
  }
  virtual void BeforeInit() {}
};

// Root mean square of one channel over frames [from, to).
double Rms(const Decoded& d, int channel, size_t from, size_t to) {
  double sum = 0;
  for (size_t n = from; n < to; ++n) sum += double(d.At(n, channel)) * d.At(n, channel);
  return std::sqrt(sum / double(to - from));
}

// The music's score, for the length one pass of it has.
assetgen::Score TownScore() {
  assetgen::Score score;
  assetgen::SourceError error;
  EXPECT_TRUE(assetgen::ParseScore(testsupport::ReadWholeFile(std::string(ASSETS_DIR) + "/sound/town.txt"),
                                   "town.txt", score, error))
      << error.line << ": " << error.reason;
  return score;
}

size_t MsFrames(const Decoded& d, int ms) { return size_t(d.rate) * size_t(ms) / 1000; }

TEST_F(GameSoundTest, EverySoundLoadsThroughTheKitWithTheLengthAskedFor) {
  struct Case {
    const char* file;
    int minMs, maxMs;  // maxMs exclusive
  };
  const Case clips[] = {
      {kDoor, 200, 1000},  // a door closing, under a second
      {kHit, 50, 500},     // a blow, under half a second
  };
  for (const Case& c : clips) {
    const SoundHandle handle = LoadSoundClip(c.file, 3, -1);
    ASSERT_NE(handle, kSoundLoadFailed) << c.file << "; " << kRegenerate;
    const int ms = kitsound::ClipLengthMs(handle);
    EXPECT_GE(ms, c.minMs) << c.file;
    EXPECT_LT(ms, c.maxMs) << c.file;
    EXPECT_EQ(PlaySoundClip(handle, 1, 1), 0) << c.file;
  }
  // The music streams (it is longer than a clip may be): the town's music lasts at least a minute.
  ASSERT_EQ(StartMusic(kMusic, 3), 0) << kRegenerate;
  const Decoded music = Decode(kMusic);
  ASSERT_GT(music.rate, 0);
  const size_t ms = music.Frames() * 1000 / size_t(music.rate);
  EXPECT_GE(ms, 60000u);
  EXPECT_LT(ms, 30u * 60000u);
}

// The kit rebuilds what it hands the mixer; the game's own files are already
// in that form, so the mixer gets them byte for byte.
TEST_F(GameSoundTest, TheMixerGetsTheGamesFilesUnchanged) {
  for (const char* file : {kDoor, kHit, kMusic}) {
    std::string path = file;
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::string bytes = testsupport::ReadWholeFile(path);
    ASSERT_FALSE(bytes.empty()) << path << "; " << kRegenerate;
    std::string why;
    if (file != kMusic) {
      std::vector<uint8_t> clip;
      ASSERT_TRUE(kitsound::ReadClipFile(path, clip, why)) << path << ": " << why;
      EXPECT_TRUE(std::string(clip.begin(), clip.end()) == bytes) << path << ": " << clip.size() << " bytes";
    }
    kitsound::SoundKind kind;
    SDL_RWops* stream = kitsound::OpenMusicFile(path, kind, why);
    ASSERT_NE(stream, nullptr) << path << ": " << why;
    std::string streamed(bytes.size() + 1, '\0');
    streamed.resize(SDL_RWread(stream, streamed.data(), 1, streamed.size()));
    SDL_RWclose(stream);
    EXPECT_TRUE(streamed == bytes) << path << ": " << streamed.size() << " of " << bytes.size() << " bytes";
  }
}

TEST_F(GameSoundTest, TheDoorIsA16BitPcmWav) {
  const std::string head = testsupport::ReadWholeFile("varnholt/Door03Close@11.wav");
  ASSERT_GE(head.size(), 44u) << kRegenerate;
  EXPECT_EQ(head.substr(0, 4), "RIFF");
  EXPECT_EQ(head.substr(8, 8), "WAVEfmt ");
  auto le16 = [&head](size_t at) { return uint8_t(head[at]) | uint8_t(head[at + 1]) << 8; };
  EXPECT_EQ(le16(20), 1) << "PCM";
  EXPECT_EQ(le16(34), 16) << "bits per sample";
}

// Played from the start every 48 ms in a fight, the blow must strike at
// once (no encoder delay left in front of it) and be nearly gone by the
// time it is cut, so a restart does not click.
TEST_F(GameSoundTest, TheHitStrikesAtOnceAndFadesBeforeTheNextFrame) {
  const Decoded hit = Decode(kHit);
  ASSERT_GT(hit.Frames(), MsFrames(hit, 60));
  size_t peakAt = 0;
  for (size_t n = 0; n < hit.Frames(); ++n)
    if (std::abs(hit.At(n, 0)) > std::abs(hit.At(peakAt, 0))) peakAt = n;
  EXPECT_LT(peakAt, MsFrames(hit, 10));
  const double strike = Rms(hit, 0, 0, MsFrames(hit, 10));
  const double atNextFrame = Rms(hit, 0, MsFrames(hit, 48), MsFrames(hit, 58));
  const double atThirdRestart = Rms(hit, 0, MsFrames(hit, 144), MsFrames(hit, 154));
  EXPECT_LT(atNextFrame, strike * 0.1) << "-20 dB by the next battle frame";
  EXPECT_LT(atThirdRestart, strike * 0.01) << "-40 dB when its third restart cuts it";
  EXPECT_LT(std::abs(hit.At(hit.Frames() - 1, 0)), 64);
}

// The music loops forever: decoded gaplessly it is exactly one pass of the
// score, and the step from its last sample back to its first is no bigger
// than the steps leading up to it.
TEST_F(GameSoundTest, TheMusicJoinsItsEndToItsStartWithoutAClickOrAGap) {
  const assetgen::Score score = TownScore();
  ASSERT_TRUE(score.loop);

  const Decoded music = Decode(kMusic);
  ASSERT_EQ(music.rate, assetgen::kSampleRate);
  EXPECT_EQ(music.Frames(), assetgen::ScoreFrames(score)) << "the encoder's delay or padding is left in";
  ASSERT_GT(music.Frames(), MsFrames(music, 60000));
  for (int ch = 0; ch < music.channels; ++ch) {
    // The start brings new attacks; what must not jump is what rings on,
    // so the join is held to the steps of the last 2 ms leading into it.
    const size_t frames = music.Frames();
    int leadingStep = 0;
    for (size_t n = frames - MsFrames(music, 2); n + 1 < frames; ++n)
      leadingStep = std::max(leadingStep, std::abs(music.At(n + 1, ch) - music.At(n, ch)));
    const int join = std::abs(music.At(0, ch) - music.At(frames - 1, ch));
    EXPECT_LE(join, leadingStep * 3 / 2) << "channel " << ch << ": a click where the loop joins";
    // No gap: sound right up to the end and straight from the start.
    const double whole = Rms(music, ch, 0, music.Frames());
    EXPECT_GT(Rms(music, ch, 0, MsFrames(music, 20)), 0.1 * whole) << "channel " << ch;
    EXPECT_GT(Rms(music, ch, music.Frames() - MsFrames(music, 20), music.Frames()), 0.1 * whole) << "channel " << ch;
  }
}

// The same music played as the game plays it, StartMusic looping it, into
// SDL's disk driver (written faster than it plays): the second pass
// follows the first with no frame missing or added.
class GameMusicLoopTest : public GameSoundTest {
 protected:
  void BeforeInit() override {
    output = folder.Path("mixed.raw");
    // The environment outranks the silent driver the script device asks for.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    // A millisecond per buffer of some 90 ms: far faster than the music plays,
    // and the file stays small however long the test waits.
    setenv("SDL_DISKAUDIODELAY", "1", 1);
  }
  void TearDown() override {
    for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"}) unsetenv(name);
  }
  fs::path output;
};

// What the disk driver has written from the first sound on, as 16-bit
// samples whole frames at a time: the silence mixed before StartMusic, however
// long the machine took to get there, is left out.
class MixedFromFirstSound {
 public:
  MixedFromFirstSound(const fs::path& file, int channels) : in_(file, std::ios::binary), channels_(channels) {}
  // Reads what has been written since the last call, up to `enough` samples:
  // the driver may write faster than a slow build reads, and never stops.
  void Catch(size_t enough) {
    char buffer[1 << 16];
    while (samples.size() < enough) {
      in_.read(buffer, sizeof buffer);
      const std::streamsize got = in_.gcount();
      for (std::streamsize b = 0; b < got; ++b) {
        bytes_.push_back(buffer[b]);
        if (bytes_.size() < 2) continue;
        int16_t sample;
        std::memcpy(&sample, bytes_.data(), 2);
        bytes_.clear();
        if (!started_ && sample != 0) {
          started_ = true;
          samples.assign(seen_ % size_t(channels_), 0);  // the frame's earlier channels
        }
        ++seen_;
        if (started_) samples.push_back(sample);
      }
      if (got < std::streamsize(sizeof buffer)) break;
    }
    in_.clear();  // the driver goes on writing
  }
  std::vector<int16_t> samples;

 private:
  std::ifstream in_;
  int channels_;
  std::vector<char> bytes_;
  size_t seen_ = 0;
  bool started_ = false;
};

TEST_F(GameMusicLoopTest, StartMusicLoopsWithoutAGap) {
  const size_t loopFrames = assetgen::ScoreFrames(TownScore());
  ASSERT_GT(loopFrames, 0u);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
  ASSERT_EQ(format, AUDIO_S16SYS);
  const size_t wanted = (loopFrames + size_t(rate)) * size_t(channels);

  ASSERT_EQ(StartMusic(kMusic, 3), 0);
  MixedFromFirstSound mixed(output, channels);
  // However slow the machine: the wait ends when enough is written, and only
  // a mixer that stalls for minutes fails it.
  for (int waited = 0; waited < 300000 && mixed.samples.size() < wanted; waited += 10) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    mixed.Catch(wanted);
  }
  EndKit();  // closes the file
  ASSERT_GE(mixed.samples.size(), wanted) << "no music came out, or too little";
  // A second of the second pass against the first.
  int worst = 0;
  for (size_t k = 0; k < size_t(rate) * size_t(channels); ++k)
    worst = std::max(worst, std::abs(mixed.samples[k + loopFrames * size_t(channels)] - mixed.samples[k]));
  EXPECT_LE(worst, 1) << "the second pass is not the first again, " << loopFrames << " frames on";
}

}  // namespace
