// Sound clips and music through the kit, under the script device (SDL's
// silent audio driver, so clips really load, decode and play).
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/core/internal.h"
#include "kit/kit.h"
#include "kit/script/script_device.h"
#include "tests/kit/kit_test_support.h"

namespace {

// A 16-bit PCM WAV of a quiet tone.
void WriteWav(const std::string& path, int rate, int channels, int lengthMs) {
  const int frames = rate * lengthMs / 1000;
  std::vector<int16_t> samples;
  for (int frame = 0; frame < frames; ++frame) {
    auto value = int16_t(8000 * std::sin(2 * M_PI * 440 * frame / rate));
    for (int c = 0; c < channels; ++c) samples.push_back(value);
  }
  auto le32 = [](std::ofstream& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff));
  };
  auto le16 = [](std::ofstream& out, uint16_t v) {
    out.put(char(v & 0xff));
    out.put(char(v >> 8));
  };
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  le32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  le32(out, 16);
  le16(out, 1);  // PCM
  le16(out, uint16_t(channels));
  le32(out, uint32_t(rate));
  le32(out, uint32_t(rate * channels * 2));
  le16(out, uint16_t(channels * 2));
  le16(out, 16);
  out.write("data", 4);
  le32(out, dataBytes);
  for (int16_t s : samples) le16(out, uint16_t(s));
}

// Writes a tone of lengthMs to `file` (backslashes as folders) and loads it.
SoundHandle MakeClip(const std::string& file, int lengthMs, int playBuffers = 3, int rate = 22050,
                     int channels = 1) {
  std::string onDisk = file;
  for (char& ch : onDisk) ch = ch == '\\' ? '/' : ch;
  WriteWav(onDisk, rate, channels, lengthMs);
  SoundHandle clip = LoadSoundClip(file.c_str(), playBuffers, -1);
  EXPECT_NE(clip, kSoundLoadFailed) << file;
  return clip;
}

int PlayingChannels() { return Mix_Playing(-1); }

// Channels halted to make room for a new play, in order.
std::vector<int> channelsCutShort;
void NoteChannelFinished(int channel) { channelsCutShort.push_back(channel); }

class SoundTest : public KitTest {};

struct LengthCase {
  const char* file;  // as the game would pass it
  int rate, channels, lengthMs;
};

TEST_F(SoundTest, WavClipsLoadWithTheirLength) {
  std::filesystem::create_directory("sounds");
  const LengthCase cases[] = {
      {"door.wav", 22050, 1, 300},
      {"stereo.wav", 44100, 2, 500},
      {"low.wav", 8000, 1, 1000},
      {"sounds\\nested.wav", 11025, 1, 250},  // backslash folders, as the game writes them
  };
  for (const LengthCase& c : cases) {
    SoundHandle clip = MakeClip(c.file, c.lengthMs, 3, c.rate, c.channels);
    ASSERT_NE(clip, kSoundLoadFailed) << LogText();
    EXPECT_NEAR(kitsound::ClipLengthMs(clip), c.lengthMs, 2) << c.file;
  }
}

// An MP3 made from a WAV by Debian's encoder when it is there.
TEST_F(SoundTest, EncodedClipsLoadWithTheirLength) {
  if (std::system("command -v lame >/dev/null 2>&1") != 0) GTEST_SKIP() << "lame is not installed";
  WriteWav("tone.wav", 44100, 1, 400);
  ASSERT_EQ(std::system("lame --quiet -b 64 tone.wav tone.mp3"), 0);
  SoundHandle clip = LoadSoundClip("tone.mp3", 3, -1);
  ASSERT_NE(clip, kSoundLoadFailed) << LogText();
  // The encoder's delay and padding are undone by the decoder, within a frame.
  EXPECT_NEAR(kitsound::ClipLengthMs(clip), 400, 30);
}

TEST_F(SoundTest, UnloadableFilesFailWithALogLine) {
  struct Case {
    const char* file;
    const char* bytes;  // nullptr: no file at all
    const char* reason;
  };
  const Case cases[] = {
      {"missing.wav", nullptr, "file not found"},
      {"garbage.wav", "this is not a sound file at all, just text", ""},
      {"empty.mp3", "", ""},
  };
  for (const Case& c : cases) {
    if (c.bytes) WriteBytes(c.file, c.bytes);
    EXPECT_EQ(LoadSoundClip(c.file, 3, -1), kSoundLoadFailed) << c.file;
    std::string log = LogText();
    EXPECT_NE(log.find(c.file), std::string::npos) << log;
    EXPECT_NE(log.find(c.reason), std::string::npos) << log;
  }
  EXPECT_EQ(kitsound::ClipLengthMs(kSoundLoadFailed), 0);
}

