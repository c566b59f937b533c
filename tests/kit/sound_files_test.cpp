// What the sound libraries get of a sound file: the kit reads the container
// itself and hands on a WAV as its format and its sound data, an MP3 from its
// first frame; what it cannot bound, and Ogg Vorbis, whose decoder crashes on
// damaged headers, never reach them.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/core/sound_files.h"
#include "kit/kit.h"
#include "tests/kit/kit_test_support.h"

namespace {

std::string Le(uint64_t value, int size) {
  std::string out;
  for (int i = 0; i < size; ++i) out.push_back(char(value >> (8 * i)));
  return out;
}

std::string Chunk(const std::string& name, const std::string& body) {
  return name + Le(body.size(), 4) + body + std::string(body.size() & 1, '\0');
}

// A format chunk whose block and byte rate agree with its channels and bits.
std::string Fmt(int tag, int channels, int rate, int bits, const std::string& extension = "") {
  const int block = channels * bits / 8;
  return Chunk("fmt ", Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * block, 4) + Le(block, 2) +
                           Le(bits, 2) + extension);
}

std::string Wave(const std::string& chunks) { return "RIFF" + Le(4 + chunks.size(), 4) + "WAVE" + chunks; }

// WAVE_FORMAT_EXTENSIBLE's tail: valid bits, channel mask, then the GUID of `tag`.
std::string Extensible(int tag, int bits) {
  return Le(22, 2) + Le(bits, 2) + Le(4, 4) + Le(tag, 2) +
         std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
}

// A second of a 22050 Hz 16-bit mono ramp.
std::string Samples(std::size_t bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes; ++i) out.push_back(char(i * 7));
  return out;
}

// A sample chunk that claims 2^31 - 1 loop points and holds one.
std::string LoopPoints() {
  return Chunk("smpl", Le(0, 4) + Le(0, 4) + Le(45351, 4) + Le(60, 4) + Le(0, 4) + Le(0, 4) + Le(0, 4) +
                           Le(0x7fffffff, 4) + Le(0, 4) + Le(0, 4) + Le(0, 4) + Le(0, 4) + Le(22049, 4) + Le(0, 4) +
                           Le(0, 4));
}

// What the kit hands the mixer for a clip and for the music, or why not.
std::string ClipBytes(const std::string& file) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!kitsound::ReadClipFile(file, bytes, why)) return "refused: " + why;
  return std::string(bytes.begin(), bytes.end());
}

std::string MusicBytes(const std::string& file) {
  kitsound::SoundKind kind;
  std::string why;
  SDL_RWops* stream = kitsound::OpenMusicFile(file, kind, why);
  if (!stream) return "refused: " + why;
  std::string out;
  char buffer[4096];
  // Read in odd pieces, across the rebuilt header's end.
  for (std::size_t got; (got = SDL_RWread(stream, buffer, 1, 1000)) > 0;) out.append(buffer, got);
  EXPECT_EQ(SDL_RWsize(stream), Sint64(out.size())) << file;
  SDL_RWclose(stream);
  return out;
}

// The bytes handed on, compared without printing them all.
void ExpectBytes(const std::string& got, const std::string& expected, const std::string& what) {
  if (got == expected) return;
  std::size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  ADD_FAILURE() << what << ": " << got.size() << " bytes, expected " << expected.size() << "; they differ from byte "
                << at << (got.rfind("refused", 0) == 0 ? "\n" + got : "");
}

// Bytes this process has read from files so far.
uint64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string name;
  uint64_t value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  ADD_FAILURE() << "no rchar in /proc/self/io";
  return 0;
}

class SoundFilesTest : public KitTest {
 protected:
  // Refused as a clip and as the music, and named in the log with `reason`.
  void ExpectRefused(const std::string& file, const std::string& reason) {
    EXPECT_EQ(LoadSoundClip(file.c_str(), 1, -1), kSoundLoadFailed) << file;
    EXPECT_NE(StartMusic(file.c_str(), 3), 0) << file;
    for (const char* what : {"sound", "music"}) {
      const std::string line = std::string("cannot load ") + what + " \"" + file + "\": " + reason;
      EXPECT_NE(LogText().find(line), std::string::npos) << "no line '" << line << "' in:\n" << LogText();
    }
  }
};

