// The score reader: what a good score holds, and the file and line of the
// first bad statement of a bad one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/files.h"
#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/sound_score.h"

namespace {

using assetgen::ParseScore;
using assetgen::Score;
using assetgen::SourceError;

constexpr const char* kPluckVoice = "instrument lute pluck\nvoice v lute\n";

// The octave number goes with the letter, before the accidental moves the pitch: Cb4 is the B just
// below C4 (246.94 Hz) and B#3 is C4 itself (261.63 Hz). In "bb2" the first b is the note, the
// second the flat.
TEST(PitchHertz, NamesTheEqualTemperedScaleFromA440) {
  struct Case {
    const char* pitch;
    double hertz;
  };
  const Case cases[] = {
      {"A4", 440.0}, {"a4", 440.0}, {"A0", 27.5}, {"C4", 261.6256}, {"F#3", 184.9972},
      {"Bb2", 116.5409}, {"bb2", 116.5409}, {"C8", 4186.009}, {"Cb4", 246.9417}, {"B#3", 261.6256},
  };
  for (const Case& c : cases) {
    double hertz = 0;
    ASSERT_TRUE(assetgen::PitchHertz(c.pitch, hertz)) << c.pitch;
    // The table is rounded to three or four decimals, so the match can be no closer than this.
    EXPECT_NEAR(hertz, c.hertz, 1e-3) << c.pitch;
  }
  // These cover a wrong letter, an octave out of range or of two digits, a missing octave, a wrong
  // order, two accidentals and an empty name. "r" marks a rest in a voice line, but it has no
  // frequency and so is no pitch here.
  for (const char* bad : {"H4", "A9", "A", "A#", "Ab10", "4A", "A#b4", "", "r"}) {
    double hertz = 0;
    EXPECT_FALSE(assetgen::PitchHertz(bad, hertz)) << bad;
  }
}

TEST(ParseScore, ReadsNotesPhrasesChordsAndBarLines) {
  // The beats must add up for this score to be accepted. $step is 1 beat and $bar three of them,
  // so the bar lines of tune fall at 3, 6 and 9, as meter 3 demands. A looping score needs voices
  // of equal length, hence toll's 6 beats of rest and 3 of note; and it takes no length statement.
  const std::string text =
      "# a comment line\n"
      "tempo 90   # beats per minute\n"
      "meter 3\n"
      "loop\n"
      "channels 2\n"
      "peak 0.5\n"
      "reverb mix=0.3 room=0.6\n"
      "instrument lute pluck decay=1.5\n"
      "instrument bell bell\n"
      "voice tune lute gain=0.4 pan=-0.5\n"
      "voice toll bell\n"
      "phrase step D4:1/2 F#4:1/2\n"
      "phrase bar $step*3\n"
      "tune: | $bar | A4+C#5:2@0.5 r:1 |\n"
      "tune: Bb3:3 |\n"
      "toll: r:6 D3:3\n";
  Score score;
  SourceError error;
  ASSERT_TRUE(ParseScore(text, "tune.txt", score, error)) << error.line << ": " << error.reason;
  EXPECT_EQ(score.tempo, 90);
  EXPECT_EQ(score.meter, 3);
  EXPECT_TRUE(score.loop);
  EXPECT_EQ(score.channels, 2);
  EXPECT_EQ(score.peak, 0.5);
  EXPECT_EQ(score.reverbMix, 0.3);
  EXPECT_EQ(score.reverbRoom, 0.6);
  EXPECT_EQ(score.reverbDamp, 0.5);  // left at its default
  ASSERT_EQ(score.instruments.size(), 2u);
  EXPECT_EQ(score.instruments[0].Scalar("decay"), 1.5);
  EXPECT_EQ(score.instruments[0].Scalar("bright"), 0.5);  // default filled in

  ASSERT_EQ(score.voices.size(), 2u);
  const assetgen::ScoreVoice& tune = score.voices[0];
  EXPECT_EQ(tune.gain, 0.4);
  EXPECT_EQ(tune.pan, -0.5);
  // 3 beats of $bar, 2 of chord, 1 of rest and 3 of B flat. The second "tune:" line goes on where
  // the first stopped, and rests count towards the length.
  EXPECT_DOUBLE_EQ(tune.beats, 9);
  // Six half-beat steps, the chord (the rest makes no note), the B flat.
  ASSERT_EQ(tune.notes.size(), 8u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(tune.notes[i].startBeat, 0.5 * i);
    EXPECT_DOUBLE_EQ(tune.notes[i].beats, 0.5);
    ASSERT_EQ(tune.notes[i].hertz.size(), 1u);
    // Even steps are D4, odd ones F#4, which also shows that $bar expanded the $step phrase nested
    // in it.
    EXPECT_NEAR(tune.notes[i].hertz[0], i % 2 ? 369.994 : 293.665, 1e-3);
  }
  const assetgen::ScoreNote& chord = tune.notes[6];
  EXPECT_DOUBLE_EQ(chord.startBeat, 3);
  EXPECT_DOUBLE_EQ(chord.beats, 2);
  EXPECT_EQ(chord.velocity, 0.5);
  ASSERT_EQ(chord.hertz.size(), 2u);
  EXPECT_NEAR(chord.hertz[0], 440, 1e-9);
  EXPECT_NEAR(chord.hertz[1], 554.365, 1e-3);
  // 3 + 2 + 1: the rest leaves no note but still moves the next one on.
  EXPECT_DOUBLE_EQ(tune.notes[7].startBeat, 6);
  EXPECT_NEAR(tune.notes[7].hertz[0], 233.082, 1e-3);

  const assetgen::ScoreVoice& toll = score.voices[1];
  ASSERT_EQ(toll.notes.size(), 1u);
  EXPECT_DOUBLE_EQ(toll.notes[0].startBeat, 6);
}

TEST(ParseScore, RefusesABadStatementWithItsFileAndLine) {
  struct Case {
    std::string text;
    // Counted from 1 over the whole text, so a statement put in front of the pluck lines moves the
    // expected line on by one.
    int line;
    const char* reason;  // a part of the reason given
  };
  const std::string pluck = kPluckVoice;  // lines 1 and 2
  const Case cases[] = {
      {"tempo fast\n", 1, "tempo needs one number from 20 to 400"},
      {"tempo 84\nwobble 3\n", 2, "unknown statement 'wobble'"},
      {"tempo 1000\n", 1, "tempo needs one number"},
      {"loop now\n", 1, "loop takes nothing"},
      {"channels 3\n", 1, "channels needs one number from 1 to 2"},
      {"channels 1.5\n", 1, "channels must be 1 or 2"},
      {"reverb mix=2\n", 1, "reverb: mix must be a number from 0 to 1"},
      {"reverb size=2\n", 1, "reverb: unknown option 'size'"},
      {"instrument a plux\n", 1, "unknown instrument kind 'plux'"},
      {"instrument a\n", 1, "instrument needs a name and a kind"},
      {"instrument a pluck decy=2\n", 1, "instrument 'a': unknown option 'decy'"},
      {"instrument a pluck decay\n", 1, "expected name=value, found 'decay'"},
      {"instrument a pluck bright=2\n", 1, "bright needs one number from 0 to 1"},
      {"instrument a pluck decay=1 decay=2\n", 1, "option 'decay' given twice"},
      {"instrument m modal modes=1:0.2\n", 1, "modes needs groups of 3 numbers"},
      {"instrument m modal band=100\n", 1, "band needs 2 numbers"},
      {"instrument m modal band=100:x\n", 1, "band needs 2 numbers"},
      {pluck + "instrument lute bell\n", 3, "instrument 'lute' is declared twice"},
      {"voice v lute\n", 1, "instrument 'lute' is not declared"},
      {pluck + "voice v lute\n", 3, "voice 'v' is declared twice"},
      {pluck + "voice w lute pan=2\n", 3, "voice 'w': pan must be a number from -1 to 1"},
      {pluck + "w: A4:1\n", 3, "voice 'w' is not declared"},
      {pluck + "v: A4:1\nv: H4:1\n", 4, "'H4' is not a pitch"},
      {pluck + "v: A4\n", 3, "bad note 'A4': expected pitch:beats"},
      {pluck + "v: A4:0\n", 3, "beats must be a positive number"},
      {pluck + "v: A4:1/0\n", 3, "beats must be a positive number"},
      {pluck + "v: A4:1@x\n", 3, "velocity must be a number from 0 to 4"},
      {pluck + "v: A4+:1\n", 3, "'' is not a pitch"},
      {"meter 3\n" + pluck + "v: A4:2 | A4:1\n", 4, "bar line at beat 2 of voice 'v' is not on a bar of 3 beats"},
      {pluck + "v: $riff\n", 3, "phrase 'riff' is not defined"},
      {pluck + "phrase p A4:1\nv: $p*0\n", 4, "bad repeat in '$p*0'"},
      {pluck + "phrase p A4:1\nphrase p B4:1\n", 4, "phrase 'p' is defined twice"},
      {pluck + "phrase p A4:1 Q9:1\n", 3, "'Q9' is not a pitch"},
      {pluck + "length 1\n", 3, "no voice has any notes"},
      {pluck + "v: A4:1\n", 3, "a sound that does not loop needs a length"},
      {"loop\nlength 2\n" + pluck + "v: A4:1\n", 2, "a loop is as long as its notes: it takes no length"},
      {"instrument a:b pluck\n", 1, "'a:b' is not a name"},
      {pluck + "voice $w lute\n", 3, "'$w' is not a name"},
      {pluck + "phrase p*2 A4:1\n", 3, "'p*2' is not a name"},
      // The shorter voice of a loop is named on the line that declared it.
      {"loop\n" + pluck + "voice w lute\nv: A4:4\nw: A4:3\n", 4, "voice 'w' lasts 3 beats but 'v' lasts 4"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so that nothing left by the case before can satisfy the checks.
    Score score;
    // The text is passed in directly; the file name is only a label that must come back unchanged
    // in the error.
    SourceError error;
    EXPECT_FALSE(ParseScore(c.text, "sound/bad.txt", score, error)) << c.text;
    EXPECT_EQ(error.file, "sound/bad.txt") << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    // Only a part has to match, so the table can leave out the rest of a longer message.
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.text << "gave: " << error.reason;
  }
}

TEST(ParseScore, TakesASharpForASharpAndAHashAfterASpaceForAComment) {
  Score score;
  SourceError error;
  // The length is needed because this score does not loop; without it the parse would fail for a
  // reason that has nothing to do with the hash.
  ASSERT_TRUE(ParseScore(std::string(kPluckVoice) + "length 1\nv: F#4:1 #G4:1 is a comment\n", "s.txt", score, error))
      << error.reason;
  ASSERT_EQ(score.voices[0].notes.size(), 1u);
  // F sharp, not the F natural of about 349.2 Hz: the sharp was read as part of the pitch.
  EXPECT_NEAR(score.voices[0].notes[0].hertz[0], 369.994, 1e-3);
}

// The tool as the build runs it: a bad score stops it with the score's
// own file and line.
TEST(MakeSounds, StopsAtABadScoreNamingItsFileAndLine) {
  namespace fs = std::filesystem;
  testsupport::ScratchFolder scratch;
  const fs::path assets = scratch.Path("assets"), out = scratch.Path("out");
  // The folders exist but hold no score, so the first call can fail only on reading one. The check
  // below expects door.txt to be the score it stops at.
  fs::create_directories(assets / "sound");
  fs::create_directories(out);

  assetgen::SourceError error;
  EXPECT_FALSE(assetgen::MakeSounds(assets.string(), out.string(), error));
  EXPECT_EQ(error.file, (assets / "sound/door.txt").string());
  EXPECT_EQ(error.reason, "cannot be read");

  testsupport::WriteWholeFile(assets / "sound/door.txt", "tempo 60\nlength 0.5\ninstrument thud modal\nvoice v thud\nv: E2:x\n");
  // The first call left the same file name in the error; without this reset the file check below
  // could pass on the old value.
  error = {};
  EXPECT_FALSE(assetgen::MakeSounds(assets.string(), out.string(), error));
  EXPECT_EQ(error.file, (assets / "sound/door.txt").string());
  EXPECT_EQ(error.line, 5);
  EXPECT_NE(error.reason.find("bad note 'E2:x'"), std::string::npos) << error.reason;
  // A refused score must not leave a sound file in the output folder.
  EXPECT_FALSE(fs::exists(out / "Door03Close@11.wav"));
}

}  // namespace