// Headers are read before the decoder sees the file: absurd rates and
// lengths cost nothing, and what the mixer itself would choke on (or leak
// on) never reaches it.
TEST_F(SoundTest, BadHeadersAreRefusedBeforeDecoding) {
  auto le = [](uint32_t v, int size) {
    std::string out;
    for (int i = 0; i < size; ++i) out.push_back(char(v >> (8 * i)));
    return out;
  };
  // A mono 8-bit PCM WAV header for `dataBytes` bytes of sound.
  auto wavHeader = [&](uint32_t rate, uint32_t dataBytes) {
    return "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(rate, 4) +
           le(rate, 4) + le(1, 2) + le(8, 2) + "data" + le(dataBytes, 4);
  };
  // An MPEG 1 layer III frame at 32 kbit/s, 44100 Hz: 104 bytes, 1152 samples.
  const std::string mp3Frame = std::string("\xff\xfb\x10\x00", 4) + std::string(100, '\0');
  std::string longMp3;
  for (int frame = 0; frame < 61 * 44100 / 1152; ++frame) longMp3 += mp3Frame;
  // 80 s of such frames with a header of 320 kbit/s at 32000 Hz (1440 bytes,
  // 1152 samples) every 1440 bytes: a walk from frame to frame sees only
  // those, 8 s, but a decoder that loses step may take all the others, and
  // play them at the first frame's 32000 Hz.
  std::string hiddenMp3;
  for (int frame = 0; frame < 80 * 44100 / 1152; ++frame) hiddenMp3 += mp3Frame;
  for (std::size_t at = 0; at + 4 <= hiddenMp3.size(); at += 1440) hiddenMp3.replace(at, 4, "\xff\xfb\xe8\x00");
  struct Case {
    const char* file;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"one_hertz.wav", wavHeader(1, 4000) + std::string(4000, '\x80'), "sample rate 1 Hz, outside 8000 to 192000 Hz"},
      {"too_fast.wav", wavHeader(400000, 4000) + std::string(4000, '\x80'), "sample rate 400000 Hz"},
      {"long.wav", wavHeader(8000, 8000 * 61) + std::string(8000 * 61, '\x80'),
       "lasts up to 61 s, longer than the 60 s a clip may last"},
      {"big.wav", wavHeader(192000, 8 << 20) + std::string(8 << 20, '\x80'), "larger than the 8388608 bytes such a file may hold"},
      {"no_data.wav", wavHeader(8000, 0).substr(0, 36), "a WAV file without its format or its sound data"},
      {"cut_short.wav", wavHeader(8000, 0xE3DF9F55) + std::string(4000, '\x80'),
       "a WAV file cut short: it holds 4000 of the 3823083349 bytes of sound its header claims"},
      {"four_bytes.mp3", mp3Frame.substr(0, 4), "an MP3 file without one whole frame"},
      {"bare_id3.mp3", std::string("ID3\x04\0\0\0\0\0\0", 10), "an MP3 file without one whole frame"},
      {"long.mp3", longMp3, "lasts up to 61 s, longer than the 60 s"},
      {"hidden.mp3", hiddenMp3, "lasts up to 102 s, longer than the 60 s"},
      {"tag_only.mp3", "TAG" + std::string(125, '\0'), "not a WAV or MP3 sound"},
  };
  for (const Case& c : cases) {
    WriteBytes(c.file, c.bytes);
    EXPECT_EQ(LoadSoundClip(c.file, 3, -1), kSoundLoadFailed) << c.file;
    EXPECT_NE(LogText().find(std::string("sound \"") + c.file + "\": " + c.reason), std::string::npos)
        << "no line for " << c.file << " with '" << c.reason << "' in:\n" << LogText();
  }
  // Music streams: its length is no reason to refuse it, but its header is.
  for (const char* file : {"one_hertz.wav", "tag_only.mp3", "bare_id3.mp3"}) {
    EXPECT_NE(StartMusic(file, 3), 0) << file;
    EXPECT_NE(LogText().find(std::string("music \"") + file + "\""), std::string::npos) << LogText();
  }
  WriteWav("long_theme.wav", 8000, 1, 1000);
  std::string theme = wavHeader(8000, 8000 * 660) + std::string(8000 * 660, '\x80');
  WriteBytes("long_theme.wav", theme);
  EXPECT_EQ(StartMusic("long_theme.wav", 3), 0) << LogText();
  // Just within the limits, clips load.
  WriteBytes("minute.wav", wavHeader(8000, 8000 * 60) + std::string(8000 * 60, '\x80'));
  WriteBytes("minute.mp3", longMp3.substr(0, 59 * 44100 / 1152 * mp3Frame.size()));
  for (const char* file : {"minute.wav", "minute.mp3"}) {
    SoundHandle clip = LoadSoundClip(file, 3, -1);
    ASSERT_NE(clip, kSoundLoadFailed) << file << "\n" << LogText();
    EXPECT_GT(kitsound::ClipLengthMs(clip), 58000) << file;
  }
}