// Tags, loop points, a second data chunk and the file's own sizes never reach
// the mixer: it gets one format chunk and the sound data, whole frames of it.
TEST_F(SoundFilesTest, AWavReachesTheMixerAsItsFormatAndItsSoundDataOnly) {
  const std::string sound = Samples(44100);
  const std::string plain = Wave(Fmt(1, 1, 22050, 16) + Chunk("data", sound));
  struct Case {
    const char* file;
    std::string bytes, expected;
  };
  const Case cases[] = {
      {"plain.wav", plain, plain},
      {"chunks_around.wav",
       Wave(Chunk("LIST", "INFOodd") + Fmt(1, 1, 22050, 16) + Chunk("fact", Le(22050, 4)) + LoopPoints() +
            Chunk("data", sound) + Chunk("data", Samples(999)) + Chunk("LIST", std::string(5000, 'x'))),
       plain},
      {"riff_size_lies.wav", "RIFF" + Le(0xffffffff, 4) + plain.substr(8), plain},
      {"ragged_end.wav", Wave(Fmt(1, 1, 22050, 16) + Chunk("data", sound + "z")), plain},
      {"extensible.wav", Wave(Fmt(0xfffe, 1, 22050, 16, Extensible(1, 16)) + Chunk("data", sound)), plain},
      {"extensible_float.wav", Wave(Fmt(0xfffe, 1, 22050, 32, Extensible(3, 32)) + Chunk("data", sound)),
       Wave(Fmt(3, 1, 22050, 32) + Chunk("data", sound))},
      {"a_law_stereo.wav", Wave(Fmt(6, 2, 11025, 8, Le(0, 2)) + Chunk("data", sound)),
       Wave(Fmt(6, 2, 11025, 8) + Chunk("data", sound))},
      {"pcm24.wav", Wave(Fmt(1, 2, 8000, 24) + Chunk("data", sound.substr(0, 6000))),
       Wave(Fmt(1, 2, 8000, 24) + Chunk("data", sound.substr(0, 6000)))},
  };
  for (const Case& c : cases) {
    WriteBytes(c.file, c.bytes);
    ExpectBytes(ClipBytes(c.file), c.expected, std::string("clip ") + c.file);
    ExpectBytes(MusicBytes(c.file), c.expected, std::string("music ") + c.file);
    // The mixer takes what the kit rebuilt.
    EXPECT_NE(LoadSoundClip(c.file, 1, -1), kSoundLoadFailed) << c.file << "\n" << LogText();
    EXPECT_EQ(StartMusic(c.file, 3), 0) << c.file << "\n" << LogText();
  }
  // The music's sound data may run past the end of its file (as a stream's
  // writer leaves it): what is there plays.
  WriteBytes("open_ended.wav", Wave(Fmt(1, 1, 22050, 16)) + "data" + Le(0xffffffff, 4) + sound);
  ExpectBytes(MusicBytes("open_ended.wav"), plain, "music open_ended.wav");
}

