// The note lists the game's sounds are made from, and their reader.
//
// A score is a text file, one statement a line; a word starting with '#'
// starts a comment:
//   tempo 84                  beats per minute
//   meter 3                   beats per bar; a '|' in a voice must fall on a bar
//   loop                      the end joins the start: tails wrap around
//   length 0.8                seconds, for a sound that does not loop
//   peak 0.7                  the loudest sample, as a share of full scale
//   channels 2                1 mono, 2 stereo
//   reverb mix=0.2 room=0.7 damp=0.4
//   instrument lute pluck decay=2.5 bright=0.5
//   voice bass lute gain=0.5 pan=-0.3 reverb=1
//   phrase dm D3:0.5 A3:0.5 D4:1
//   bass: | $dm*2 D2+A2:3@0.8 r:1 |
// A note is pitch[+pitch...]:beats[@velocity]; a pitch is a letter A-G, an
// optional # or b and an octave 0-8 (A4 = 440 Hz); r is a rest. Beats may be
// a fraction (1/3). $name plays a phrase, $name*N plays it N times.
//
// Instrument kinds (their parameters and defaults: kKinds in sound_score.cpp):
//   pluck  a plucked string (Karplus-Strong)
//   wind   harmonics with breath and vibrato: recorder, flute
//   bowed  a low-passed sawtooth with vibrato: viol, bass
//   bell   a struck bell (frequency modulation)
//   drum   a skin whose pitch falls as it sounds, with some noise
//   modal  a struck body: damped partials at ratios of the pitch, and a
//          burst of band-limited noise
//   creak  stick-slip friction ringing the partials
// pluck, wind, bowed and creak last as long as the note and then release;
// bell, drum and modal ring out by their own decay, however long the note.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/assetgen.h"

namespace assetgen {

enum class InstrumentKind { kPluck, kWind, kBowed, kBell, kDrum, kModal, kCreak };

// One named parameter of an instrument; scalars hold one value, lists more.
struct InstrumentParam {
  std::string name;
  std::vector<double> values;
};

struct ScoreInstrument {
  std::string name;
  InstrumentKind kind = InstrumentKind::kPluck;
  std::vector<InstrumentParam> params;  // every parameter of the kind, defaults filled in
  const std::vector<double>& Get(const std::string& param) const;
  double Scalar(const std::string& param) const { return Get(param)[0]; }
};

struct ScoreNote {
  double startBeat = 0;
  double beats = 0;
  std::vector<double> hertz;  // one per pitch of a chord
  double velocity = 1;
};

struct ScoreVoice {
  std::string name;
  int instrument = 0;  // index into Score::instruments
  double gain = 1;
  double pan = 0;      // -1 left to 1 right
  double reverbSend = 1;
  int line = 0;        // where it was declared
  double beats = 0;    // where its next note starts
  std::vector<ScoreNote> notes;
};

struct Score {
  double tempo = 120;
  double meter = 0;  // 0: bar lines are not checked
  bool loop = false;
  double lengthSeconds = 0;
  double peak = 0.89;
  int channels = 1;
  double reverbMix = 0, reverbRoom = 0.5, reverbDamp = 0.5;
  std::vector<ScoreInstrument> instruments;
  std::vector<ScoreVoice> voices;

  double SecondsPerBeat() const { return 60.0 / tempo; }
};

// Reads a score from `text`; `fileName` names it in refusals. False with
// `error` set to the first bad line.
bool ParseScore(const std::string& text, const std::string& fileName, Score& score, SourceError& error);

// The frequency of a pitch such as "A4", "F#3" or "Bb2"; false if it is none.
bool PitchHertz(const std::string& pitch, double& hertz);

}  // namespace assetgen
