// The synthesis: how long a score comes out, how loud, how it ends, how a
// loop wraps, and that the same score always gives the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/files.h"
#include "tools/assetgen/sound_render.h"

namespace {

using assetgen::Audio;
using assetgen::kSampleRate;
using assetgen::Score;

Score Parse(const std::string& text) {
  Score score;
  assetgen::SourceError error;
  EXPECT_TRUE(assetgen::ParseScore(text, "test.txt", score, error)) << error.line << ": " << error.reason;
  return score;
}

double Peak(const Audio& audio) {
  double peak = 0;
  for (float s : audio.samples) peak = std::max(peak, double(std::fabs(s)));
  return peak;
}

// Root mean square of channel 0 over frames [from, to).
double Rms(const Audio& audio, size_t from, size_t to) {
  double sum = 0;
  for (size_t n = from; n < to; ++n) {
    const double s = audio.samples[n * size_t(audio.channels)];
    sum += s * s;
  }
  return std::sqrt(sum / double(to - from));
}

// Every instrument kind, each note on its own, so that each one is heard.
const char* const kEveryKind =
    "tempo 120\n"
    "instrument a pluck\ninstrument b wind\ninstrument c bowed\ninstrument d bell decay=1\n"
    "instrument e drum\ninstrument f modal\ninstrument g creak\n"
    "voice a a\nvoice b b\nvoice c c\nvoice d d\nvoice e e\nvoice f f\nvoice g g\n"
    "a: A3:1\nb: r:1 A4:1\nc: r:2 A2:1\nd: r:3 A4:1\ne: r:4 A2:1\nf: r:5 A3:1\ng: r:6 A4:1\n";

TEST(RenderScore, MakesTheLengthAndPeakAskedForAndEndsOnSilence) {
  struct Case {
    std::string text;
    size_t frames;
    int channels;
  };
  const Case cases[] = {
      {std::string(kEveryKind) + "length 4.5\npeak 0.8\n", size_t(4.5 * kSampleRate), 1},
      {std::string(kEveryKind) + "length 0.01\npeak 0.8\n", size_t(0.01 * kSampleRate), 1},
      {std::string(kEveryKind) + "length 3.9\npeak 0.8\nchannels 2\nreverb mix=0.3\n", size_t(3.9 * kSampleRate), 2},
  };
  for (const Case& c : cases) {
    const Score score = Parse(c.text);
    const Audio audio = assetgen::RenderScore(score);
    EXPECT_EQ(assetgen::ScoreFrames(score), c.frames);
    EXPECT_EQ(audio.Frames(), c.frames);
    EXPECT_EQ(audio.channels, c.channels);
    EXPECT_NEAR(Peak(audio), 0.8, 1e-6);
    for (int ch = 0; ch < c.channels; ++ch) EXPECT_EQ(audio.samples[audio.samples.size() - 1 - size_t(ch)], 0.0f);
  }
}

TEST(RenderScore, SoundsEveryKindOfInstrumentAndLetsItDie) {
  // A half-second note on each kind alone: it sounds at once, and a
  // second and a half later it has died away (nothing rings on or grows).
  for (const char* kind : {"pluck", "wind", "bowed", "bell decay=1", "drum", "modal", "creak"}) {
    const Audio audio = assetgen::RenderScore(
        Parse(std::string("tempo 120\nlength 3\ninstrument i ") + kind + "\nvoice v i\nv: A3:1\n"));
    EXPECT_GT(Rms(audio, 0, kSampleRate / 10), 0.02) << kind;
    EXPECT_LT(Rms(audio, 2 * kSampleRate, 3 * kSampleRate), 0.001) << kind;
  }
}

TEST(RenderScore, WrapsALoopsTailsOntoItsStart) {
  // One drum beat just before the end: in a loop it rings on into the
  // start; as a plain sound the start is silent.
  const std::string voice = "tempo 60\ninstrument a drum decay=1\nvoice v a\nv: r:3.75 A2:0.25\n";
  const Audio once = assetgen::RenderScore(Parse(voice + "length 4\n"));
  const Audio looped = assetgen::RenderScore(Parse(voice + "loop\n"));
  ASSERT_EQ(looped.Frames(), size_t(4 * kSampleRate));
  EXPECT_EQ(Rms(once, 0, kSampleRate / 10), 0.0);
  EXPECT_GT(Rms(looped, 0, kSampleRate / 10), 0.02);
  // And the wrapped tail goes on where the end leaves off.
  const float last = looped.samples.back(), first = looped.samples.front();
  double step = 0;
  for (size_t n = looped.Frames() - 200; n + 1 < looped.Frames(); ++n)
    step = std::max(step, double(std::fabs(looped.samples[n + 1] - looped.samples[n])));
  EXPECT_LE(std::fabs(first - last), step);
}

TEST(RenderScore, LoopsTheReverbTooSoTheJoinIsSmooth) {
  // A loud chord in the middle and a long reverb: what rings at the end
  // must also ring at the start.
  const Audio audio = assetgen::RenderScore(
      Parse("tempo 60\nloop\nchannels 2\nreverb mix=0.8 room=0.9 damp=0.1\ninstrument d drum decay=0.05\n"
            "voice v d\nv: r:1 A2+E3+A3:1\n"));
  ASSERT_EQ(audio.Frames(), size_t(2 * kSampleRate));
  for (int ch = 0; ch < 2; ++ch) {
    double maxStep = 0;
    for (size_t n = 0; n + 1 < audio.Frames(); ++n)
      maxStep = std::max(maxStep, double(std::fabs(audio.samples[2 * (n + 1) + size_t(ch)] -
                                                   audio.samples[2 * n + size_t(ch)])));
    const double join = std::fabs(audio.samples[size_t(ch)] - audio.samples[2 * (audio.Frames() - 1) + size_t(ch)]);
    EXPECT_GT(std::fabs(audio.samples[size_t(ch)]), 1e-4) << "the reverb tail reaches the start";
    EXPECT_LT(join, 0.2 * maxStep);
  }
}

using testsupport::ReadWholeFile;

TEST(RenderScore, GivesTheSameBytesEveryTime) {
  testsupport::ScratchFolder scratch;
  const std::string dir = scratch.Root().string();
  for (int run = 0; run < 2; ++run) {
    const Audio audio = assetgen::RenderScore(Parse(std::string(kEveryKind) + "length 7.5\nreverb mix=0.2\n"));
    std::string reason;
    ASSERT_TRUE(assetgen::WriteMp3(dir + "/same" + std::to_string(run) + ".mp3", audio, 128, reason)) << reason;
    ASSERT_TRUE(assetgen::WriteWav(dir + "/same" + std::to_string(run) + ".wav", audio));
  }
  const std::string mp3 = ReadWholeFile(dir + "/same0.mp3"), wav = ReadWholeFile(dir + "/same0.wav");
  EXPECT_GT(mp3.size(), 1000u);
  EXPECT_EQ(wav.size(), 44 + 2 * size_t(7.5 * kSampleRate));
  EXPECT_TRUE(mp3 == ReadWholeFile(dir + "/same1.mp3"));
  EXPECT_TRUE(wav == ReadWholeFile(dir + "/same1.wav"));
}

}  // namespace