// A WAV is taken only in an encoding whose length the kit knows exactly from
// its one format: each is refused by name, as a clip and as the music.
TEST_F(SoundFilesTest, AWavWhoseLengthTheKitCannotKnowIsRefused) {
  const std::string data = Chunk("data", Samples(7000));
  struct Case {
    const char* file;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      // SDL decoded by the first, the kit judged the length by the second.
      {"two_formats.wav", Wave(Fmt(1, 1, 8000, 8) + Fmt(1, 2, 192000, 16) + data), "a WAV file of two formats"},
      {"data_first.wav", Wave(data + Fmt(1, 1, 8000, 8)), "a WAV file whose sound data comes before its format"},
      {"ima_adpcm.wav", Wave(Chunk("fmt ", Le(0x11, 2) + Le(1, 2) + Le(8000, 4) + Le(4055, 4) + Le(256, 2) + Le(4, 2) +
                                               Le(2, 2) + Le(505, 2)) +
                             data),
       "a WAV file of encoding 17 with 4 bits a sample; only PCM of 8, 16, 24 or 32 bits, 32-bit float, A-law and "
       "mu-law are taken"},
      {"double.wav", Wave(Fmt(3, 1, 8000, 64) + data), "a WAV file of encoding 3 with 64 bits a sample"},
      {"twelve_bits.wav", Wave(Fmt(1, 1, 8000, 12) + data), "a WAV file of encoding 1 with 12 bits a sample"},
      {"extensible_adpcm.wav", Wave(Fmt(0xfffe, 1, 8000, 16, Extensible(2, 16)) + data),
       "a WAV file of encoding 2 with 16 bits"},
      {"extensible_unknown.wav", Wave(Fmt(0xfffe, 1, 8000, 16, Extensible(1, 16).replace(10, 1, "\x01")) + data),
       "a WAV file of encoding 65534 with 16 bits"},
      {"no_channels.wav", Wave(Fmt(1, 0, 8000, 16) + data), "a WAV file of 0 channels, not 1 to 8"},
      {"nine_channels.wav", Wave(Fmt(1, 9, 8000, 16) + data), "a WAV file of 9 channels, not 1 to 8"},
      {"odd_block.wav",
       Wave(Chunk("fmt ", Le(1, 2) + Le(2, 2) + Le(8000, 4) + Le(24000, 4) + Le(3, 2) + Le(16, 2)) + data),
       "a WAV file whose frames of 3 bytes do not match its channels (2) and bits (16)"},
      {"short_format.wav", Wave(Chunk("fmt ", std::string(14, '\1')) + data), "a WAV file whose format is cut short"},
      {"no_sound.wav", Wave(Fmt(1, 2, 8000, 16) + Chunk("data", "\1\2\3")), "a WAV file of no sound"},
  };
  for (const Case& c : cases) {
    WriteBytes(c.file, c.bytes);
    ExpectRefused(c.file, c.reason);
  }
}

// An MPEG 1 layer III frame at 32 kbit/s, 44100 Hz: 104 bytes.
const std::string kMp3Frame = std::string("\xff\xfb\x10\xc0", 4) + std::string(100, '\0');

std::string Mp3Frames(int count) {
  std::string frames;
  for (int i = 0; i < count; ++i) frames += kMp3Frame;
  return frames;
}

// The 10-byte header of an ID3v2 tag of `size` bytes after it (and a footer).
std::string Id3v2Header(uint32_t size, bool footer = false) {
  std::string header = std::string("ID3\x04\x00", 5) + char(footer ? 0x10 : 0);
  for (int shift : {21, 14, 7, 0}) header.push_back(char((size >> shift) & 0x7f));
  return header;
}
std::string Id3v2(uint32_t size, bool footer = false) {
  return Id3v2Header(size, footer) + std::string(size + (footer ? 10 : 0), 'T');
}

// The decoder sees the stream from its first layer III frame (SDL_mixer takes
// a file for an MP3 by such a header, and anything else it hands to its
// tracker-module decoder) up to an ID3v1 tag.
TEST_F(SoundFilesTest, AnMp3ReachesTheDecoderFromItsFirstFrameToItsEnd) {
  const std::string frames = Mp3Frames(40);
  // An MPEG 1 layer II frame at 32 kbit/s, 44100 Hz: also 104 bytes.
  const std::string layer2 = std::string("\xff\xfd\x10\xc0", 4) + std::string(100, '\0');
  const std::string id3v1 = "TAG" + std::string(125, 'v');
  struct Case {
    const char* file;
    std::string bytes;
  };
  const Case cases[] = {
      {"plain.mp3", frames},
      {"tagged.mp3", Id3v2(300) + frames + id3v1},
      {"tag_with_footer.mp3", Id3v2(77, true) + frames},
      {"junk_first.mp3", std::string("\xff\xe0 junk \xff", 9) + frames},
      {"layer2_first.mp3", layer2 + layer2 + frames},
  };
  for (const Case& c : cases) {
    WriteBytes(c.file, c.bytes);
    ExpectBytes(ClipBytes(c.file), frames, std::string("clip ") + c.file);
    ExpectBytes(MusicBytes(c.file), frames, std::string("music ") + c.file);
    EXPECT_NE(LoadSoundClip(c.file, 1, -1), kSoundLoadFailed) << c.file << "\n" << LogText();
    EXPECT_EQ(StartMusic(c.file, 3), 0) << c.file << "\n" << LogText();
  }
  WriteBytes("layer2.mp3", layer2 + layer2);
  ExpectRefused("layer2.mp3", "an MP3 file without one whole frame of MPEG layer III");
}