TEST_F(SoundTest, EveryStartIsReportedWithTheFileAsNamed) {
  std::filesystem::create_directory("varnholt");
  SoundHandle door = MakeClip("varnholt\\door.wav", 200);
  SoundHandle hit = MakeClip("varnholt\\hit.wav", 200);
  EXPECT_NE(door, hit);
  EXPECT_EQ(PlaySoundClip(hit, 1, 1), 0);
  EXPECT_EQ(PlaySoundClip(door, 1, 1), 0);
  EXPECT_EQ(PlaySoundClip(hit, 1, 1), 0);
  std::vector<std::string> files;
  for (const script::SoundPlay& play : script::SoundsPlayed()) files.push_back(play.file);
  EXPECT_EQ(files, (std::vector<std::string>{"varnholt\\hit.wav", "varnholt\\door.wav", "varnholt\\hit.wav"}));

  // Unrecorded, as in a long replay: the clip still starts, nothing is kept.
  script::Reset();
  ASSERT_EQ(InitKit(), 0);
  EXPECT_EQ(PlaySoundClip(MakeClip("varnholt\\door.wav", 200), 1, 1), 0);
  EXPECT_TRUE(script::SoundsPlayed().empty());
}

TEST_F(SoundTest, HandlesTheKitNeverMadePlayNothing) {
  SoundHandle door = MakeClip("door.wav", 200);
  for (SoundHandle bad : {kSoundLoadFailed, 0, door + 1, 1000}) {
    EXPECT_NE(PlaySoundClip(bad, 1, 1), 0) << bad;
  }
  EXPECT_TRUE(script::SoundsPlayed().empty());
  EXPECT_EQ(PlayingChannels(), 0);
}

// Three play buffers: three plays of one clip sound together; a fourth
// restarts the play that began first; other clips keep their own buffers.
TEST_F(SoundTest, PlaysOverlapUpToTheBuffersAskedFor) {
  SoundHandle clip = MakeClip("long.wav", 3000);
  SoundHandle other = MakeClip("other.wav", 3000, 1);
  ASSERT_FALSE(HasFailure());
  channelsCutShort.clear();
  Mix_ChannelFinished(NoteChannelFinished);

  std::vector<int> startedOn;  // channel of each of the first three plays
  for (int play = 0; play < 3; ++play) {
    std::vector<bool> before;
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) before.push_back(Mix_Playing(channel));
    ASSERT_EQ(PlaySoundClip(clip, 1, 1), 0);
    for (int channel = 0; channel < int(before.size()); ++channel) {
      if (Mix_Playing(channel) && !before[channel]) startedOn.push_back(channel);
    }
  }
  ASSERT_EQ(startedOn.size(), 3u);
  EXPECT_EQ(PlayingChannels(), 3);
  ASSERT_EQ(PlaySoundClip(other, 1, 1), 0);
  EXPECT_EQ(PlayingChannels(), 4);
  EXPECT_TRUE(channelsCutShort.empty());

  ASSERT_EQ(PlaySoundClip(clip, 1, 1), 0);
  ASSERT_EQ(PlaySoundClip(clip, 1, 1), 0);
  EXPECT_EQ(channelsCutShort, (std::vector<int>{startedOn[0], startedOn[1]}));
  EXPECT_EQ(PlayingChannels(), 4);

  ASSERT_EQ(PlaySoundClip(other, 1, 1), 0);  // one buffer: restarts itself only
  EXPECT_EQ(PlayingChannels(), 4);
  EXPECT_EQ(channelsCutShort.size(), 3u);
  EXPECT_EQ(script::SoundsPlayed().size(), 7u);
  Mix_ChannelFinished(nullptr);
}

TEST_F(SoundTest, MusicLoopsAndMissingMusicIsLogged) {
  WriteWav("theme.wav", 22050, 2, 500);
  EXPECT_EQ(StartMusic("theme.wav", 3), 0) << LogText();
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_NE(StartMusic("nothing.mp3", 3), 0);
  EXPECT_NE(LogText().find("nothing.mp3"), std::string::npos);
  EXPECT_TRUE(Mix_PlayingMusic()) << "a failed start leaves the music playing";
}

// Without an audio device the run goes on silent.
class SilentTest : public KitTest {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    KitTest::SetUp();
  }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SilentTest, EverySoundCallDoesNothing) {
  EXPECT_NE(LogText().find("no audio device"), std::string::npos) << LogText();
  WriteWav("door.wav", 22050, 1, 200);
  SoundHandle door = LoadSoundClip("door.wav", 3, -1);
  EXPECT_EQ(door, kSoundLoadFailed);
  EXPECT_NE(PlaySoundClip(door, 1, 1), 0);
  EXPECT_NE(StartMusic("door.wav", 3), 0);
  EXPECT_TRUE(script::SoundsPlayed().empty());
}

}  // namespace