// Writes `head`, a hole to `size` bytes and `tail` after it: a large file
// that costs no disk.
void WriteSparse(const std::string& file, const std::string& head, uint64_t size, const std::string& tail) {
  std::ofstream out(file, std::ios::binary);
  out << head;
  out.seekp(std::streamoff(size));
  out << tail;
}

// The music streams: its head is read for the checks and its sound as it
// plays, but a tag in front of its first frame and chunks after its sound
// data are never read at all, however large.
TEST_F(SoundFilesTest, TheMusicsTagsAreSkippedNotRead) {
  constexpr uint32_t kTagBytes = 250u << 20;
  const std::string frames = Mp3Frames(100);
  WriteSparse("tagged.mp3", Id3v2Header(kTagBytes), 10 + kTagBytes, frames);
  const std::string sound = Samples(44100);
  WriteSparse("listed.wav", Wave(Fmt(1, 1, 22050, 16) + Chunk("data", sound) + "LIST" + Le(128u << 20, 4)),
              0x8000000u, "end");

  const uint64_t before = BytesRead();
  ExpectBytes(MusicBytes("tagged.mp3"), frames, "music tagged.mp3");
  ExpectBytes(MusicBytes("listed.wav"), Wave(Fmt(1, 1, 22050, 16) + Chunk("data", sound)), "music listed.wav");
  EXPECT_EQ(StartMusic("tagged.mp3", 3), 0) << LogText();
  EXPECT_EQ(StartMusic("listed.wav", 3), 0) << LogText();
  EXPECT_LT(BytesRead() - before, uint64_t{1} << 20) << "read more than the head and the sound";
}

// The MP3 decoder holds a tag it meets in the stream whole, so an MP3 music's
// stream (after the tag in front, which is skipped) is at most 16 MiB; a
// WAV's stream is only its sound, of any length.
TEST_F(SoundFilesTest, AnMp3MusicsStreamIsBounded) {
  constexpr uint64_t kMost = uint64_t{16} << 20;
  WriteSparse("most.mp3", Id3v2(1000) + Mp3Frames(40), 1010 + kMost - 1, "x");
  WriteSparse("more.mp3", Mp3Frames(40), kMost, "x");
  const std::string header = Wave(Fmt(1, 2, 44100, 16)) + "data" + Le(0xfffffff0, 4);
  WriteSparse("long.wav", header, header.size() + 0xfffffff0 - 1, "x");
  EXPECT_EQ(StartMusic("most.mp3", 3), 0) << LogText();
  EXPECT_EQ(StartMusic("long.wav", 3), 0) << LogText();
  EXPECT_NE(StartMusic("more.mp3", 3), 0);
  EXPECT_NE(LogText().find("cannot load music \"more.mp3\": an MP3 stream of 16777217 bytes after its tag, more "
                           "than the 16777216 bytes (16 MiB) the music's may be"),
            std::string::npos)
      << LogText();
}

// ---- Ogg -----------------------------------------------------------------------

uint32_t OggCrc(const std::string& page) {
  uint32_t crc = 0;
  for (char byte : page) {
    crc ^= uint32_t(uint8_t(byte)) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? crc << 1 ^ 0x04c11db7u : crc << 1;
  }
  return crc;
}

// The file with one bit of its setup header (the second packet of its
// second page) flipped, and that page's checksum made right again.
std::string FlipSetupBit(std::string ogg, double where) {
  const std::size_t page = 28 + uint8_t(ogg[27]);  // after the first page: one segment, the identification
  const std::size_t segments = uint8_t(ogg[page + 26]);
  const std::string lacing = ogg.substr(page + 27, segments);
  // The comments, then the setup header: each a run of 255s and a shorter segment.
  std::size_t setup = page + 27 + segments, lace = 0;
  do setup += uint8_t(lacing[lace]);
  while (uint8_t(lacing[lace++]) == 255);
  std::size_t end = setup;
  while (lace < segments) end += uint8_t(lacing[lace++]);
  ogg[setup + std::size_t(double(end - setup) * where)] ^= 0x10;
  std::string body = ogg.substr(page, end - page);
  body.replace(22, 4, 4, '\0');
  ogg.replace(page + 22, 4, Le(OggCrc(body), 4));
  return ogg;
}

// No Ogg file reaches a decoder: Vorbis crashes (SIGFPE) on about three in
// four setup headers with one bit flipped.
TEST_F(SoundFilesTest, OggIsRefusedUnread) {
  std::vector<std::pair<std::string, std::string>> files;
  // A Vorbis identification header alone on a page.
  std::string ident = "\x01vorbis" + Le(0, 4) + Le(1, 1) + Le(22050, 4) + std::string(12, '\0') + "\xb8\x01";
  files.emplace_back("ident.ogg", "OggS" + std::string(2, '\0') + Le(0, 8) + Le(1, 4) + Le(0, 4) + Le(0, 4) +
                                      Le(1, 1) + Le(ident.size(), 1) + ident);
  if (std::system("command -v sox >/dev/null 2>&1") == 0) {
    // Made by Debian's encoder, then damaged as a bad copy would leave it.
    testsupport::WriteWholeFile("tone.wav", Wave(Fmt(1, 1, 22050, 16) + Chunk("data", Samples(13230))));
    ASSERT_EQ(std::system("sox tone.wav tone.ogg"), 0);
    const std::string tone = testsupport::ReadWholeFile("tone.ogg");
    files.emplace_back("tone.ogg", tone);
    for (int i = 1; i <= 8; ++i) files.emplace_back("damaged" + std::to_string(i) + ".ogg", FlipSetupBit(tone, i / 9.0));
  }
  for (const auto& [file, bytes] : files) {
    WriteBytes(file, bytes);
    ExpectRefused(file, "an Ogg file; only WAV and MP3 sounds are taken");
  }
}

// ---- Played --------------------------------------------------------------------

// The mixer writes to SDL's disk driver about ten times faster than the sound
// plays, so a test hears the music loop in a fraction of a second.
class FastMixerTest : public KitTest {
 protected:
  void SetUp() override {
    // The environment outranks the silent driver the script device asks for.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    KitTest::SetUp();
  }
  void TearDown() override {
    for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"}) unsetenv(name);
  }
};

// A WAV whose loop points claim more than its file holds crashed the mixer's
// music player where the music came round: the kit hands on no loop points,
// and the music loops whole.
TEST_F(FastMixerTest, MusicWithLoopPointsLoopsWhole) {
  WriteBytes("looped.wav", Wave(Fmt(1, 1, 22050, 16) + LoopPoints() + Chunk("data", Samples(22050))));
  ASSERT_EQ(StartMusic("looped.wav", 3), 0) << LogText();
  int rounds = 0;
  double last = 0;
  for (int waited = 0; waited < 30000 && rounds < 3; waited += 2) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const double at = Mix_GetMusicPosition(nullptr);
    rounds += at < last;
    last = at;
  }
  EXPECT_EQ(rounds, 3) << "the music did not come round three times";
  EXPECT_TRUE(Mix_PlayingMusic());
}

}  // namespace
